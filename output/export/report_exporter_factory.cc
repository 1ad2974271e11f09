#include "output/export/report_exporter_factory.h"

#include "output/export/csv_report_exporter.h"
#include "output/export/html_report_exporter.h"
#include "output/export/pdf_report_exporter.h"
#include "output/export/text_report_exporter.h"
#include "output/export/xlsx_report_exporter.h"

namespace tolvar {

std::unique_ptr<ReportExporter> MakeReportExporter(std::string_view suffix) {
  if (suffix == "pdf") return std::make_unique<PdfReportExporter>();
  if (suffix == "html") return std::make_unique<HtmlReportExporter>();
  if (suffix == "csv") return std::make_unique<CsvReportExporter>();
  if (suffix == "txt") return std::make_unique<TextReportExporter>();
  if (suffix == "xlsx") return std::make_unique<XlsxReportExporter>();
  return nullptr;
}

}  // namespace tolvar
