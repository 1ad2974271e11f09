// Runs another program and waits for it, without Qt: for work done in a process of its own so
// that whatever goes wrong there (a crash, an endless loop on a crafted file) stays there.
//
// The child reads nothing (standard input is the null device) and inherits no handle of this
// process but its standard output and error, which are read while it runs, so it never blocks on
// a full pipe. The wait ends when the child has ended and both pipes are closed, or at the
// time-out: the child is then killed and reaped before RunChildProcess returns.
#ifndef TOLVAR_CORE_CHILD_PROCESS_H_
#define TOLVAR_CORE_CHILD_PROCESS_H_

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tolvar {

struct ChildLimits {
  std::chrono::milliseconds timeout{60000};
  // What the child prints beyond these is read and dropped.
  std::size_t maxOutput = std::size_t{512} * 1024 * 1024;
  std::size_t maxErrors = 4096;
};

struct ChildResult {
  enum class End {
    kExited,    // ended by itself with `status`
    kCrashed,   // killed by signal `status` (POSIX) or ended by exception status `status` (Windows,
                // e.g. 0xC0000005)
    kTimedOut,  // still running at the time-out: killed
  };
  End end = End::kExited;
  unsigned long status = 0;
  std::string output;      // standard output, at most ChildLimits::maxOutput octets
  bool outputCut = false;  // the child printed more than that
  std::string errors;      // the start of standard error, at most ChildLimits::maxErrors octets
};

// Starts `program` (a path, not searched for) with `arguments`, which reach the child unchanged:
// on Windows the command line is built from their UTF-16 names with the quoting the C runtime
// undoes. Throws tolvar::Error when the program cannot be started (kFileNotFound when it does
// not exist, kAccessDenied when it may not be run, kOutOfMemory, else kOther); the message
// names the program (Windows-1254), the system's text is the detail.
ChildResult RunChildProcess(const std::filesystem::path& program,
                            const std::vector<std::filesystem::path>& arguments,
                            const ChildLimits& limits = {});

// One argument as the Microsoft C runtime's command line parser gives it back: unchanged when
// it holds no space, tab, line break or quote and is not empty, else quoted with the
// backslashes before a quote (and before the closing quote) doubled.
std::u16string QuoteWindowsArgument(std::u16string_view argument);

}  // namespace tolvar

#endif  // TOLVAR_CORE_CHILD_PROCESS_H_
