/*
 * Computes every rectangle of the message dialog from the measured text, the icon size and the
 * button count, first in 96-dots-per-inch pixels and then scaled once at the end. For text 200 x
 * 30, a 32 x 32 icon and two buttons at scale 1, the client is 262 x 85, the label sits at (52,
 * 11), the icon at (10, 10) and the buttons at left 52 and 135, top 52.
 */
#include "ui/msg_dlg_layout.h"

#include <algorithm>
#include <cmath>

namespace tolvar {
namespace {

// Rounds to the nearest pixel, halves away from zero.
int Scaled(int length, double scale) {
  return static_cast<int>(std::lround(length * scale));
}

// Each of the four values is rounded on its own, so a scaled right edge can differ by a pixel from
// the scaled original edge.
QRect Scaled(const QRect& r, double scale) {
  return QRect(Scaled(r.left(), scale), Scaled(r.top(), scale), Scaled(r.width(), scale),
               Scaled(r.height(), scale));
}

}  // namespace

MsgDlgLayout ComputeMsgDlgLayout(QSize text, QSize icon, int buttonCount, double scale) {
  const int tw = text.width();
  const int th = text.height();
  const bool hasIcon = !icon.isEmpty();
  const int iw = hasIcon ? icon.width() : 0;
  const int ih = hasIcon ? icon.height() : 0;
  const int n = buttonCount;

  int blockWidth = tw + 2 * kMsgDlgMargin;
  int blockHeight = th + kMsgDlgMargin;
  if (hasIcon) {
    blockWidth += iw + kMsgDlgMargin;
    // With an icon the block is as high as the taller of text and icon, plus the margin.
    blockHeight = std::max(th + kMsgDlgMargin, ih + kMsgDlgMargin);
  }
  const int buttonsWidth =
      n > 0 ? kMsgDlgButtonWidth * n + kMsgDlgButtonSpacing * (n - 1) : 0;
  // For two buttons: 75 * 2 + 8 = 158, and the row needs 188.
  const int rowWidth = buttonsWidth + 30;

  MsgDlgLayout layout;
  const int clientWidth = std::max({150, blockWidth, rowWidth});
  const int clientHeight = std::max(55, blockHeight + 43);
  layout.client = QSize(clientWidth, clientHeight);

  int labelTop = kMsgDlgMargin;
  int iconTop = kMsgDlgMargin;
  int lowerEdge = kMsgDlgMargin + th;
  // The shorter item is moved down to share the taller one's centre; the taller one stays at the
  // top margin and sets the lower edge.
  if (hasIcon && ih > th) {
    labelTop = kMsgDlgMargin + ih / 2 - th / 2;
    lowerEdge = kMsgDlgMargin + ih;
  } else if (hasIcon) {
    iconTop = kMsgDlgMargin + th / 2 - ih / 2;
  }
  const int labelLeft = hasIcon ? iw + 2 * kMsgDlgMargin : kMsgDlgMargin;
  layout.label = QRect(labelLeft, labelTop, tw, th);
  if (hasIcon) layout.icon = QRect(kMsgDlgMargin, iconTop, iw, ih);

  const int buttonTop = lowerEdge + kMsgDlgMargin;
  // Centres the row; with a client of 262 and a row of 158 the first button starts at 131 - 79 =
  // 52.
  int left = clientWidth / 2 - buttonsWidth / 2;
  for (int i = 0; i < n; ++i) {
    layout.buttons.emplace_back(left, buttonTop, kMsgDlgButtonWidth, kMsgDlgButtonHeight);
    left += kMsgDlgButtonWidth + kMsgDlgButtonSpacing;
  }

  if (scale != 1.0) {
    layout.client = QSize(Scaled(clientWidth, scale), Scaled(clientHeight, scale));
    layout.label = Scaled(layout.label, scale);
    if (hasIcon) layout.icon = Scaled(layout.icon, scale);
    for (QRect& button : layout.buttons) button = Scaled(button, scale);
  }
  return layout;
}

}  // namespace tolvar
