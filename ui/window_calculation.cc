/*
 * Serves the calculation core's interfaces from the window. Messages are converted from
 * Windows-1254 text into ShowMsgDlg boxes, passes drive the progress bars, nested requests share
 * one wait cursor, and the command reads the path and text boxes. WindowCalculationView wraps each
 * bar's ProgressBarProgress in a ThrottledProgress and hands the core only the throttled ones.
 */
#include "ui/window_calculation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>

#include "output/unicode_text.h"
#include "ui/msg_dlg.h"

namespace tolvar {

void DialogMessages::Warning(std::string_view text) {
  ShowMsgDlg(FromCp1254(text), {ActiveButton::kOk}, MsgDlgType::kWarning, ActiveButton::kOk,
             nullptr, parent_);
}

bool DialogMessages::AskYesNo(std::string_view text) {
  // No is the default button, so only an explicit Yes returns true.
  return ShowMsgDlg(FromCp1254(text), {ActiveButton::kYes, ActiveButton::kNo},
                    MsgDlgType::kWarning, ActiveButton::kNo, nullptr, parent_) == kMrYes;
}

void ProgressBarProgress::SetMaximum(int maximum) {
  maximum_ = maximum;
  // A list of the header alone has nothing to count: its bar runs 0..1 and ends full.
  bar_.setRange(0, maximum > 0 ? maximum : 1);
}

void ProgressBarProgress::SetPosition(int position) {
  // With a positive maximum the position passes through as it is, so 100 of 250 shows 100. With a
  // maximum of 0, position 0 satisfies 0 >= 0 and sets the bar to 1, which is full. Before
  // SetMaximum is called, maximum_ is 100.
  bar_.setValue(maximum_ > 0 ? position : (position >= maximum_ ? 1 : 0));
}

void ProgressBarProgress::ProcessEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitCursor::Begin() {
  // depth_ counts nested Begin and End calls: only the outermost pair sets and restores the
  // override cursor, and an End without a Begin does nothing.
  if (depth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void WaitCursor::End() {
  if (depth_ > 0 && --depth_ == 0) QApplication::restoreOverrideCursor();
}

// toStdString encodes as UTF-8.
std::string Utf8PathText(const QString& path) { return path.toStdString(); }

// The bars are declared before their throttled wrappers, so they are already constructed when the
// wrappers are given them.
WindowCalculationView::WindowCalculationView(const QString& priceCutPath, const QString& kkiPath,
                                             const QLineEdit& registry,
                                             const QLineEdit& warehouse,
                                             QProgressBar& priceCutBar, QProgressBar& kkiBar)
    : priceCutPath_(priceCutPath),
      kkiPath_(kkiPath),
      registry_(registry),
      warehouse_(warehouse),
      priceCutBar_(priceCutBar),
      kkiBar_(kkiBar),
      priceCutThrottled_(priceCutBar_, kRepaintInterval),
      kkiThrottled_(kkiBar_, kRepaintInterval) {}

std::string WindowCalculationView::PriceCutListText() const {
  return Utf8PathText(priceCutPath_);
}

std::string WindowCalculationView::KkiListText() const { return Utf8PathText(kkiPath_); }

// The registry number and warehouse name reach the core in Windows-1254, unlike the list paths,
// which go as UTF-8.
std::string WindowCalculationView::RegistryNumber() const { return ToCp1254(registry_.text()); }

std::string WindowCalculationView::WarehouseName() const { return ToCp1254(warehouse_.text()); }

}  // namespace tolvar
