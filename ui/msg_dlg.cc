/*
 * Builds and runs the program's modal message dialog: the constructor measures the message at half
 * the screen's width, converts the sizes to 96 dots per inch, asks ComputeMsgDlgLayout for every
 * rectangle, then places a painted text widget, an optional system icon and one push button per
 * shown button. Each button except Help stores its result in result_ and accepts the dialog, and
 * the close box leaves result_ at its initial Cancel. The constructor also picks the Escape button
 * and the focus button, which showEvent and keyPressEvent later use. ShowMsgDlg beeps, runs the
 * dialog to completion and returns its result.
 */
#include "ui/msg_dlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <climits>
#include <cmath>

#include "ui/msg_dlg_layout.h"
#include "ui/program_fonts.h"

namespace tolvar {
namespace {

// Messages are cut to this many characters before "|" is turned into line breaks.
constexpr int kMaxMessageLength = 1023;
constexpr int kIconSize = 32;
// Shared by the measurement in the constructor and by MessageText::paintEvent, so the painted text
// wraps exactly as it was measured.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;

// The message, drawn word-wrapped with access-key marking ("&x" underlines x).
class MessageText : public QWidget {
 public:
  MessageText(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // The access-key flag hides each single "&" and underlines the letter after it; the rectangle
    // comes from the layout, sized to the measured text.
    painter.drawText(rect(), kTextFlags, text_);
  }

 private:
  QString text_;
};

// Falls back to the primary screen when there is no parent or the parent is not yet on a screen.
QScreen* ScreenOf(QWidget* parent) {
  if (parent != nullptr && parent->screen() != nullptr) return parent->screen();
  return QGuiApplication::primaryScreen();
}

// kCustom yields SP_CustomBase, but the constructor never asks for an icon of that type.
QStyle::StandardPixmap IconOf(MsgDlgType type) {
  switch (type) {
    case MsgDlgType::kWarning: return QStyle::SP_MessageBoxWarning;
    case MsgDlgType::kError: return QStyle::SP_MessageBoxCritical;
    case MsgDlgType::kInformation: return QStyle::SP_MessageBoxInformation;
    case MsgDlgType::kConfirmation: return QStyle::SP_MessageBoxQuestion;
    case MsgDlgType::kCustom: break;
  }
  return QStyle::SP_CustomBase;
}

// The caption of `index` in a list of "index=value" lines; empty without a line.
QString CaptionFromList(const QStringList& list, int index) {
  // The whole text before the first "=" must equal the number, so for index 1 a line "10=x" does
  // not match; the first matching line wins, and "3=Close" gives "Close" for index 3.
  const QString name = QString::number(index);
  for (const QString& line : list) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals >= 0 && line.left(equals) == name) return line.mid(equals + 1);
  }
  return QString();
}

}  // namespace

QString MsgDlgTitle(MsgDlgType type) {
  switch (type) {
    case MsgDlgType::kWarning: return QStringLiteral("Uyarı");
    case MsgDlgType::kError: return QStringLiteral("Hata");
    case MsgDlgType::kInformation: return QStringLiteral("Bilgi");
    case MsgDlgType::kConfirmation: return QStringLiteral("Onay");
    case MsgDlgType::kCustom: break;
  }
  return QString();
}

QString ActiveButtonCaption(ActiveButton button) {
  switch (button) {
    case ActiveButton::kYes: return QStringLiteral("&Evet");
    case ActiveButton::kNo: return QStringLiteral("&Hayır");
    case ActiveButton::kOk: return QStringLiteral("&Tamam");
    case ActiveButton::kCancel: return QStringLiteral("&Vazgeç");
    case ActiveButton::kAbort: return QStringLiteral("İ&ptal");
    case ActiveButton::kRetry: return QStringLiteral("Tekrar &Dene");
    case ActiveButton::kIgnore: return QStringLiteral("&Yoksay");
    case ActiveButton::kAll: return QStringLiteral("&Hepsi");
    case ActiveButton::kHelp: return QStringLiteral("&Yardım");
  }
  return QString();
}

// Help maps to kMrNone; the constructor gives Help no click handler, so this value is never
// stored.
int ActiveButtonResult(ActiveButton button) {
  switch (button) {
    case ActiveButton::kYes: return kMrYes;
    case ActiveButton::kNo: return kMrNo;
    case ActiveButton::kOk: return kMrOk;
    case ActiveButton::kCancel: return kMrCancel;
    case ActiveButton::kAbort: return kMrAbort;
    case ActiveButton::kRetry: return kMrRetry;
    case ActiveButton::kIgnore: return kMrIgnore;
    case ActiveButton::kAll: return kMrAll;
    case ActiveButton::kHelp: break;
  }
  return kMrNone;
}

