#include "app/stop_signals.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <thread>
#else
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include <thread>
#endif

namespace tolvar {
namespace {

std::atomic<int> received{0};

// Held while a working file is written, and by EndNow() to the end. Both live to the very end
// of the process (never destroyed), since EndNow() may run while main() returns.
std::timed_mutex& WritingMutex() {
  static auto* mutex = new std::timed_mutex;
  return *mutex;
}

// How long EndNow() waits for a write under way (the price workbook is written and read in one
// step, which takes a fraction of this).
constexpr std::chrono::milliseconds kWriteWait{300};

// Guards WrittenFiles() alone, held only briefly.
std::mutex& ListMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

std::vector<std::filesystem::path>& WrittenFiles() {
  static auto* files = new std::vector<std::filesystem::path>;
  return *files;
}

// Removes what the run wrote and ends the program as the first signal asks.
[[noreturn]] void EndNow() {
  // Never unlocked: no further file is written. A write that takes too long is not waited for.
  (void)WritingMutex().try_lock_for(kWriteWait);
  ListMutex().lock();
  for (const auto& file : WrittenFiles()) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
  std::_Exit(128 + received.load());
}

// The first signal asks the run to stop; a second one ends the program.
void Note(int signal) {
  int none = 0;
  if (!received.compare_exchange_strong(none, signal)) EndNow();
}

#ifdef _WIN32
BOOL WINAPI OnConsoleEvent(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      Note(SIGINT);
      try {
        std::thread([] {
          std::this_thread::sleep_for(StopSignals::kGrace);
          EndNow();
        }).detach();
      } catch (const std::system_error&) {
        // The run stops when it next looks; a second Ctrl-C ends it at once.
      }
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // Windows ends the process as soon as this handler returns from these events (and at
      // the latest after a few seconds): hold it here while the run stops and removes its
      // working files; the process ends when main() returns.
      Note(SIGTERM);
      Sleep(INFINITE);
      return TRUE;
    default:
      return FALSE;
  }
}
#endif

}  // namespace

void StopSignals::Install() {
#ifdef _WIN32
  SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
#else
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  std::thread([stops] {
    int signal = 0;
    while (sigwait(&stops, &signal) != 0) {
    }
    Note(signal);
    // The run has kGrace to end by itself; a second signal does not wait for it.
    const auto grace = std::chrono::duration_cast<std::chrono::nanoseconds>(kGrace);
    timespec wait{};
    wait.tv_sec = static_cast<time_t>(grace.count() / 1000000000);
    wait.tv_nsec = static_cast<long>(grace.count() % 1000000000);
    siginfo_t info{};
    while (sigtimedwait(&stops, &info, &wait) < 0 && errno == EINTR) {
    }
    EndNow();
  }).detach();
#endif
}

int StopSignals::Received() { return received.load(); }

void StopSignals::WhileWriting(const std::filesystem::path& file,
                               const std::function<void()>& write) {
  const std::lock_guard<std::timed_mutex> lock(WritingMutex());
  {
    const std::lock_guard<std::mutex> listLock(ListMutex());
    WrittenFiles().push_back(file);
  }
  write();
}

}  // namespace tolvar
