// A crash on purpose, for the test hooks of programs that another process runs: the process
// ends as a crash ends it (a signal on POSIX, an exception status such as 0xC0000005 on
// Windows), with no error box and no debugger in the way.
#ifndef TOLVAR_CORE_DELIBERATE_CRASH_H_
#define TOLVAR_CORE_DELIBERATE_CRASH_H_

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tolvar {

[[noreturn]] inline void CrashDeliberately() {
#ifdef _WIN32
  // abort() would end with status 3 there.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(
      [](EXCEPTION_POINTERS*) -> LONG { return EXCEPTION_EXECUTE_HANDLER; });
  RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
#endif
  std::abort();
}

}  // namespace tolvar

#endif  // TOLVAR_CORE_DELIBERATE_CRASH_H_
