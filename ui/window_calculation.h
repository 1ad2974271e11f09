// The calculation command's interfaces as the window serves them: questions and notices through
// ShowMsgDlg, progress on the window's progress bars (passed on at most every few tens of
// milliseconds, so that a long pass repaints often without paying for every line), the wait
// cursor while the price rows are loaded, and the boxes' texts read when the command asks.
#ifndef TOLVAR_UI_WINDOW_CALCULATION_H_
#define TOLVAR_UI_WINDOW_CALCULATION_H_

#include <QString>
#include <chrono>
#include <functional>

#include "core/calculation.h"
#include "core/throttled_progress.h"
#include "core/wait_indicator.h"

class QLineEdit;
class QProgressBar;
class QWidget;

namespace tolvar {

// How often a pass repaints the window at most.
inline constexpr std::chrono::milliseconds kRepaintInterval{40};

class DialogMessages : public CalculationMessages {
 public:
  explicit DialogMessages(QWidget* parent) : parent_(parent) {}
  // "Uyarı" with OK (the default).
  void Warning(std::string_view text) override;
  // "Uyarı" with Yes and No, No the default; true only for Yes.
  bool AskYesNo(std::string_view text) override;

 private:
  QWidget* parent_;
};

// A progress bar as a pass's progress; every ProcessEvents lets the window handle its events.
class ProgressBarProgress : public PassProgress {
 public:
  explicit ProgressBarProgress(QProgressBar& bar) : bar_(bar) {}
  void SetMaximum(int maximum) override;
  void SetPosition(int position) override;
  void ProcessEvents() override;

 private:
  QProgressBar& bar_;
  int maximum_ = 100;
};

class WaitCursor : public WaitIndicator {
 public:
  void Begin() override;
  void End() override;

 private:
  int depth_ = 0;
};

// The boxes of the window as the command reads them. The list paths are given by the window
// (the box texts without double quotes, kept up to date on every change).
class WindowCalculationView : public CalculationView {
 public:
  WindowCalculationView(const QString& priceCutPath, const QString& kkiPath,
                        const QLineEdit& registry, const QLineEdit& warehouse,
                        QProgressBar& priceCutBar, QProgressBar& kkiBar);

  std::string PriceCutListText() const override;
  std::string KkiListText() const override;
  std::string RegistryNumber() const override;
  std::string WarehouseName() const override;
  PassProgress& PriceCutProgress() override { return priceCutThrottled_; }
  PassProgress& KkiProgress() override { return kkiThrottled_; }

 private:
  const QString& priceCutPath_;
  const QString& kkiPath_;
  const QLineEdit& registry_;
  const QLineEdit& warehouse_;
  ProgressBarProgress priceCutBar_;
  ProgressBarProgress kkiBar_;
  ThrottledProgress priceCutThrottled_;
  ThrottledProgress kkiThrottled_;
};

// A list path as the core takes it: UTF-8, never the ANSI code page (which on Windows cannot
// hold every name).
std::string Utf8PathText(const QString& path);

}  // namespace tolvar

#endif  // TOLVAR_UI_WINDOW_CALCULATION_H_
