/*
 * Starts a program with standard input from the null device and standard output and error on
 * pipes, reads both pipes while it runs, and returns how it ended, its status and the text it
 * printed, each stream capped by Keep. On Windows the command line is built with
 * QuoteWindowsArgument, only the three standard handles are inherited, two threads drain the
 * pipes, and the calling thread waits with the time-out. On POSIX, posix_spawn starts the child
 * and one poll loop reads both pipes until they close and the child is reaped, or until the
 * deadline passes. Every failure to start goes through CannotStart, which throws Error.
 */
#include "core/child_process.h"

#include <cerrno>
#include <system_error>

#include "core/cp1254.h"
#include "core/error.h"
#include "core/file_error.h"
#include "core/text_file.h"

#ifdef _WIN32
#include <windows.h>

#include <functional>
#include <thread>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn, so the child gets this process's environment.
extern char** environ;
#endif

namespace tolvar {
namespace {

using Clock = std::chrono::steady_clock;

// Keeps what fits under the cap; the rest is only counted as cut.
void Keep(std::string& kept, std::size_t cap, const char* data, std::size_t size, bool* cut) {
  // Room is zero once the cap is reached, so the unsigned subtraction never wraps. For example,
  // with cap 4096, 4000 kept and 200 arriving, room is 96: 96 octets are appended and `cut` is
  // set.
  const std::size_t room = kept.size() < cap ? cap - kept.size() : 0;
  kept.append(data, size < room ? size : room);
  if (size > room && cut != nullptr) *cut = true;
}

// The message names the program and gives a reason: the generic text for kOther, otherwise
// FileReason's text for the kind. The system's own text goes in as the detail.
[[noreturn]] void CannotStart(const std::filesystem::path& program, ErrorKind kind,
                              const std::string& detail) {
  throw Error(kind,
              "\"" + PathText(program) + "\" " + Utf8ToCp1254("programı başlatılamadı: ") +
                  (kind == ErrorKind::kOther ? Utf8ToCp1254("sistem programı çalıştıramadı")
                                             : FileReason(kind)) +
                  ".",
              detail);
}

#ifdef _WIN32

// Owns one Win32 handle and closes it when destroyed. out() lets a creating call write into it,
// and both null and INVALID_HANDLE_VALUE count as empty. It cannot be copied, so each handle is
// closed once.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  HANDLE* out() { return &handle_; }
  void Close() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    // Resetting means a second Close or the destructor closes nothing again.
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// Win32 codes other than the listed ones all become kOther.
[[noreturn]] void CannotStartWindows(const std::filesystem::path& program, DWORD code) {
  ErrorKind kind = ErrorKind::kOther;
  if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
    kind = ErrorKind::kFileNotFound;
  } else if (code == ERROR_ACCESS_DENIED) {
    kind = ErrorKind::kAccessDenied;
  } else if (code == ERROR_NOT_ENOUGH_MEMORY || code == ERROR_OUTOFMEMORY) {
    kind = ErrorKind::kOutOfMemory;
  }
  CannotStart(program, kind, std::system_category().message(static_cast<int>(code)));
}

// Each char16_t unit becomes one wchar_t unit, with no other conversion.
std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// Reads until ReadFile fails or returns nothing, which happens once every write end of the pipe is
// closed. It keeps reading past the cap, so the child never blocks on a full pipe.
void Drain(HANDLE pipe, std::string& kept, std::size_t cap, bool* cut) {
  char buffer[65536];
  DWORD n = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) {
    Keep(kept, cap, buffer, n, cut);
  }
}

#else

// Owns one POSIX descriptor, where -1 means none.
class Fd {
 public:
  Fd() = default;
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int* out() { return &fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// Both ends close-on-exec: another child started meanwhile inherits neither.
void OpenPipe(Fd& read, Fd& write, const std::filesystem::path& program) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    // The errno text becomes the detail, and the kind is always kOther.
    CannotStart(program, ErrorKind::kOther, Utf8ToCp1254(std::generic_category().message(errno)));
  }
  *read.out() = ends[0];
  *write.out() = ends[1];
}

// Retries only when a signal interrupts the wait. Any other failure ends the loop with `status`
// left as it was.
void WaitFor(pid_t pid, int& status) {
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

#endif

}  // namespace

