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
  pending = true;
  std::thread([] {
    ShutDownClientLibrary();
    pending = false;
  }).detach();
}

bool ClientLibraryShutdownPending() { return pending; }

}  // namespace tolvar::pharmacydb
