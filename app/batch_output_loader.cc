/*
 * Loads the output module from the running program's own folder at run time and calls its writer
 * entry point with the request. It uses LoadLibraryExW and GetProcAddress on Windows, dlopen and
 * dlsym elsewhere. Failures come back as false with a Turkish message in request.error rather than
 * as exceptions.
 */
#include "app/batch_output_loader.h"

#include <filesystem>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "core/file_open.h"
#include "core/program_path.h"

namespace tolvar {
namespace {

// The system's reason for the last failed load, for the "Ayrıntı" part of the message.
std::string LoadFailure() {
#if defined(_WIN32)
  return "Windows hata kodu " + std::to_string(GetLastError());
#else
  const char* reason = dlerror();
  return reason != nullptr ? reason : "";
#endif
}

}  // namespace

bool RunBatchOutputModule(BatchOutputRequest& request) {
  const std::filesystem::path module =
      RunningProgramPath().parent_path() / TOLVAR_BATCH_OUTPUT_MODULE;
  const std::string shown = PathToUtf8(module);
#if defined(_WIN32)
  HMODULE handle = LoadLibraryExW(module.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  void* entry = handle == nullptr
                    ? nullptr
                    : reinterpret_cast<void*>(GetProcAddress(handle, kWriteBatchOutputsSymbol));
#else
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* entry = handle == nullptr ? nullptr : dlsym(handle, kWriteBatchOutputsSymbol);
#endif
  // A module that will not load and a missing symbol are both reported here, with the system's
  // reason from LoadFailure.
  if (entry == nullptr) {
    request.error =
        "Hata: Çıktı modülü yüklenemedi: " + shown + " (Ayrıntı: " + LoadFailure() + ")";
    return false;
  }
  const auto write = reinterpret_cast<WriteBatchOutputsEntry>(entry);
  if (write(&request)) return true;
  // A false return that leaves request.error empty is reported as a module that does not match
  // this program.
  if (request.error.empty()) {
    request.error = "Hata: Çıktı modülü bu programın sürümünden değil: " + shown;
  }
  return false;
}

}  // namespace tolvar
