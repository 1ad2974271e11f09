// The invoice report as plain text for dot-matrix printers: every page's texts are placed on a
// character grid, without frames. At scale 1 a character cell is 1/17 inch wide (condensed
// print, about the width of a character of the report's 10 pt font) and 1/6 inch high, so a
// 200 mm band is 134 columns. A text is aligned within the columns of its box and wrapped at
// word boundaries; a box one line high shows its first line only, a taller box shows all of its
// text, going on below its box into blank cells when it needs more lines than the box holds.
// UTF-8 without a byte order mark, lines end in CR LF.
#ifndef TOLVAR_OUTPUT_EXPORT_TEXT_REPORT_EXPORTER_H_
#define TOLVAR_OUTPUT_EXPORT_TEXT_REPORT_EXPORTER_H_

#include <QByteArray>

#include "output/export/report_exporter.h"

namespace tolvar {

struct TextReportOptions {
  double scaleX = 1.0;        // more than 1 gives more columns per millimetre
  double scaleY = 1.0;        // more than 1 gives more lines per millimetre
  bool pageBreaks = true;     // a form feed between pages
  bool emptyLines = false;    // keep the grid's empty lines
  bool leadingSpaces = false; // keep the page's left margin as blanks
};

class TextReportExporter : public ReportExporter {
 public:
  TextReportExporter() = default;
  explicit TextReportExporter(const TextReportOptions& options) : options_(options) {}

  void setOptions(const TextReportOptions& options) { options_ = options; }
  const TextReportOptions& options() const { return options_; }

  const ReportFormat& Format() const override;
  void Write(const PreparedReport& report, const std::filesystem::path& target,
             const WriteProgress& progress = {}) override;

  // The text as Write() stores it, before encoding.
  static QString Render(const PreparedReport& report, const TextReportOptions& options,
                        const WriteProgress& progress = {});

 private:
  TextReportOptions options_;
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_EXPORT_TEXT_REPORT_EXPORTER_H_
