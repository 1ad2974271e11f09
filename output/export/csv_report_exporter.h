// The invoice report's data as CSV: the title block, the column captions, one line per printed
// row and the four totals. UTF-8 with a byte order mark, so that spreadsheet programs read the
// Turkish letters; lines end in CR LF; amounts with two decimals, no grouping and the decimal
// comma that Turkish spreadsheets read as a number in a ";"-separated file ("." when the
// separator is ","). A field is quoted when it holds the separator, a double quotation mark, a line break or
// blanks at its ends. A text that a spreadsheet would take for a formula (beginning with "=",
// "+", "-", "@", a tab or a carriage return) is written with a leading apostrophe, so that it
// shows as text.
#ifndef TOLVAR_OUTPUT_EXPORT_CSV_REPORT_EXPORTER_H_
#define TOLVAR_OUTPUT_EXPORT_CSV_REPORT_EXPORTER_H_

#include <QByteArray>
#include <QChar>

#include "output/export/report_exporter.h"

namespace tolvar {

struct CsvReportOptions {
  QChar separator = QLatin1Char(';');
};

class CsvReportExporter : public ReportExporter {
 public:
  CsvReportExporter() = default;
  explicit CsvReportExporter(const CsvReportOptions& options) : options_(options) {}

  void setOptions(const CsvReportOptions& options) { options_ = options; }
  const CsvReportOptions& options() const { return options_; }

  const ReportFormat& Format() const override;
  void Write(const PreparedReport& report, const std::filesystem::path& target,
             const WriteProgress& progress = {}) override;

  // The file's content as Write() stores it, byte order mark included.
  static QByteArray Render(const PreparedReport& report, const CsvReportOptions& options,
                           const WriteProgress& progress = {});

  // One text field, quoted and guarded as described above.
  static QString TextField(const QString& text, QChar separator);

 private:
  CsvReportOptions options_;
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_EXPORT_CSV_REPORT_EXPORTER_H_
