/*
 * Shows export progress in a progress dialog that the first Progress call creates, later calls
 * update and ProgressDone destroys. Errors go to the supplied callback, or to the plain message
 * box when there is none.
 */
#include "ui/qt_export_feedback.h"

#include <QProgressDialog>

#include "ui/error_report.h"

namespace tolvar {

QtExportFeedback::QtExportFeedback(QWidget* parent, Notice errorBox)
    : parent_(parent), errorBox_(std::move(errorBox)) {}

QtExportFeedback::~QtExportFeedback() = default;

void QtExportFeedback::Progress(const QString& label, int done, int total) {
  if (!progress_) {
    // The null cancel text gives the dialog no cancel button.
    progress_ = std::make_unique<QProgressDialog>(label, QString(), 0, total, parent_);
    progress_->setWindowTitle(ApplicationTitle());
    progress_->setWindowModality(Qt::WindowModal);
    // A busy indicator shows at once: the wait for a server has no end to foresee.
    progress_->setMinimumDuration(total == 0 ? 0 : 500);
    // Auto close and reset are off, so reaching the maximum neither hides nor rewinds the dialog;
    // only ProgressDone removes it.
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
  }
  progress_->setLabelText(label);
  // The maximum is set on every call, so a dialog started with total 0 (busy) switches to a count
  // later.
  progress_->setMaximum(total);
  progress_->setValue(done);
}

void QtExportFeedback::ProgressDone() { progress_.reset(); }

void QtExportFeedback::ShowError(const QString& text) {
  if (errorBox_) {
    errorBox_(text);
  } else {
    ShowPlainMessage(parent_, text);
  }
}

}  // namespace tolvar
