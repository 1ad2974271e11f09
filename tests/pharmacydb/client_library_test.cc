// The client library's shutdown on a helper thread. A test binary of its own: after the
// shutdown the process may not use the library again.
#include "pharmacydb/client_library.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace tolvar::pharmacydb {
namespace {

TEST(ClientLibrary, DetachRunsOnTheHelperAndIsAwaitedBeforeItsObjectsGo) {
  std::promise<void> go;
  std::shared_future<void> released = go.get_future().share();
  std::atomic<bool> detached{false};
  std::atomic<bool> onOtherThread{false};
  const std::thread::id caller = std::this_thread::get_id();

  // Returns before the detach has finished: the detach waits for this thread to let it go.
  StartClientLibraryShutdown([&] {
    onOtherThread = std::this_thread::get_id() != caller;
    released.wait_for(std::chrono::seconds(30));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    detached = true;
  });
  EXPECT_FALSE(detached);
  EXPECT_TRUE(ClientLibraryShutdownPending());
  go.set_value();
  WaitForDetach();
  EXPECT_TRUE(detached);
  EXPECT_TRUE(onOtherThread);
  WaitForDetach();  // once done, it returns at once
  // The library's own shutdown goes on after the detach. The batch ends under it at once
  // (std::_Exit); a test process ends normally, tearing the library down, so it waits.
  for (int i = 0; i < 3000 && ClientLibraryShutdownPending(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(ClientLibraryShutdownPending());
}

}  // namespace
}  // namespace tolvar::pharmacydb
