// What the user sees of an export while it runs and when it fails: a progress indicator and
// one error box. The window's adapter is QtExportFeedback; tests record instead.
#ifndef TOLVAR_UI_EXPORT_FEEDBACK_H_
#define TOLVAR_UI_EXPORT_FEEDBACK_H_

#include <QString>

namespace tolvar {

class ExportFeedback {
 public:
  virtual ~ExportFeedback() = default;

  // (done, total) of the export labelled `label` ("Ayrıntı listesi kaydediliyor..."); a total
  // of 0 means the end cannot be told (a busy indicator).
  virtual void Progress(const QString& label, int done, int total) = 0;
  // The export has ended, well or not: the indicator goes.
  virtual void ProgressDone() = 0;
  // The error box: the failure's text, naming the file or the server.
  virtual void ShowError(const QString& text) = 0;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_EXPORT_FEEDBACK_H_
