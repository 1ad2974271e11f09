// Enter and Return press the focused button, as on Windows. Qt leaves a button outside a dialog
// to the space bar alone.
#ifndef TOLVAR_UI_ENTER_PRESSES_BUTTON_H_
#define TOLVAR_UI_ENTER_PRESSES_BUTTON_H_

#include <QObject>

class QAbstractButton;

namespace tolvar {

class EnterPressesButton : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  // Makes Enter and Return press `button` while it has the focus.
  void Watch(QAbstractButton* button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_ENTER_PRESSES_BUTTON_H_
