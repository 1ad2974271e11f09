// The module tolvar-batch-output: its one exported function.
#include "app/batch_output_module.h"

#include <exception>
#include <new>

#include "app/batch_outputs.h"
#include "core/cp1254.h"

#if defined(_WIN32)
#define TOLVAR_MODULE_EXPORT __declspec(dllexport)
#else
#define TOLVAR_MODULE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" TOLVAR_MODULE_EXPORT bool tolvar_write_batch_outputs(
    tolvar::BatchOutputRequest* request) {
  using namespace tolvar;
  // A null request, or one whose version differs from this build's constant, is refused before any
  // other field is read.
  if (request == nullptr || request->version != kBatchOutputModuleVersion) return false;
  try {
    // Both tables and store are dereferenced without a check, so the caller must set them.
    WriteBatchOutputs(*request->tables, *request->store, request->folder, request->formats,
                      request->warehouseName, request->vatRate, request->mailTo, request->argc,
                      request->argv);
    return true;
  } catch (const std::bad_alloc&) {
    // Exceptions derived from std::exception end here as request->error; what() is converted from
    // Windows-1254 to UTF-8 for it.
    request->error = "Hata: Yeterli bellek yok; çıktılar yazılamadı.";
  } catch (const std::exception& e) {
    request->error = "Hata: " + Cp1254ToUtf8(e.what());
  }
  return false;
}
