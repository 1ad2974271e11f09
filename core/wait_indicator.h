// WaitIndicator: how a command shows the user that work is going on for a while without
// progress to report (the window's wait cursor). Like the calculation's other interfaces
// (core/calculation.h) it lets the command run without knowing the user interface.
//
// Contract: every Begin() is followed by one End(), also when the work fails.
#ifndef TOLVAR_CORE_WAIT_INDICATOR_H_
#define TOLVAR_CORE_WAIT_INDICATOR_H_

namespace tolvar {

class WaitIndicator {
 public:
  virtual ~WaitIndicator() = default;
  virtual void Begin() = 0;
  // Back to the normal pointer.
  virtual void End() = 0;
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_WAIT_INDICATOR_H_
