/*
 * Finds the running executable: on Windows by asking the module file name with a buffer that grows
 * as needed, elsewhere by reading /proc/self/exe.
 */
#include "core/program_path.h"

#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tolvar {

std::filesystem::path RunningProgramPath() {
#ifdef _WIN32
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (n == 0) return {};
    // A result equal to the buffer size means the name was cut short.
    if (n < name.size()) {
      name.resize(n);
      return std::filesystem::path(name);
    }
    name.resize(name.size() * 2);  // cut short: try a larger buffer
  }
#else
  std::error_code failed;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
  return failed ? std::filesystem::path() : program;
#endif
}

}  // namespace tolvar
