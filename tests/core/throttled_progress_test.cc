/*
 * Checks that ThrottledProgress, run on a hand-set clock, passes the maximum on at once but
 * forwards positions and event pumps to the wrapped PassProgress only on the first line, once per
 * interval and on the last line.
 */
#include "core/throttled_progress.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvar {
namespace {

struct Recorder : PassProgress {
  void SetMaximum(int max) override { maximum = max; }
  void SetPosition(int position) override { positions.push_back(position); }
  void ProcessEvents() override { ++pumps; }
  int maximum = -100;
  std::vector<int> positions;
  int pumps = 0;
};

TEST(ThrottledProgress, PassesOnTheFirstLineOncePerIntervalAndTheLastLine) {
  using namespace std::chrono;
  steady_clock::time_point now{};
  Recorder bar;
  // The clock lambda reads now by reference, so each loop step moves time forward by exactly 20
  // ms.
  ThrottledProgress throttled(bar, milliseconds(50), [&] { return now; });
  throttled.SetMaximum(9);
  EXPECT_EQ(bar.maximum, 9);
  for (int line = 0; line <= 9; ++line) {
    throttled.SetPosition(line);
    throttled.ProcessEvents();
    now += milliseconds(20);  // each line takes 20 ms
  }
  // Lines at 0, 20, ... 180 ms: forwarded at 0, 60, 120 and 180 ms (line 9 is the last).
  EXPECT_EQ(bar.positions, (std::vector<int>{0, 3, 6, 9}));
  EXPECT_EQ(bar.pumps, 4);
}

}  // namespace
}  // namespace tolvar
