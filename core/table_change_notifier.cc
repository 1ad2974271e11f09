/*
 * Sends table changes to the shared listener list at once, or merges them into noted_ while
 * Suspend() calls outnumber Resume() calls; the last Resume() turns noted_ into at most two
 * notifications, or a single kReset.
 */
#include "core/table_change_notifier.h"

#include <algorithm>
#include <utility>

#include "core/table_listeners.h"

namespace tolvar {

TableChangeNotifier::TableChangeNotifier() : listeners_(std::make_shared<TableListeners>()) {}

void TableChangeNotifier::Resume(int rowCount) {
  if (suspensions_ == 0) return;
  if (--suspensions_ > 0) return;
  // noted_ is cleared before any listener runs, so the next suspension starts from nothing.
  const Noted noted = noted_;
  noted_ = Noted{};
  if (noted.reset) {
    Notify({TableChange::Kind::kReset});
    return;
  }
  // Example: rows 2-3 edited and rows 10-12 appended during a suspension, Resume(13) sends
  // kRowsChanged (2, 2) and then kRowsAppended (10, 3).
  if (noted.changedFirst >= 0) {
    Notify({TableChange::Kind::kRowsChanged, noted.changedFirst,
            noted.changedLast - noted.changedFirst + 1});
  }
  if (noted.appendedFrom >= 0) {
    Notify({TableChange::Kind::kRowsAppended, noted.appendedFrom, rowCount - noted.appendedFrom});
  }
}

TableSubscription TableChangeNotifier::Subscribe(TableListener listener) {
  return TableSubscription(listeners_, listeners_->Add(std::move(listener)));
}

void TableChangeNotifier::Notify(const TableChange& change) { listeners_->Notify(change); }

void TableChangeNotifier::Note(const TableChange& change) {
  switch (change.kind) {
    case TableChange::Kind::kRowsAppended:
      if (noted_.appendedFrom < 0) noted_.appendedFrom = change.first;
      break;
    case TableChange::Kind::kRowsChanged: {
      // Rows appended during the suspension are reported as appended, edits and all.
      if (noted_.appendedFrom >= 0 && change.first >= noted_.appendedFrom) break;
      const int last = change.first + change.count - 1;
      if (noted_.changedFirst < 0 || change.first < noted_.changedFirst) {
        noted_.changedFirst = change.first;
      }
      // Spans merge by their outer ends: edits of rows 2-3 and 7 are reported as 2-7, the rows
      // between included.
      noted_.changedLast = std::max(noted_.changedLast, last);
      break;
    }
    default:
      noted_.reset = true;
      break;
  }
}

}  // namespace tolvar
