#include "core/table_listeners.h"

#include <algorithm>
#include <utility>

namespace tolvar {

int TableListeners::Add(TableListener listener) {
  const int id = nextId_++;
  entries_.push_back({id, std::make_shared<TableListener>(std::move(listener))});
  return id;
}

void TableListeners::Remove(int id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

bool TableListeners::Has(int id) const {
  return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
}

void TableListeners::Notify(const TableChange& change) {
  // A listener may end subscriptions (its own included) while it runs: walk a copy, and skip
  // the listeners removed meanwhile.
  const std::vector<Entry> snapshot = entries_;
  for (const Entry& e : snapshot) {
    if (Has(e.id)) (*e.listener)(change);
  }
}

}  // namespace tolvar
