// The invoice report as an Excel workbook (.xlsx) written directly, no spreadsheet program
// needed. One sheet: the title block, the column captions, one line per printed row with the
// number, count and amount as numbers (amounts shown with two decimals), the four totals as
// numbers, and the legal note. A page break and the captions again wherever the report starts
// a new page, so the printed sheet breaks where the report does.
#ifndef TOLVAR_OUTPUT_EXPORT_XLSX_REPORT_EXPORTER_H_
#define TOLVAR_OUTPUT_EXPORT_XLSX_REPORT_EXPORTER_H_

#include "output/export/report_exporter.h"

namespace tolvar {

class XlsxReportExporter : public ReportExporter {
 public:
  const ReportFormat& Format() const override;
  void Write(const PreparedReport& report, const std::filesystem::path& target,
             const WriteProgress& progress = {}) override;
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_EXPORT_XLSX_REPORT_EXPORTER_H_
