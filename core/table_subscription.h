// TableSubscription: one listener's subscription to a table (MemTable::Subscribe).
//
// Contract: destroying or resetting the subscription ends it. It may outlive the table, and
// may be ended by a listener while the table notifies.
#ifndef TOLVAR_CORE_TABLE_SUBSCRIPTION_H_
#define TOLVAR_CORE_TABLE_SUBSCRIPTION_H_

#include <memory>
#include <utility>

namespace tolvar {

// A table's list of listeners, shared with the subscriptions so that either may go first.
class TableListeners;

class TableSubscription {
 public:
  TableSubscription() = default;
  TableSubscription(std::weak_ptr<TableListeners> listeners, int id)
      : listeners_(std::move(listeners)), id_(id) {}
  TableSubscription(TableSubscription&& other) noexcept;
  TableSubscription& operator=(TableSubscription&& other) noexcept;
  TableSubscription(const TableSubscription&) = delete;
  TableSubscription& operator=(const TableSubscription&) = delete;
  ~TableSubscription();

  void Reset();
  bool Active() const;

 private:
  std::weak_ptr<TableListeners> listeners_;
  int id_ = 0;
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_TABLE_SUBSCRIPTION_H_
