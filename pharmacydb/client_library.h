// The Firebird client library as a whole.
#ifndef TOLVAR_PHARMACYDB_CLIENT_LIBRARY_H_
#define TOLVAR_PHARMACYDB_CLIENT_LIBRARY_H_

#include <functional>

namespace tolvar::pharmacydb {

// Shuts the client library down for the rest of the process (fb_shutdown, reason: the program
// is stopping). Every attachment should have been detached first; after this call the process
// must not call into the library again. Safe to call from any thread, and more than once.
//
// Why a program would do this itself: the library shuts itself down at process exit, and its
// remote provider then waits a fixed 50 ms before it closes its network ports, whenever the
// process has ever had a TCP connection, even when every connection was closed long before.
// No argument of fb_shutdown() avoids that wait. A program that is done with the database
// early can shut the library down on a helper thread (StartClientLibraryShutdown), so that the
// wait passes while it does its other work instead of at exit.
void ShutDownClientLibrary();

// Starts, on a thread of its own, `detach` (which closes the program's connections; it must not
// throw) and then ShutDownClientLibrary(), and returns at once: the server's answer to the
// detach is awaited there too. Call at most once. Where no thread can be started, `detach` runs
// here and the library is left to shut itself down at exit.
void StartClientLibraryShutdown(std::function<void()> detach = {});

// Waits until the `detach` given to StartClientLibraryShutdown() has returned; at once when
// there is none. The objects it closes may be destroyed after this.
void WaitForDetach();

// Waits until a shutdown started by StartClientLibraryShutdown() has finished; at once when none
// is under way. The shutdown unloads the engine's modules and closes character converters, which
// must not meet another thread loading a module or opening a converter (the C library can then
// deadlock between its two locks): a program awaits it before doing either.
void WaitForClientLibraryShutdown();

// True while a shutdown started by StartClientLibraryShutdown() has not finished. Once its
// detach is done (WaitForDetach), its only remaining work is the fixed wait before closing
// ports that are closed already, so a program that has finished everything else may end at
// once with std::_Exit() instead of waiting for it: running the library's exit code meanwhile
// is not safe, ending the process is.
bool ClientLibraryShutdownPending();

}  // namespace tolvar::pharmacydb

#endif  // TOLVAR_PHARMACYDB_CLIENT_LIBRARY_H_
