// The one way the window runs an export: the detail list, every format of the invoice report,
// and the report's e-mail. The work reports its progress to the feedback's indicator; when it
// throws tolvar::Error, the indicator goes and the error's message is shown in the feedback's
// one error box, after `failure` when one is given ("Kaydetme sırasında hata oluştu: ...").
// Other exceptions are not an export's failure and go on to the window's general error report.
#ifndef TOLVAR_UI_EXPORT_RUNNER_H_
#define TOLVAR_UI_EXPORT_RUNNER_H_

#include <QString>

#include <functional>

#include "core/write_progress.h"
#include "ui/export_feedback.h"

namespace tolvar {

class ExportRunner {
 public:
  explicit ExportRunner(ExportFeedback& feedback) : feedback_(feedback) {}

  // Runs `work` on this thread, letting the window paint between its progress reports. True
  // when it ended without an error.
  bool Run(const QString& label, const std::function<void(const WriteProgress&)>& work,
           const QString& failure = QString());

  // Runs `work` on a worker thread under a busy indicator, for work that waits on the network;
  // the window keeps painting but takes no input meanwhile.
  bool RunInBackground(const QString& label, const std::function<void()>& work,
                       const QString& failure = QString());

  // The error box's text for `message` after `failure`.
  static QString FailureText(const QString& failure, const QString& message);

 private:
  ExportFeedback& feedback_;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_EXPORT_RUNNER_H_
