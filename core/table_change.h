// What a MemTable tells the views that subscribe to it.
#ifndef TOLVAR_CORE_TABLE_CHANGE_H_
#define TOLVAR_CORE_TABLE_CHANGE_H_

#include <functional>

namespace tolvar {

// What changed in a table since the last notification. Rows are positions in table order.
struct TableChange {
  enum class Kind {
    kOpened,        // the table was opened (it has no rows)
    kClosed,        // the table was closed (it has no rows and shows nothing)
    kEmptied,       // every row was removed; the table stays open
    kReordered,     // the rows were sorted; the count is unchanged
    kReset,         // several of the above, merged while refresh was suspended
    kRowsAppended,  // rows [first, first + count) were added at the end
    kRowsChanged,   // rows [first, first + count) may have been edited in place
  };
  Kind kind = Kind::kReset;
  int first = 0;
  int count = 0;
};

using TableListener = std::function<void(const TableChange&)>;

}  // namespace tolvar

#endif  // TOLVAR_CORE_TABLE_CHANGE_H_
