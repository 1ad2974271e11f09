#include "ui/file_box.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace tolvar {

FileBox::FileBox(QWidget* parent) : QWidget(parent) {
  edit_ = new QLineEdit(this);
  button_ = new QToolButton(this);
  button_->setText(QStringLiteral("…"));
  // Reached with Tab after the text, and pressed with the space bar or Enter; a click leaves
  // the focus where it was.
  button_->setFocusPolicy(Qt::TabFocus);
  button_->setCursor(Qt::ArrowCursor);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(edit_, 1);
  layout->addWidget(button_);
  setFocusProxy(edit_);
  connect(edit_, &QLineEdit::textChanged, this, &FileBox::textChanged);
  connect(button_, &QToolButton::clicked, this, &FileBox::buttonClicked);
}

QString FileBox::text() const { return edit_->text(); }
void FileBox::setText(const QString& text) { edit_->setText(text); }
void FileBox::setButtonEnabled(bool enabled) { button_->setEnabled(enabled); }

}  // namespace tolvar
