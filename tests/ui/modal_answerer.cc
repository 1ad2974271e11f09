/*
 * Answers modal dialogs for tests by polling: a 5 ms timer looks at the active modal widget,
 * records each new one in seen_, and hands it to the next queued step, or presses Escape when no
 * step is left. Because the timer also fires inside the nested event loop of a blocking exec(),
 * steps must be queued before the call that opens the dialog. handled_ keeps one dialog from being
 * answered twice, and it is cleared when that dialog finishes, so a reused dialog counts as new
 * when it is shown again.
 */
#include "tests/ui/modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/msg_dlg.h"

namespace tolvar::test {

ModalAnswerer::ModalAnswerer() {
  timer_.setInterval(5);
  connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
  timer_.start();
}

ModalAnswerer::~ModalAnswerer() { timer_.stop(); }

QString DialogText(QWidget* dialog) {
  if (auto* msg = qobject_cast<MsgDlg*>(dialog)) return msg->messageText();
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) return box->text();
  return QString();
}

void ModalAnswerer::Poll() {
  QWidget* dialog = QApplication::activeModalWidget();
  // Nothing is done when no modal widget is active, when it is the one already answered, or when
  // it is not yet visible.
  if (dialog == nullptr || dialog == handled_ || !dialog->isVisible()) return;
  handled_ = dialog;
  // The window's file dialog is one object shown again and again: once it closes it counts as
  // a new dialog the next time.
  if (auto* closing = qobject_cast<QDialog*>(dialog)) {
    // The single-shot connection removes itself after the first finish. The check keeps it from
    // clearing handled_ if another dialog has taken its place since.
    connect(closing, &QDialog::finished, this, [this, closing] {
      if (handled_ == closing) handled_ = nullptr;
    }, Qt::SingleShotConnection);
  }
  seen_.push_back({QString::fromLatin1(dialog->metaObject()->className()), dialog->windowTitle(),
                   DialogText(dialog)});
  if (steps_.empty()) {
    // An unexpected dialog gets Escape first, and is closed directly if it is still visible, so
    // the blocked call always returns.
    QTest::keyClick(dialog, Qt::Key_Escape);
    if (dialog->isVisible()) dialog->close();
    return;
  }
  // Steps run in the order they were queued, one for each dialog seen.
  Step step = std::move(steps_.front());
  steps_.pop_front();
  step(dialog);
}

void ModalAnswerer::ThenPress(const QString& caption) {
  Then([caption](QWidget* dialog) {
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
      // Only a visible button whose text matches exactly is pressed, ampersand included.
      if (button->text() == caption && button->isVisible()) {
        button->click();
        return;
      }
    }
    ADD_FAILURE() << "no button " << caption.toStdString();
    dialog->close();
  });
}

void ModalAnswerer::ThenChooseFile(const QString& file) {
  Then([file](QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    if (files == nullptr) {
      ADD_FAILURE() << "not a file dialog";
      dialog->close();
      return;
    }
    if (file.isEmpty()) {
      files->reject();
    } else {
      // As a user types it: the folder, then the name in the name box.
      const QFileInfo info(file);
      files->setDirectory(info.absolutePath());
      // The folder and name are filled into the dialog's name box when it has a child named
      // "fileNameEdit"; otherwise selectFile sets the whole path.
      if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        name->setText(info.fileName());
      } else {
        files->selectFile(file);
      }
          static_cast<QDialog*>(files)->accept();
    }
  });
}

}  // namespace tolvar::test
