// The invoice report as one HTML page: every report page a fixed-size block (the page's width in
// millimetres, not centred, no background) with its texts and lines at their own positions.
// UTF-8 with a declared charset; every text is escaped; blanks and empty lines are kept.
#ifndef TOLVAR_OUTPUT_HTML_REPORT_EXPORTER_H_
#define TOLVAR_OUTPUT_HTML_REPORT_EXPORTER_H_

#include <QByteArray>

#include "output/report_exporter.h"

namespace tolvar {

class HtmlReportExporter : public ReportExporter {
 public:
  QString formatName() const override;
  QString fileSuffix() const override;
  bool write(const PreparedReport& report, const std::filesystem::path& target,
             const Progress& progress = {}) override;
  QString errorString() const override { return error_; }

  // The document as write() stores it.
  static QByteArray Render(const PreparedReport& report, const Progress& progress = {});

 private:
  QString error_;
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_HTML_REPORT_EXPORTER_H_
