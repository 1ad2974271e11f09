// The invoice report as one HTML page: every report page a fixed-size block (the page's width in
// millimetres, not centred, no background) with its texts and lines at their own positions.
// UTF-8 with a declared charset; every text is escaped; blanks and empty lines are kept.
#ifndef TOLVAR_OUTPUT_EXPORT_HTML_REPORT_EXPORTER_H_
#define TOLVAR_OUTPUT_EXPORT_HTML_REPORT_EXPORTER_H_

#include <QByteArray>

#include "output/export/report_exporter.h"

namespace tolvar {

class HtmlReportExporter : public ReportExporter {
 public:
  const ReportFormat& Format() const override;
  void Write(const PreparedReport& report, const std::filesystem::path& target,
             const WriteProgress& progress = {}) override;

  // The document as Write() stores it.
  static QByteArray Render(const PreparedReport& report, const WriteProgress& progress = {});
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_EXPORT_HTML_REPORT_EXPORTER_H_
