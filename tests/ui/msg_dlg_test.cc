/*
 * Checks the message dialog in two layers. The pure layout function is tested against a table of
 * text, icon and button sizes, and against a screen scale. The real MsgDlg widget is then tested
 * for how it builds its text, titles, icons, captions and access keys, and for the result each
 * key, button or close box gives. ShowMsgDlg is tested last, answered through ModalAnswerer
 * because it blocks until the dialog closes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>

#include "tests/ui/modal_answerer.h"
#include "ui/msg_dlg.h"
#include "ui/msg_dlg_layout.h"

namespace tolvar::test {
namespace {

// The inputs are the text size, the icon size (empty for none) and the button count; the rest are
// the expected client size and the rectangles of the label, icon and first button.
struct LayoutCase {
  const char* name;
  QSize text;
  QSize icon;
  int buttons;
  QSize client;
  QRect label;
  QRect iconRect;
  QRect firstButton;
};

TEST(MsgDlgLayout, PlacesTextIconAndButtons) {
  const LayoutCase cases[] = {
      // One line beside the warning icon: label centred on the icon, buttons 10 below the icon,
      // 8 pixels of client below the buttons.
      {"one line with icon", {200, 13}, {32, 32}, 1, {262, 85}, {52, 20, 200, 13},
       {10, 10, 32, 32}, {94, 52, 75, 25}},
      // Three lines are taller than the icon: the icon is centred on the text.
      {"lines taller than icon", {100, 39}, {32, 32}, 1, {162, 92}, {52, 10, 100, 39},
       {10, 13, 32, 32}, {44, 59, 75, 25}},
      // No icon (kCustom): the label starts at left 10.
      {"custom, two buttons", {300, 13}, {}, 2, {320, 66}, {10, 10, 300, 13}, {},
       {81, 33, 75, 25}},
      // A short text: the client keeps its minimum width 150 (one button row is 105).
      {"minimum width", {20, 13}, {}, 1, {150, 66}, {10, 10, 20, 13}, {}, {38, 33, 75, 25}},
      // A wide path widens the dialog.
      {"wide word", {700, 13}, {32, 32}, 1, {762, 85}, {52, 20, 700, 13}, {10, 10, 32, 32},
       {344, 52, 75, 25}},
      // Nine buttons: the row decides the width, 9*75 + 8*8 + 30.
      {"nine buttons", {50, 13}, {32, 32}, 9, {769, 85}, {52, 20, 50, 13}, {10, 10, 32, 32},
       {15, 52, 75, 25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Worked through the first case: the label starts at 10 + 32 + 10 = 52 and the client width is
    // 52 + 200 + 10 = 262. The buttons start 10 below the icon's bottom at 42, and the height is
    // 52 + 25 + 8 = 85. The lone button is centred at (262 - 75) / 2 = 93.5, placed at 94.
    const MsgDlgLayout layout = ComputeMsgDlgLayout(c.text, c.icon, c.buttons);
    EXPECT_EQ(layout.client, c.client);
    EXPECT_EQ(layout.label, c.label);
    EXPECT_EQ(layout.icon, c.iconRect);
    ASSERT_EQ(layout.buttons.size(), static_cast<std::size_t>(c.buttons));
    EXPECT_EQ(layout.buttons.front(), c.firstButton);
    // QRect::right() is left + width - 1, so a gap of 8 means the next left is right() + 1 + 8; in
    // the two-button case 81 + 75 - 1 + 1 + 8 = 164.
    for (std::size_t i = 1; i < layout.buttons.size(); ++i) {
      EXPECT_EQ(layout.buttons[i].left(), layout.buttons[i - 1].right() + 1 + 8);
    }
  }
}

TEST(MsgDlgLayout, ScalesWithTheScreen) {
  // The expected values are the one-line-with-icon case times 1.5, rounded: 262 to 393, 85 to 128
  // (127.5), 94 to 141, 52 to 78, 32 to 48, 75 to 113 and 25 to 38.
  const MsgDlgLayout layout = ComputeMsgDlgLayout({200, 13}, {32, 32}, 1, 1.5);
  EXPECT_EQ(layout.client, QSize(393, 128));
  EXPECT_EQ(layout.icon, QRect(15, 15, 48, 48));
  EXPECT_EQ(layout.buttons.front(), QRect(141, 78, 113, 38));
}

// Half the primary screen width is the width within which a message wraps.
int HalfScreen() { return QGuiApplication::primaryScreen()->geometry().width() / 2; }

TEST(MsgDlg, BuildsTheMessageFromItsText) {
  const QString words = QStringLiteral("Kelime ").repeated(60);
  const QString path = QStringLiteral("/").append(QStringLiteral("klasor").repeated(50)) +
                       QStringLiteral(" dosyaya kaydedildi");
  MsgDlg oneLine(QStringLiteral("Aktarım Tamamlandı"), {ActiveButton::kOk},
                 MsgDlgType::kWarning, ActiveButton::kOk, nullptr);
  MsgDlg lines(QStringLiteral("Bir|İki|Üç"), {ActiveButton::kOk}, MsgDlgType::kWarning,
               ActiveButton::kOk, nullptr);
  MsgDlg wrapped(words, {ActiveButton::kOk}, MsgDlgType::kWarning, ActiveButton::kOk, nullptr);
  MsgDlg wide(path, {ActiveButton::kOk}, MsgDlgType::kConfirmation, ActiveButton::kOk, nullptr);

  // "|" in the message becomes a line break in the shown text.
  EXPECT_EQ(lines.messageText(), QStringLiteral("Bir\nİki\nÜç"));
  const int lineHeight = oneLine.messageLabel()->height();
  // Three lines must be at least three single-line heights, less 2 pixels of slack.
  EXPECT_GE(lines.messageLabel()->height(), 3 * lineHeight - 2);
  // The height is 10 above the content, the taller of the text and the 32-pixel icon, then 43 more
  // (a gap of 10, a 25-pixel button and 8 below), never under 55. A 39-pixel text gives 92, as in
  // the layout table.
  EXPECT_EQ(lines.height(), std::max(55, std::max(lines.messageLabel()->height(), 32) + 10 + 43));

  // A long message wraps within half the screen; a word that does not fit widens the dialog.
  EXPECT_LE(wrapped.messageLabel()->width(), HalfScreen());
  EXPECT_GT(wrapped.messageLabel()->height(), 2 * lineHeight);
  EXPECT_GT(wide.messageLabel()->width(), HalfScreen());
  // A word too wide to wrap sets the width: a 10 margin, the 32 icon, a 10 gap, the label and a
  // final 10.
  EXPECT_EQ(wide.width(), wide.messageLabel()->width() + 20 + 32 + 10);

  // One line beside the icon: 8 pixels below the button row.
  const QPushButton* ok = oneLine.buttons().front();
  // bottom() is top + height - 1, so 1 is added to get the first row below the button.
  EXPECT_EQ(oneLine.height() - (ok->geometry().bottom() + 1), 8);
  EXPECT_EQ(oneLine.iconLabel()->geometry().top(), 10);
  EXPECT_EQ(oneLine.windowTitle(), QStringLiteral("Uyarı"));
}

TEST(MsgDlg, TitlesIconsAndCaptions) {
  const struct {
    MsgDlgType type;
    const char* title;
    bool icon;
  } types[] = {{MsgDlgType::kWarning, "Uyarı", true},
               {MsgDlgType::kError, "Hata", true},
               {MsgDlgType::kInformation, "Bilgi", true},
               {MsgDlgType::kConfirmation, "Onay", true},
               {MsgDlgType::kCustom, "", false}};
  for (const auto& t : types) {
    MsgDlg dialog(QStringLiteral("x"), {ActiveButton::kOk}, t.type, ActiveButton::kOk, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(t.title));
    EXPECT_EQ(dialog.iconLabel() != nullptr, t.icon);
    if (!t.icon) {
      EXPECT_EQ(dialog.messageLabel()->x(), 10);
    }
  }

  // All nine, left to right in index order; 0x1FF is the set of all of them.
  MsgDlg all(QStringLiteral("x"), ActiveButtons(0x1FF), MsgDlgType::kWarning,
             ActiveButton::kOk, nullptr);
  const char* captions[] = {"&Evet", "&Hayır", "&Tamam", "&Vazgeç", "İ&ptal", "Tekrar &Dene",
                            "&Yoksay", "&Hepsi", "&Yardım"};
  ASSERT_EQ(all.buttons().size(), 9u);
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(all.buttons()[i]->text(), QString::fromUtf8(captions[i]));
    if (i > 0) {
      EXPECT_GT(all.buttons()[i]->x(), all.buttons()[i - 1]->x());
    }
  }
  EXPECT_EQ(all.escapeButton(), all.button(ActiveButton::kCancel));
  // "&" marks the access key.
  EXPECT_EQ(all.button(ActiveButton::kYes)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_E));
  EXPECT_EQ(all.button(ActiveButton::kRetry)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_D));

  // A caption list names buttons by index; a shown button without a line has no caption.
  const QStringList list = {QStringLiteral("0=Kaydet"), QStringLiteral("2=Kapat")};
  // 0x7 selects indexes 0, 1 and 2 (kYes, kNo and kOk). Lines "0=" and "2=" set two captions, and
  // index 1, with no line, shows an empty caption.
  MsgDlg custom(QStringLiteral("x"), ActiveButtons(0x7), MsgDlgType::kCustom,
                ActiveButton::kYes, &list);
  EXPECT_EQ(custom.button(ActiveButton::kYes)->text(), QStringLiteral("Kaydet"));
  EXPECT_EQ(custom.button(ActiveButton::kNo)->text(), QString());
  EXPECT_EQ(custom.button(ActiveButton::kOk)->text(), QStringLiteral("Kapat"));

  // The longest message shown is 1,023 characters.
  MsgDlg longest(QString(2000, u'a'), {ActiveButton::kOk}, MsgDlgType::kWarning,
                 ActiveButton::kOk, nullptr);
  // A 2000-character message is cut to 1023 characters.
  EXPECT_EQ(longest.messageText().size(), 1023);
}

// Shows the dialog, does what the user does, and returns its result once it has closed (or -1
// while it is still open).
int Answer(ActiveButtons buttons, ActiveButton defaultButton,
           const std::function<void(MsgDlg&)>& act) {
  MsgDlg dialog(QStringLiteral("Soru?"), buttons, MsgDlgType::kWarning, defaultButton, nullptr);
  dialog.show();
  dialog.activateWindow();
  // Keys go only to an active window, so the dialog must be active before the user's action is
  // simulated.
  EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
  act(dialog);
  // While the dialog is still visible the result is -1; once it has closed, msgResult() holds what
  // closed it.
  return dialog.isVisible() ? -1 : dialog.msgResult();
}

void Key(MsgDlg& dialog, Qt::Key key) {
  // The key goes to the focused widget when there is one, and otherwise to the dialog.
  QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &dialog;
  QTest::keyClick(target, key);
}

TEST(MsgDlg, ResultsOfKeysButtonsAndTheCloseBox) {
  const ActiveButtons ok{ActiveButton::kOk};
  const ActiveButtons yesNo{ActiveButton::kYes, ActiveButton::kNo};
  const struct {
    const char* name;
    ActiveButtons buttons;
    ActiveButton defaultButton;
    std::function<void(MsgDlg&)> act;
    int result;
  } cases[] = {
      {"OK: Enter", ok, ActiveButton::kOk, [](MsgDlg& d) { Key(d, Qt::Key_Return); }, 1},
      {"OK: space", ok, ActiveButton::kOk, [](MsgDlg& d) { Key(d, Qt::Key_Space); }, 1},
      {"OK: Escape", ok, ActiveButton::kOk, [](MsgDlg& d) { Key(d, Qt::Key_Escape); }, 1},
      {"OK: button", ok, ActiveButton::kOk,
       [](MsgDlg& d) { QTest::mouseClick(d.button(ActiveButton::kOk), Qt::LeftButton); }, 1},
      {"OK: close box", ok, ActiveButton::kOk, [](MsgDlg& d) { d.close(); }, 2},
      {"Yes/No: Enter", yesNo, ActiveButton::kNo, [](MsgDlg& d) { Key(d, Qt::Key_Return); }, 7},
      {"Yes/No: Escape", yesNo, ActiveButton::kNo, [](MsgDlg& d) { Key(d, Qt::Key_Escape); }, 7},
      {"Yes/No: Evet", yesNo, ActiveButton::kNo,
       [](MsgDlg& d) { QTest::mouseClick(d.button(ActiveButton::kYes), Qt::LeftButton); }, 6},
      {"Yes/No: close box", yesNo, ActiveButton::kNo, [](MsgDlg& d) { d.close(); }, 2},
      {"Yes/No/Cancel: Escape is Cancel", ActiveButtons(0xB), ActiveButton::kYes,
       [](MsgDlg& d) { Key(d, Qt::Key_Escape); }, 2},
      {"Help does not close", ActiveButtons(0x104), ActiveButton::kHelp,
       [](MsgDlg& d) { QTest::mouseClick(d.button(ActiveButton::kHelp), Qt::LeftButton); }, -1},
      {"Help: Enter on Help does not close", ActiveButtons(0x104), ActiveButton::kHelp,
       [](MsgDlg& d) { Key(d, Qt::Key_Return); }, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Answer(c.buttons, c.defaultButton, c.act), c.result);
  }
}

TEST(MsgDlg, ShowMsgDlgReturnsThePressedButton) {
  ModalAnswerer answerer;
  // The press is queued first because ShowMsgDlg blocks until the dialog closes; pressing "&Evet"
  // makes it return 6.
  answerer.ThenPress(QStringLiteral("&Evet"));
  const int result =
      ShowMsgDlg(QStringLiteral("SGK sicil numarası girilmedi. Devam etmek istiyormusunuz!"),
                 {ActiveButton::kYes, ActiveButton::kNo}, MsgDlgType::kWarning,
                 ActiveButton::kNo);
  EXPECT_EQ(result, 6);
  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen()[0].title, QStringLiteral("Uyarı"));
}

}  // namespace
}  // namespace tolvar::test
