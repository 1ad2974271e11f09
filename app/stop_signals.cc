#include "app/stop_signals.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#include <unistd.h>

#include <thread>
#endif

namespace tolvar {
namespace {

std::atomic<int> received{0};

// The first signal asks the run to stop; a second one, when the run does not stop soon
// enough for the user, ends the program.
void Note(int signal) {
  int none = 0;
  if (!received.compare_exchange_strong(none, signal)) std::_Exit(128 + signal);
}

#ifdef _WIN32
BOOL WINAPI OnConsoleEvent(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      Note(SIGINT);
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
    for (;;) {
      int signal = 0;
      if (sigwait(&stops, &signal) == 0) Note(signal);
    }
  }).detach();
#endif
}

int StopSignals::Received() { return received.load(); }

}  // namespace tolvar
