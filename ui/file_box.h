// A file box: a text box with one ellipsis button at its right end. The box does not choose the
// file itself; the window answers the button.
#ifndef TOLVAR_UI_FILE_BOX_H_
#define TOLVAR_UI_FILE_BOX_H_

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace tolvar {

class FileBox : public QWidget {
  Q_OBJECT

 public:
  explicit FileBox(QWidget* parent = nullptr);

  QString text() const;
  void setText(const QString& text);
  QLineEdit* edit() const { return edit_; }
  QToolButton* ellipsis() const { return button_; }
  // Enables or disables the ellipsis button alone (the text stays editable).
  void setButtonEnabled(bool enabled);

 Q_SIGNALS:
  void textChanged(const QString& text);
  void buttonClicked();

 private:
  QLineEdit* edit_;
  QToolButton* button_;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_FILE_BOX_H_
