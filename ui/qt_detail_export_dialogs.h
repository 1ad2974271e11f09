// The export command's dialogs on screen: one save dialog kept for the whole run of the program
// (so it starts from the last path), the window's confirmation and plain message box, and the
// window's export feedback (a progress dialog that appears when an export takes longer than
// half a second; the plain message box as its error box).
#ifndef TOLVAR_UI_QT_DETAIL_EXPORT_DIALOGS_H_
#define TOLVAR_UI_QT_DETAIL_EXPORT_DIALOGS_H_

#include <QPointer>

#include <functional>
#include <memory>

#include "ui/detail_export_command.h"
#include "ui/qt_export_feedback.h"

class QFileDialog;
class QProgressDialog;
class QWidget;

namespace tolvar {

class QtDetailExportDialogs : public DetailExportDialogs {
 public:
  using Notice = std::function<void(const QString& text)>;

  // `confirm` shows the confirmation (ShowMsgDlg with OK, kConfirmation); `plainMessage` the
  // platform's plain message box.
  QtDetailExportDialogs(QWidget* parent, Notice confirm, Notice plainMessage);
  ~QtDetailExportDialogs() override;

  std::optional<QString> AskSavePath(const QString& filter, const QString& defaultSuffix,
                                     const QString& lastPath) override;
  void Confirm(const QString& text) override { confirm_(text); }
  void ShowPlainMessage(const QString& text) override { plainMessage_(text); }
  void Progress(const QString& label, int done, int total) override {
    feedback_.Progress(label, done, total);
  }
  void ProgressDone() override { feedback_.ProgressDone(); }
  void ShowError(const QString& text) override { plainMessage_(text); }

  // The save dialog, made on first use.
  QFileDialog* saveDialog();
  QProgressDialog* progressDialog() const { return feedback_.progressDialog(); }

 private:
  QPointer<QWidget> parent_;
  Notice confirm_;
  Notice plainMessage_;
  QPointer<QFileDialog> saveDialog_;
  QtExportFeedback feedback_;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_QT_DETAIL_EXPORT_DIALOGS_H_
