// Font measurement for the report layout, in millimetres and independent of any screen: fonts
// are measured unhinted at a fixed resolution, so that a report breaks its lines the same way
// on every machine and every paint device. Needs a QGuiApplication.
#ifndef TOLVAR_OUTPUT_REPORT_REPORT_TEXT_METRICS_H_
#define TOLVAR_OUTPUT_REPORT_REPORT_TEXT_METRICS_H_

#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>

#include "output/report/prepared_report.h"

namespace tolvar {

// The QFont for a report font at `pointSize` points (the renderer scales it). Hinting is off
// so that widths scale linearly. A family that cannot draw every Turkish letter gives way to one
// that can (TurkishCapableFamily).
QFont ReportFont(const PageFont& font, double pointSize);

class ReportTextMetrics {
 public:
  explicit ReportTextMetrics(const PageFont& font);
  ~ReportTextMetrics();
  ReportTextMetrics(const ReportTextMetrics&) = delete;
  ReportTextMetrics& operator=(const ReportTextMetrics&) = delete;

  double Width(const QString& text) const;
  double Ascent() const { return ascent_; }
  double Height() const { return height_; }  // ascent plus descent

  // The lines of `text` within `width`: each '\n' starts a new line, a line longer than the
  // width breaks at its last blank that fits (the blanks at the break are dropped), and a word
  // wider than the width breaks between characters. At most `maxLines` lines are made; a text
  // that fits on one line is returned unchanged, blanks included. When text is left over, the
  // last line ends in "…", shortened so that it still fits: a cut never goes unmarked; `cut`
  // (when given) is then set.
  QStringList Wrap(const QString& text, double width, int maxLines, bool* cut = nullptr) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  double ascent_ = 0;
  double height_ = 0;
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_REPORT_REPORT_TEXT_METRICS_H_