std::u16string QuoteWindowsArgument(std::u16string_view argument) {
  // An empty argument is quoted, so it reaches the child as "" instead of vanishing.
  if (!argument.empty() && argument.find_first_of(u" \t\n\v\"") == std::u16string_view::npos) {
    return std::u16string(argument);
  }
  std::u16string quoted = u"\"";
  std::size_t backslashes = 0;
  for (const char16_t c : argument) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are taken literally except before a quote, where each pair gives one.
    quoted.append(c == u'"' ? 2 * backslashes + 1 : backslashes, u'\\');
    quoted += c;
    backslashes = 0;
  }
  quoted.append(2 * backslashes, u'\\');
  quoted += u'"';
  return quoted;
}

#ifdef _WIN32

ChildResult RunChildProcess(const std::filesystem::path& program,
                            const std::vector<std::filesystem::path>& arguments,
                            const ChildLimits& limits) {
  // A file name holds no quote, so the program's name only needs quoting, never escaping (the
  // runtime reads the first word without backslash rules).
  std::u16string commandLine = u"\"" + program.u16string() + u"\"";
  for (const auto& argument : arguments) {
    commandLine += u' ';
    commandLine += QuoteWindowsArgument(argument.u16string());
  }
  // CreateProcessW may write into its command line, so the buffer must be writable; command.data()
  // gives it as non-const.
  std::wstring command = Wide(commandLine);

  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Handle outRead, outWrite, errRead, errWrite;
  if (!CreatePipe(outRead.out(), outWrite.out(), &inheritable, 0) ||
      !CreatePipe(errRead.out(), errWrite.out(), &inheritable, 0)) {
    CannotStartWindows(program, GetLastError());
  }
  // The read ends stay with this process only. A child holding one would keep the pipe from ever
  // reporting its end.
  SetHandleInformation(outRead.get(), HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead.get(), HANDLE_FLAG_INHERIT, 0);
  // The null device, opened for reading, is the child's standard input.
  Handle nul(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                         OPEN_EXISTING, 0, nullptr));
  if (nul.get() == INVALID_HANDLE_VALUE) CannotStartWindows(program, GetLastError());

  // Only these three are inherited, even when another thread starts a child meanwhile with
  // inheritable handles of its own.
  HANDLE inherited[] = {nul.get(), outWrite.get(), errWrite.get()};
  SIZE_T size = 0;
  // This first call only reports the size the list needs; it fails by design.
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::string attributeMemory(size, '\0');
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeMemory.data());
  if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size)) {
    CannotStartWindows(program, GetLastError());
  }
  const bool listed = UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                                inherited, sizeof inherited, nullptr, nullptr);
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = nul.get();
  startup.StartupInfo.hStdOutput = outWrite.get();
  startup.StartupInfo.hStdError = errWrite.get();
  // If the handle list could not be set, the child inherits every inheritable handle, because
  // handle inheritance is passed as TRUE.
  startup.lpAttributeList = listed ? attributes : nullptr;
  PROCESS_INFORMATION process{};
  const std::wstring application = program.wstring();
  // EXTENDED_STARTUPINFO_PRESENT makes CreateProcessW read the attribute list from STARTUPINFOEXW,
  // and CREATE_NO_WINDOW keeps a console child from opening a window.
  const BOOL started = CreateProcessW(application.c_str(), command.data(), nullptr, nullptr, TRUE,
                                      CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                                      nullptr, &startup.StartupInfo, &process);
  // The error is taken at once, before DeleteProcThreadAttributeList can change it.
  const DWORD startError = GetLastError();
  DeleteProcThreadAttributeList(attributes);
  if (!started) CannotStartWindows(program, startError);
  Handle processHandle(process.hProcess);
  CloseHandle(process.hThread);
  // The child holds its own copies: the pipes close when it ends.
  outWrite.Close();
  errWrite.Close();
  nul.Close();

  ChildResult result;
  // Each pipe gets its own thread, so neither can fill and stall the child. Standard error passes
  // no cut flag.
  std::thread errors(Drain, errRead.get(), std::ref(result.errors), limits.maxErrors, nullptr);
  std::thread output(Drain, outRead.get(), std::ref(result.output), limits.maxOutput,
                     &result.outputCut);
  const DWORD waited =
      WaitForSingleObject(processHandle.get(), static_cast<DWORD>(limits.timeout.count()));
  // Any result other than the child ending (time-out or a failed wait) kills it. The second wait
  // makes sure it has ended, so its pipes close and both drain threads can finish.
  if (waited != WAIT_OBJECT_0) {
    TerminateProcess(processHandle.get(), 1);
    WaitForSingleObject(processHandle.get(), INFINITE);
    result.end = ChildResult::End::kTimedOut;
  }
  // Joined only after the child has ended, so everything it printed has been read, even after a
  // time-out.
  output.join();
  errors.join();
  if (result.end != ChildResult::End::kTimedOut) {
    DWORD code = 0;
    GetExitCodeProcess(processHandle.get(), &code);
    result.status = code;
    // NTSTATUS error values: an exception nobody handled (access violation, stack overflow...).
    result.end = code >= 0xC0000000u ? ChildResult::End::kCrashed : ChildResult::End::kExited;
  }
  return result;
}

