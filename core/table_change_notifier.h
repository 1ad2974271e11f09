// TableChangeNotifier: how a MemTable reports its changes to the views, and holds them back
// while refresh is suspended.
//
// Contract:
//  - Changed() reports a change to every listener at once, unless refresh is suspended
//    (Suspend(), nestable). Then the change is only noted, and the Resume() that ends the last
//    suspension reports what was noted, merged: rows appended during the suspension as one
//    kRowsAppended up to the table's row count then, edits of rows that were there before as
//    one kRowsChanged over the edited span, and anything else (open, close, empty, sort) as one
//    kReset instead of all of them. A Resume() without a matching Suspend() does nothing.
#ifndef TOLVAR_CORE_TABLE_CHANGE_NOTIFIER_H_
#define TOLVAR_CORE_TABLE_CHANGE_NOTIFIER_H_

#include <memory>

#include "core/table_change.h"
#include "core/table_subscription.h"

namespace tolvar {

class TableListeners;

class TableChangeNotifier {
 public:
  TableChangeNotifier();

  void Suspend() { ++suspensions_; }
  // `rowCount` is the table's row count now, the end of the rows appended while suspended.
  void Resume(int rowCount);
  bool Suspended() const { return suspensions_ > 0; }

  [[nodiscard]] TableSubscription Subscribe(TableListener listener);

  // Reports a change now, or notes it while refresh is suspended.
  void Changed(const TableChange& change) {
    if (suspensions_ == 0) {
      Notify(change);
    } else {
      Note(change);
    }
  }

 private:
  void Notify(const TableChange& change);
  void Note(const TableChange& change);

  int suspensions_ = 0;
  // Changes noted while refresh is suspended, merged.
  struct Noted {
    bool reset = false;
    int appendedFrom = -1;  // first row appended during the suspension, or -1
    int changedFirst = -1;  // span of edited rows that existed before, or -1
    int changedLast = -1;
  } noted_;
  std::shared_ptr<TableListeners> listeners_;
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_TABLE_CHANGE_NOTIFIER_H_
