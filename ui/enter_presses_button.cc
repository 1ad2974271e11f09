/*
 * An event filter: Watch installs it on a button, and eventFilter turns an unmodified Return or
 * Enter press on that enabled button into a click.
 */
#include "ui/enter_presses_button.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace tolvar {

void EnterPressesButton::Watch(QAbstractButton* button) { button->installEventFilter(this); }

bool EnterPressesButton::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  // The keypad modifier is ignored so the keypad's Enter counts. Shift, Ctrl or Alt let the key
  // pass on.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  auto* button = qobject_cast<QAbstractButton*>(watched);
  if (button == nullptr || !button->isEnabled()) return false;
  // Repeats are still consumed, so holding Enter clicks the button once.
  if (!key->isAutoRepeat()) button->click();
  return true;
}

}  // namespace tolvar
