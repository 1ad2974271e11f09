/*
 * Ends a subscription by removing its id from the table's shared listener list through a weak
 * pointer, and skips the removal once the list is gone. Moves hand the id over and clear the
 * source, so only one object removes it.
 */
#include "core/table_subscription.h"

#include "core/table_listeners.h"

namespace tolvar {

TableSubscription::TableSubscription(TableSubscription&& other) noexcept
    : listeners_(std::move(other.listeners_)), id_(other.id_) {
  other.listeners_.reset();
  other.id_ = 0;
}

TableSubscription& TableSubscription::operator=(TableSubscription&& other) noexcept {
  if (this != &other) {
    Reset();
    listeners_ = std::move(other.listeners_);
    id_ = other.id_;
    other.listeners_.reset();
    other.id_ = 0;
  }
  return *this;
}

TableSubscription::~TableSubscription() { Reset(); }

void TableSubscription::Reset() {
  if (auto listeners = listeners_.lock()) listeners->Remove(id_);
  listeners_.reset();
  id_ = 0;
}

bool TableSubscription::Active() const {
  const auto listeners = listeners_.lock();
  // False once the list is gone or the id has left it, including when a listener removed it during
  // a notification.
  return listeners != nullptr && listeners->Has(id_);
}

}  // namespace tolvar
