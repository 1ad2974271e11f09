// The PDF writer of the invoice report: vector pages with embedded fonts, so that the text is
// searchable and selectable, on paper of the report's own size.
#ifndef TOLVAR_OUTPUT_EXPORT_PDF_REPORT_EXPORTER_H_
#define TOLVAR_OUTPUT_EXPORT_PDF_REPORT_EXPORTER_H_

#include "output/export/report_exporter.h"

namespace tolvar {

struct PdfExportOptions {
  bool background = false;  // white page background behind the text
  bool outline = false;     // not offered: the report has no sections to outline
};

class PdfReportExporter : public ReportExporter {
 public:
  explicit PdfReportExporter(PdfExportOptions options = {}) : options_(options) {}

  const PdfExportOptions& options() const { return options_; }
  void setOptions(const PdfExportOptions& options) { options_ = options; }

  const ReportFormat& Format() const override;
  // The document's title names the report, its creator this program; the author and subject
  // go into the document's XMP metadata.
  void Write(const PreparedReport& report, const std::filesystem::path& target,
             const WriteProgress& progress = {}) override;

 private:
  PdfExportOptions options_;
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_EXPORT_PDF_REPORT_EXPORTER_H_
