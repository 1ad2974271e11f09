// Where the message dialog puts its parts. The layout is worked out in pixels at 96 dots per
// inch from the measured text and icon, then scaled with the screen:
//   text block  = text + 20 wide (+ icon + 10), text + 10 high (or icon + 10 when taller)
//   button row  = 75 n + 8 (n - 1) + 30 wide
//   client      = at least 150 x 55; height = text block + 43
//   the label and the icon are centred on each other, the taller one at top 10; the buttons
//   stand 10 below the lower edge of the content, the row centred in the client width.
#ifndef TOLVAR_UI_MSG_DLG_LAYOUT_H_
#define TOLVAR_UI_MSG_DLG_LAYOUT_H_

#include <QRect>
#include <QSize>
#include <vector>

namespace tolvar {

struct MsgDlgLayout {
  QSize client;
  QRect label;
  QRect icon;  // empty without an icon
  std::vector<QRect> buttons;
};

inline constexpr int kMsgDlgButtonWidth = 75;
inline constexpr int kMsgDlgButtonHeight = 25;
inline constexpr int kMsgDlgButtonSpacing = 8;
inline constexpr int kMsgDlgMargin = 10;

// `text` is the measured text rectangle, `icon` the icon's size (empty for none); all lengths at
// 96 dots per inch. `scale` (the screen's dots per inch over 96) scales the result.
MsgDlgLayout ComputeMsgDlgLayout(QSize text, QSize icon, int buttonCount, double scale = 1.0);

}  // namespace tolvar

#endif  // TOLVAR_UI_MSG_DLG_LAYOUT_H_
