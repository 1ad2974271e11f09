/*
 * Supplies the export command's dialogs. The confirmation and plain message callbacks come from
 * the constructor. Progress goes through an owned QtExportFeedback that uses the plain message as
 * its error box. A single save dialog is made on first use and reused across calls, so its folder
 * and selection carry over between exports.
 */
#include "ui/qt_detail_export_dialogs.h"

#include <QFileDialog>
#include <QProgressDialog>

namespace tolvar {

QtDetailExportDialogs::QtDetailExportDialogs(QWidget* parent, Notice confirm, Notice plainMessage)
    : parent_(parent),
      confirm_(std::move(confirm)),
      plainMessage_(std::move(plainMessage)),
      feedback_(parent, plainMessage_) {}

QtDetailExportDialogs::~QtDetailExportDialogs() {
  // A dialog made with a parent is deleted by that parent; only one without a Qt parent is deleted
  // here, and the QPointer is null if the dialog is already gone.
  if (saveDialog_ != nullptr && saveDialog_->parent() == nullptr) delete saveDialog_;
}

QFileDialog* QtDetailExportDialogs::saveDialog() {
  if (saveDialog_ == nullptr) {
    saveDialog_ = new QFileDialog(parent_);
    saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
    saveDialog_->setFileMode(QFileDialog::AnyFile);
    // The dialog does not ask before an existing file is chosen for overwriting.
    saveDialog_->setOption(QFileDialog::DontConfirmOverwrite, true);
  }
  return saveDialog_;
}

std::optional<QString> QtDetailExportDialogs::AskSavePath(const QString& filter,
                                                          const QString& defaultSuffix,
                                                          const QString& lastPath) {
  QFileDialog* dialog = saveDialog();
  dialog->setNameFilter(filter);
  dialog->setDefaultSuffix(defaultSuffix);
  // An empty lastPath leaves the dialog on whatever file it showed the previous time.
  if (!lastPath.isEmpty()) dialog->selectFile(lastPath);
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog->selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return files.first();
}

}  // namespace tolvar
