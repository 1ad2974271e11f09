// The window's export feedback: a window-modal progress dialog that shows once an export takes
// longer than a moment, and the error box, the platform's plain message box unless the
// window gives another.
#ifndef TOLVAR_UI_QT_EXPORT_FEEDBACK_H_
#define TOLVAR_UI_QT_EXPORT_FEEDBACK_H_

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "ui/export_feedback.h"

class QProgressDialog;
class QWidget;

namespace tolvar {

class QtExportFeedback : public ExportFeedback {
 public:
  using Notice = std::function<void(const QString& text)>;

  explicit QtExportFeedback(QWidget* parent, Notice errorBox = Notice());
  ~QtExportFeedback() override;

  void Progress(const QString& label, int done, int total) override;
  void ProgressDone() override;
  void ShowError(const QString& text) override;

  QProgressDialog* progressDialog() const { return progress_.get(); }

 private:
  QPointer<QWidget> parent_;
  Notice errorBox_;
  std::unique_ptr<QProgressDialog> progress_;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_QT_EXPORT_FEEDBACK_H_
