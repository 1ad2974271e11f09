// A PassProgress that passes the position on, and lets events be handled, at most once per
// interval, and always for the last line. A window puts it in front of its progress bar so
// that a long pass repaints often enough to feel alive without paying for it on every line.
#ifndef TOLVAR_CORE_THROTTLED_PROGRESS_H_
#define TOLVAR_CORE_THROTTLED_PROGRESS_H_

#include <chrono>
#include <functional>

#include "core/loss_pass.h"

namespace tolvar {

class ThrottledProgress : public PassProgress {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  ThrottledProgress(PassProgress& target, std::chrono::milliseconds interval,
                    Clock clock = &std::chrono::steady_clock::now);

  void SetMaximum(int maximum) override;
  void SetPosition(int position) override { position_ = position; }
  void ProcessEvents() override;

 private:
  PassProgress& target_;
  std::chrono::milliseconds interval_;
  Clock clock_;
  int maximum_ = -1;
  int position_ = 0;
  bool forwarded_ = false;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_THROTTLED_PROGRESS_H_
