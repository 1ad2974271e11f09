#include "pharmacydb/client_library.h"

#include <ibase.h>

#include <atomic>
#include <thread>

namespace tolvar::pharmacydb {
namespace {

std::atomic<bool> pending{false};

}  // namespace

void ShutDownClientLibrary() { fb_shutdown(0, fb_shutrsn_app_stopped); }

void StartClientLibraryShutdown() {
#if defined(__MINGW32__) && !defined(_GLIBCXX_HAS_GTHREADS)
  // A tool chain without threads: the library shuts itself down at exit, wait included.
#else
  pending = true;
  std::thread([] {
    ShutDownClientLibrary();
    pending = false;
  }).detach();
#endif
}

bool ClientLibraryShutdownPending() { return pending; }

}  // namespace tolvar::pharmacydb
