/*
 * Runs the client library's shutdown on a detached helper thread, after an optional detach
 * callback. Other threads can wait for that callback to return, or poll whether the shutdown is
 * still running. The atomic flag covers the whole shutdown; the mutex-guarded flag and condition
 * variable cover only the detach.
 */
#include "pharmacydb/client_library.h"

#include <ibase.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "core/classic_locale.h"

namespace tolvar::pharmacydb {
namespace {

std::atomic<bool> pending{false};

std::mutex detachMutex;
std::condition_variable detachDone;
bool detaching = false;

void FinishDetach() {
  {
    const std::lock_guard<std::mutex> lock(detachMutex);
    detaching = false;
  }
  detachDone.notify_all();
}

}  // namespace

void ShutDownClientLibrary() {
  const ClassicLocaleScope classic;
  fb_shutdown(0, fb_shutrsn_app_stopped);
}

void StartClientLibraryShutdown(std::function<void()> detach) {
  {
    const std::lock_guard<std::mutex> lock(detachMutex);
    // Set before the thread starts, so a WaitForDetach() after this call blocks until the callback
    // has run. With no callback it returns at once.
    detaching = static_cast<bool>(detach);
  }
  pending = true;
  try {
    std::thread([detach] {
      if (detach) {
        detach();
        FinishDetach();
      }
      ShutDownClientLibrary();
      pending = false;
    }).detach();
  } catch (const std::system_error&) {
    // No thread could start: the flag is cleared and the callback runs here, and the library is
    // not shut down.
    pending = false;
    if (detach) {
      detach();
      FinishDetach();
    }
  }
}

void WaitForDetach() {
  std::unique_lock<std::mutex> lock(detachMutex);
  detachDone.wait(lock, [] { return !detaching; });
}

bool ClientLibraryShutdownPending() { return pending; }

}  // namespace tolvar::pharmacydb
