// Answers the modal dialogs a command opens, one step at a time, as a user would: each step
// waits for the next modal dialog, records it and acts on it (presses a button, picks a file).
// A dialog nobody expects is recorded and closed with Escape, so that a test never hangs.
#ifndef TOLVAR_TESTS_UI_MODAL_ANSWERER_H_
#define TOLVAR_TESTS_UI_MODAL_ANSWERER_H_

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace tolvar::test {

struct SeenDialog {
  QString className;  // "tolvar::MsgDlg", "QMessageBox", "QFileDialog"
  QString title;
  QString text;
};

class ModalAnswerer : public QObject {
 public:
  using Step = std::function<void(QWidget* dialog)>;

  ModalAnswerer();
  ~ModalAnswerer() override;

  void Then(Step step) { steps_.push_back(std::move(step)); }
  // Presses the button of a message dialog whose caption is `caption` ("&Evet"), or the
  // message box button with that text ("Tamam").
  void ThenPress(const QString& caption);
  // Chooses `file` in a file dialog, or cancels it when `file` is empty.
  void ThenChooseFile(const QString& file);

  const std::vector<SeenDialog>& seen() const { return seen_; }
  bool done() const { return steps_.empty(); }

 private:
  void Poll();

  QTimer timer_;
  std::deque<Step> steps_;
  std::vector<SeenDialog> seen_;
  QPointer<QWidget> handled_;
};

// The text a dialog shows (message dialog, message box), for checks.
QString DialogText(QWidget* dialog);

}  // namespace tolvar::test

#endif  // TOLVAR_TESTS_UI_MODAL_ANSWERER_H_
