/*
 * Forwards the stored position and lets events run at most once per interval, but always on the
 * first call after SetMaximum, which clears forwarded_, and whenever the position has reached the
 * maximum.
 */
#include "core/throttled_progress.h"

namespace tolvar {

ThrottledProgress::ThrottledProgress(PassProgress& target, std::chrono::milliseconds interval,
                                     Clock clock)
    : target_(target), interval_(interval), clock_(std::move(clock)) {}

void ThrottledProgress::SetMaximum(int maximum) {
  maximum_ = maximum;
  forwarded_ = false;
  target_.SetMaximum(maximum);
}

void ThrottledProgress::ProcessEvents() {
  const auto now = clock_();
  if (forwarded_ && position_ < maximum_ && now - last_ < interval_) return;
  forwarded_ = true;
  last_ = now;
  target_.SetPosition(position_);
  target_.ProcessEvents();
}

}  // namespace tolvar
