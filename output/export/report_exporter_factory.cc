/*
 * Maps format suffixes to writers with default settings, one at a time or as a list for a batch
 * run.
 */
#include "output/export/report_exporter_factory.h"

#include "core/cp1254.h"
#include "core/error.h"

#include "output/export/csv_report_exporter.h"
#include "output/export/html_report_exporter.h"
#include "output/export/pdf_report_exporter.h"
#include "output/export/text_report_exporter.h"
#include "output/export/xlsx_report_exporter.h"

namespace tolvar {

std::unique_ptr<ReportExporter> MakeReportExporter(std::string_view suffix) {
  // Exact, case-sensitive matches: "PDF" or ".pdf" gives nullptr.
  if (suffix == "pdf") return std::make_unique<PdfReportExporter>();
  if (suffix == "html") return std::make_unique<HtmlReportExporter>();
  if (suffix == "csv") return std::make_unique<CsvReportExporter>();
  if (suffix == "txt") return std::make_unique<TextReportExporter>();
  if (suffix == "xlsx") return std::make_unique<XlsxReportExporter>();
  return nullptr;
}

std::vector<std::unique_ptr<ReportExporter>> MakeReportExporters(
    const std::vector<std::string>& suffixes) {
  std::vector<std::unique_ptr<ReportExporter>> exporters;
  for (const std::string& suffix : suffixes) {
    // Every writer is made before any is used, so a list with an unknown suffix fails before a
    // file is written; the writers already made are released with the vector. A repeated suffix
    // yields two writers.
    exporters.push_back(MakeReportExporter(suffix));
    if (!exporters.back()) {
      throw Error(ErrorKind::kInvalidArgument, Utf8ToCp1254("Bilinmeyen biçim: " + suffix));
    }
  }
  return exporters;
}

}  // namespace tolvar
