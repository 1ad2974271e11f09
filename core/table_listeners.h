// TableListeners: the listeners of one table. The table and every TableSubscription share the
// list, so that either may go first.
//
// Contract:
//  - Add() returns an id no other listener of this list had; Remove() of an unknown id does
//    nothing.
//  - Notify() calls the listeners in the order they were added. A listener may add or remove
//    listeners (its own included) while it runs: one removed meanwhile is not called, one
//    added meanwhile is called from the next notification on.
#ifndef TOLVAR_CORE_TABLE_LISTENERS_H_
#define TOLVAR_CORE_TABLE_LISTENERS_H_

#include <memory>
#include <vector>

#include "core/table_change.h"

namespace tolvar {

class TableListeners {
 public:
  int Add(TableListener listener);
  void Remove(int id);
  bool Has(int id) const;
  void Notify(const TableChange& change);

 private:
  struct Entry {
    int id;
    std::shared_ptr<TableListener> listener;
  };
  int nextId_ = 1;
  std::vector<Entry> entries_;
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_TABLE_LISTENERS_H_