#else

ChildResult RunChildProcess(const std::filesystem::path& program,
                            const std::vector<std::filesystem::path>& arguments,
                            const ChildLimits& limits) {
  Fd outRead, outWrite, errRead, errWrite;
  OpenPipe(outRead, outWrite, program);
  OpenPipe(errRead, errWrite, program);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Opened in the child, so /dev/null becomes descriptor 0.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The descriptors made by dup2 lose close-on-exec, so only 1 and 2 reach the child; the pipe
  // ends they copy close at exec.
  posix_spawn_file_actions_adddup2(&actions, outWrite.get(), 1);
  posix_spawn_file_actions_adddup2(&actions, errWrite.get(), 2);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn, unlike posix_spawnp, does not search PATH, and it returns the error number
  // instead of setting errno.
  const int failed = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    // Narrowed to the four kinds the header promises.
    ErrorKind kind = FileErrorKindFromErrno(failed);
    if (kind != ErrorKind::kFileNotFound && kind != ErrorKind::kAccessDenied &&
        kind != ErrorKind::kOutOfMemory) {
      kind = ErrorKind::kOther;
    }
    CannotStart(program, kind, Utf8ToCp1254(std::generic_category().message(failed)));
  }
  // With this process's write ends closed, a read returns zero once the child's copies close.
  outWrite.Close();
  errWrite.Close();

  ChildResult result;
  const Clock::time_point deadline = Clock::now() + limits.timeout;
  bool timedOut = false;
  int status = 0;
  bool reaped = false;
  char buffer[65536];
  // Runs until both pipes are closed and the child is reaped, or until the deadline.
  while (outRead.get() >= 0 || errRead.get() >= 0 || !reaped) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // The cast truncates, so less than a millisecond left counts as the time-out.
    if (left <= 0) {
      timedOut = true;
      break;
    }
    if (outRead.get() < 0 && errRead.get() < 0) {
      // Both pipes closed: the child has ended or is about to, unless it closed them itself.
      const pid_t done = ::waitpid(pid, &status, WNOHANG);
      if (done == pid) {
        reaped = true;
      } else if (done < 0 && errno != EINTR) {
        reaped = true;  // not ours to wait for any more: nothing else can be learnt
      } else {
        ::poll(nullptr, 0, static_cast<int>(left < 10 ? left : 10));
      }
      continue;
    }
    // A closed pipe has descriptor -1, which poll skips and leaves with revents 0.
    pollfd fds[2] = {{outRead.get(), POLLIN, 0}, {errRead.get(), POLLIN, 0}};
    // Each wait lasts at most a minute, and the deadline is checked again on every turn.
    const int ready = ::poll(fds, 2, static_cast<int>(left < 60000 ? left : 60000));
    if (ready < 0) {
      if (errno == EINTR) continue;
      timedOut = true;  // cannot wait any more: treated as a child that did not finish
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      Fd& fd = i == 0 ? outRead : errRead;
      // One read of up to 64 KiB per ready pipe per turn. A hang-up makes the pipe ready, and its
      // read then returns zero.
      const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
      if (n > 0) {
        if (i == 0) {
          Keep(result.output, limits.maxOutput, buffer, static_cast<std::size_t>(n),
               &result.outputCut);
        } else {
          Keep(result.errors, limits.maxErrors, buffer, static_cast<std::size_t>(n), nullptr);
        }
      } else if (n == 0 || errno != EINTR) {
        fd.Close();
      }
    }
  }
  if (timedOut) {
    // Killed and reaped so that no zombie remains. If the child was already reaped, there is
    // nothing left to kill.
    if (!reaped) {
      ::kill(pid, SIGKILL);
      WaitFor(pid, status);
    }
    result.end = ChildResult::End::kTimedOut;
    return result;
  }
  // For example, a child that calls exit(3) gives kExited with status 3.
  if (WIFSIGNALED(status)) {
    result.end = ChildResult::End::kCrashed;
    result.status = static_cast<unsigned long>(WTERMSIG(status));
  } else {
    result.end = ChildResult::End::kExited;
    result.status = static_cast<unsigned long>(WEXITSTATUS(status));
  }
  return result;
}

#endif

}  // namespace tolvar
