// Ctrl-C and SIGTERM for the headless command: they ask the running calculation to stop, so
// that it ends through its own closing steps and leaves no working file behind.
//
// The Firebird client library installs handlers of its own for SIGINT and SIGTERM when it
// first connects, which would swallow both. So the signals are blocked in every thread from
// the start (Install() must run before any thread is made) and taken by a thread of our own
// with sigwait(), which no handler of a library can take away. On Windows the console's control
// handler does the same, and when the console is closed (or the user logs off) it holds the
// process open, for the few seconds Windows allows, until the run has stopped.
//
// A run may be waiting where it cannot look at the request: for the database server's answer,
// for the writer of a pipe it reads. So the first signal is given a short grace (kGrace); when
// the program has not ended by then, or when a second signal comes, the working files the run
// wrote (those written through WhileWriting) are removed and the program ends at once with
// 128 + the first signal's number. The removal waits (a short while) for a write under way to
// end, so that no file is completed after it.
#ifndef TOLVAR_APP_STOP_SIGNALS_H_
#define TOLVAR_APP_STOP_SIGNALS_H_

#include <chrono>
#include <filesystem>
#include <functional>

namespace tolvar {

class StopSignals {
 public:
  static constexpr std::chrono::milliseconds kGrace{600};

  // Starts listening. Call once, first thing in main().
  static void Install();
  // The signal received (SIGINT or SIGTERM), 0 while none came.
  static int Received();
  // Runs `write`, which writes `file`, and notes the file as one to remove should a signal end
  // the program. A signal's removal waits until `write` has returned.
  static void WhileWriting(const std::filesystem::path& file, const std::function<void()>& write);
};

}  // namespace tolvar

#endif  // TOLVAR_APP_STOP_SIGNALS_H_
