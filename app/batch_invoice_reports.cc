#include "app/batch_invoice_reports.h"

#include <sstream>

#include "core/cp1254.h"
#include "core/error.h"
#include "output/invoice_report_layout.h"
#include "core/invoice_table_order.h"
#include "output/report_exporter_factory.h"
#include "output/report_template_reader.h"
#include "output/unicode_text.h"
#include "store/embedded_store.h"

namespace tolvar {

std::filesystem::path InvoiceReportFileName(const std::string& format) {
  return "stok_zarari_faturasi." + format;
}

void WriteInvoiceReports(MemTable& invoiceTable, const Storage& store,
                         const std::filesystem::path& folder,
                         const std::vector<std::string>& formats) {
  std::ostringstream content;
  store.SaveToStream(store.ItemAt(kReportTemplateItem), content);
  const std::string octets = content.str();
  const ReportTemplate reportTemplate =
      ReadReportTemplate(QByteArray(octets.data(), static_cast<qsizetype>(octets.size())),
                         QStringLiteral("frZararListesi.fr3"), invoiceTable.Fields());
  SortInvoiceTable(invoiceTable);
  const PreparedReport report = PrepareInvoiceReport(reportTemplate, invoiceTable);
  for (const std::string& format : formats) {
    const std::unique_ptr<ReportExporter> exporter =
        MakeReportExporter(QString::fromStdString(format));
    if (!exporter) {
      throw Error(ErrorKind::kInvalidArgument, Utf8ToCp1254("Bilinmeyen biçim: " + format));
    }
    if (!exporter->write(report, folder / InvoiceReportFileName(format))) {
      throw Error(ToCp1254(exporter->errorString()));
    }
  }
}

}  // namespace tolvar
