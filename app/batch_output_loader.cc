#include "app/batch_output_loader.h"

#include <filesystem>
#include <string>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "core/file_open.h"

namespace tolvar {
namespace {

std::filesystem::path ProgramFolder() {
#if defined(_WIN32)
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (n == 0) return {};
    if (n < name.size()) {
      name.resize(n);
      break;
    }
    name.resize(name.size() * 2);
  }
  return std::filesystem::path(name).parent_path();
#else
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
#endif
}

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
  const std::filesystem::path module = ProgramFolder() / TOLVAR_BATCH_OUTPUT_MODULE;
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
  if (entry == nullptr) {
    request.error =
        "Hata: Çıktı modülü yüklenemedi: " + shown + " (Ayrıntı: " + LoadFailure() + ")";
    return false;
  }
  const auto write = reinterpret_cast<WriteBatchOutputsEntry>(entry);
  if (write(&request)) return true;
  if (request.error.empty()) {
    request.error = "Hata: Çıktı modülü bu programın sürümünden değil: " + shown;
  }
  return false;
}

}  // namespace tolvar
