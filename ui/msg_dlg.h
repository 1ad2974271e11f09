// ShowMsgDlg: the program's modal message dialog. It beeps and shows a Turkish title, a system
// icon, the message in bold and a row of Turkish buttons, and returns the result of the button
// pressed (6 is Yes), or 2 when the dialog was closed by its close box.
//
//   - "|" in the message starts a new line; the message wraps at half the screen width, and a
//     single word wider than that widens the dialog instead of being broken.
//   - "&" in the message or a caption marks the next letter as an access key (underlined, not
//     shown); "&&" shows one "&".
//   - Escape presses Cancel when it is shown, else No, else OK; otherwise it does nothing.
//   - `defaultButton` has the keyboard focus, so Enter and the space bar press it. When it is
//     not shown, the first button has the focus.
//   - Help does not close the dialog.
//   - A caption list, when given, replaces every shown button's caption with the value of its
//     line "index=value" ("0" to "8"); a button without a line gets an empty caption.
//   - Messages longer than 1,023 characters are cut to their first 1,023 characters.
#ifndef TOLVAR_UI_MSG_DLG_H_
#define TOLVAR_UI_MSG_DLG_H_

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class QLabel;
class QPushButton;

namespace tolvar {

enum class MsgDlgType { kWarning = 0, kError, kInformation, kConfirmation, kCustom };

enum class ActiveButton {
  kYes = 0, kNo, kOk, kCancel, kAbort, kRetry, kIgnore, kAll, kHelp
};
inline constexpr int kActiveButtonCount = 9;

// A set of buttons: bit i stands for the button of index i (so 4 is OK alone, 3 is Yes and No).
class ActiveButtons {
 public:
  constexpr ActiveButtons() = default;
  constexpr explicit ActiveButtons(std::uint16_t bits) : bits_(bits) {}
  constexpr ActiveButtons(std::initializer_list<ActiveButton> buttons) {
    for (ActiveButton b : buttons) bits_ = static_cast<std::uint16_t>(bits_ | Bit(b));
  }
  constexpr bool Has(ActiveButton b) const { return (bits_ & Bit(b)) != 0; }
  constexpr std::uint16_t bits() const { return bits_; }

 private:
  static constexpr std::uint16_t Bit(ActiveButton b) {
    return static_cast<std::uint16_t>(1u << static_cast<int>(b));
  }
  std::uint16_t bits_ = 0;
};

// Results of the buttons; Help has none.
inline constexpr int kMrNone = 0;
inline constexpr int kMrOk = 1;
inline constexpr int kMrCancel = 2;
inline constexpr int kMrAbort = 3;
inline constexpr int kMrRetry = 4;
inline constexpr int kMrIgnore = 5;
inline constexpr int kMrYes = 6;
inline constexpr int kMrNo = 7;
inline constexpr int kMrAll = 8;

QString MsgDlgTitle(MsgDlgType type);
QString ActiveButtonCaption(ActiveButton button);
int ActiveButtonResult(ActiveButton button);

// The dialog itself, built for one message. ShowMsgDlg builds, shows and destroys it; tests
// build it to look at it.
class MsgDlg : public QDialog {
  Q_OBJECT

 public:
  MsgDlg(const QString& text, ActiveButtons buttons, MsgDlgType type,
         ActiveButton defaultButton, const QStringList* captionList, QWidget* parent = nullptr);

  // The result of the button pressed; 2 (the close box) until a button closes the dialog.
  int msgResult() const { return result_; }
  // The message as shown (line breaks in place of "|").
  const QString& messageText() const { return text_; }
  QWidget* messageLabel() const { return label_; }
  QLabel* iconLabel() const { return icon_; }
  // The shown buttons in index order, and the one Escape presses (or none).
  const std::vector<QPushButton*>& buttons() const { return buttons_; }
  QPushButton* button(ActiveButton which) const { return byIndex_[static_cast<int>(which)]; }
  QPushButton* escapeButton() const { return escape_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QString text_;
  int result_ = kMrCancel;
  QWidget* label_ = nullptr;
  QLabel* icon_ = nullptr;
  std::vector<QPushButton*> buttons_;
  std::array<QPushButton*, kActiveButtonCount> byIndex_{};
  QPushButton* escape_ = nullptr;
  QPushButton* focus_ = nullptr;
};

int ShowMsgDlg(const QString& text, ActiveButtons buttons, MsgDlgType type,
               ActiveButton defaultButton, const QStringList* captionList = nullptr,
               QWidget* parent = nullptr);

}  // namespace tolvar

#endif  // TOLVAR_UI_MSG_DLG_H_
