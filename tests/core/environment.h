// Setting environment variables in tests, on POSIX and on Windows (values in UTF-8).
#ifndef TOLVAR_TESTS_CORE_ENVIRONMENT_H_
#define TOLVAR_TESTS_CORE_ENVIRONMENT_H_

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/file_open.h"

namespace tolvar::test {

// Note: on Windows an empty value removes the variable.
inline void SetEnv(const char* name, const std::string& utf8Value) {
#ifdef _WIN32
  const std::wstring wideName = PathFromUtf8(name).native();
  _wputenv_s(wideName.c_str(), PathFromUtf8(utf8Value).native().c_str());
#else
  ::setenv(name, utf8Value.c_str(), 1);
#endif
}

inline void UnsetEnv(const char* name) {
#ifdef _WIN32
  _putenv_s(name, "");
#else
  ::unsetenv(name);
#endif
}

}  // namespace tolvar::test

#endif  // TOLVAR_TESTS_CORE_ENVIRONMENT_H_
