// Ctrl-C and SIGTERM for the headless command: they ask the running calculation to stop, so
// that it ends through its own closing steps and leaves no working file behind.
//
// The Firebird client library installs handlers of its own for SIGINT and SIGTERM when it
// first connects, which would swallow both. So the signals are blocked in every thread from
// the start (Install() must run before any thread is made) and taken by a thread of our own
// with sigwait(), which no handler of a library can take away. A second signal ends the
// program at once. On Windows the console's control handler does the same, and when the console
// is closed (or the user logs off) it holds the process open, for the few seconds Windows
// allows, until the run has stopped.
#ifndef TOLVAR_APP_STOP_SIGNALS_H_
#define TOLVAR_APP_STOP_SIGNALS_H_

namespace tolvar {

class StopSignals {
 public:
  // Starts listening. Call once, first thing in main().
  static void Install();
  // The signal received (SIGINT or SIGTERM), 0 while none came.
  static int Received();
};

}  // namespace tolvar

#endif  // TOLVAR_APP_STOP_SIGNALS_H_
