// The export command's dialogs on screen: one save dialog kept for the whole run of the program
// (so it starts from the last path), the window's confirmation and plain message box, and a
// progress dialog that appears when an export takes longer than half a second.
#ifndef TOLVAR_UI_QT_DETAIL_EXPORT_DIALOGS_H_
#define TOLVAR_UI_QT_DETAIL_EXPORT_DIALOGS_H_

#include <QPointer>

#include <functional>
#include <memory>

#include "ui/detail_export_command.h"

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
  void Progress(int done, int total) override;
  void ProgressDone() override;

  // The save dialog, made on first use.
  QFileDialog* saveDialog();
  QProgressDialog* progressDialog() const { return progress_.get(); }

 private:
  QPointer<QWidget> parent_;
  Notice confirm_;
  Notice plainMessage_;
  QPointer<QFileDialog> saveDialog_;
  std::unique_ptr<QProgressDialog> progress_;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_QT_DETAIL_EXPORT_DIALOGS_H_