MsgDlg::MsgDlg(const QString& text, ActiveButtons buttons, MsgDlgType type,
               ActiveButton defaultButton, const QStringList* captionList, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  text_ = text.left(kMaxMessageLength);
  text_.replace(u'|', u'\n');
  setWindowTitle(MsgDlgTitle(type));
  setModal(true);

  QScreen* screen = ScreenOf(parent);
  // For example, a screen at 144 dots per inch gives a scale of 1.5.
  const double scale = screen->logicalDotsPerInch() / 96.0;
  const QRect screenRect = screen->geometry();

  QFont messageFont = DialogFont();
  messageFont.setBold(true);
  QFont buttonFont = DialogFont();

  // The text is measured on the screen; the layout works at 96 dots per inch.
  const QFontMetrics metrics(messageFont);
  // Only the width bounds the wrapping; the height is large enough never to cut the text.
  const QRect measured =
      metrics.boundingRect(QRect(0, 0, screenRect.width() / 2, INT_MAX / 2), kTextFlags, text_);
  // Rounding up keeps the label at least as large as the measured text after scaling back, for
  // example a width of 301 at scale 1.5 gives 200.67 and so 201.
  const QSize text96(static_cast<int>(std::ceil(measured.width() / scale)),
                     static_cast<int>(std::ceil(measured.height() / scale)));

  QSize icon96;
  QPixmap iconPixmap;
  // An empty icon96 tells the layout to leave room for no icon and to keep the label at the left
  // margin.
  if (type != MsgDlgType::kCustom) {
    icon96 = QSize(kIconSize, kIconSize);
    const int side = static_cast<int>(std::lround(kIconSize * scale));
    iconPixmap = style()->standardIcon(IconOf(type), nullptr, this).pixmap(side, side);
  }

  // The count must match the buttons created below, because each takes the next rectangle of
  // layout.buttons.
  int count = 0;
  for (int i = 0; i < kActiveButtonCount; ++i) {
    if (buttons.Has(static_cast<ActiveButton>(i))) ++count;
  }
  const MsgDlgLayout layout = ComputeMsgDlgLayout(text96, icon96, count, scale);

  auto* label = new MessageText(text_, this);
  label->setFont(messageFont);
  label->setGeometry(layout.label);
  label_ = label;

  if (!iconPixmap.isNull()) {
    icon_ = new QLabel(this);
    icon_->setPixmap(iconPixmap);
    icon_->setGeometry(layout.icon);
  }

  // Counts only shown buttons, so the rectangles stay packed while the index i can skip unshown
  // ones.
  std::size_t slot = 0;
  for (int i = 0; i < kActiveButtonCount; ++i) {
    const auto which = static_cast<ActiveButton>(i);
    if (!buttons.Has(which)) continue;
    const QString caption =
        captionList != nullptr ? CaptionFromList(*captionList, i) : ActiveButtonCaption(which);
    auto* button = new QPushButton(caption, this);
    button->setFont(buttonFont);
    button->setAutoDefault(true);
    button->setGeometry(layout.buttons[slot++]);
    if (which != ActiveButton::kHelp) {
      const int result = ActiveButtonResult(which);
      // The result is stored before accept(), so msgResult() reads it after exec() returns;
      // closing by the close box keeps kMrCancel.
      connect(button, &QPushButton::clicked, this, [this, result] {
        result_ = result;
        accept();
      });
    }
    buttons_.push_back(button);
    // Unshown buttons stay null here, which is what button() and the Escape and focus choices
    // below rely on.
    byIndex_[static_cast<std::size_t>(i)] = button;
  }

  // Escape: Cancel when shown, else No, else OK.
  if (buttons.Has(ActiveButton::kCancel)) {
    escape_ = button(ActiveButton::kCancel);
  } else if (buttons.Has(ActiveButton::kNo)) {
    escape_ = button(ActiveButton::kNo);
  } else if (buttons.Has(ActiveButton::kOk)) {
    escape_ = button(ActiveButton::kOk);
  }

  // button() gives null for a button that is not shown, hence the fallback to the first shown
  // button.
  focus_ = button(defaultButton);
  if (focus_ == nullptr && !buttons_.empty()) focus_ = buttons_.front();
  if (focus_ != nullptr) {
    focus_->setDefault(true);
    focus_->setFocus(Qt::OtherFocusReason);
  }

  setFixedSize(layout.client);
  // Centres the dialog on the chosen screen, not on the parent window.
  move(screenRect.left() + screenRect.width() / 2 - layout.client.width() / 2,
       screenRect.top() + screenRect.height() / 2 - layout.client.height() / 2);
}

void MsgDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Gives the focus again once the dialog is visible, as the focus set in the constructor may not
  // hold on a hidden window.
  if (focus_ != nullptr) focus_->setFocus(Qt::OtherFocusReason);
}

void MsgDlg::keyPressEvent(QKeyEvent* event) {
  // Escape is consumed here so QDialog does not reject the dialog itself; without an Escape button
  // it does nothing, and with any modifier it goes to QDialog.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    if (escape_ != nullptr) escape_->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

int ShowMsgDlg(const QString& text, ActiveButtons buttons, MsgDlgType type,
               ActiveButton defaultButton, const QStringList* captionList, QWidget* parent) {
  // Beeps before the dialog is built and shown.
  QApplication::beep();
  MsgDlg dialog(text, buttons, type, defaultButton, captionList, parent);
  dialog.exec();
  return dialog.msgResult();
}

}  // namespace tolvar
