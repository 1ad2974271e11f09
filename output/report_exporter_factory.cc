/*
 * Maps each report suffix to a new writer with its default settings. The suffix list and the chain
 * of comparisons must name the same five formats, so a new format has to be added to both.
 */
#include "output/report_exporter_factory.h"

#include "output/csv_report_exporter.h"
#include "output/html_report_exporter.h"
#include "output/pdf_report_exporter.h"
#include "output/text_report_exporter.h"
#include "output/xlsx_report_exporter.h"

namespace tolvar {

QStringList ReportFormatSuffixes() {
  return {QStringLiteral("pdf"), QStringLiteral("html"), QStringLiteral("csv"),
          QStringLiteral("txt"), QStringLiteral("xlsx")};
}

std::unique_ptr<ReportExporter> MakeReportExporter(const QString& suffix) {
  if (suffix == QLatin1String("pdf")) return std::make_unique<PdfReportExporter>();
  if (suffix == QLatin1String("html")) return std::make_unique<HtmlReportExporter>();
  if (suffix == QLatin1String("csv")) return std::make_unique<CsvReportExporter>();
  if (suffix == QLatin1String("txt")) return std::make_unique<TextReportExporter>();
  if (suffix == QLatin1String("xlsx")) return std::make_unique<XlsxReportExporter>();
  // Matching is exact and case-sensitive: "PDF" or ".pdf" gives nullptr, whereas AttachmentType
  // lowers the case first.
  return nullptr;
}

}  // namespace tolvar
