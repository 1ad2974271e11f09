#include "app/batch_invoice_reports.h"

#include <sstream>

#include "core/cp1254.h"
#include "core/error.h"
#include "output/export/report_exporter_factory.h"
#include "output/report/invoice_report.h"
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
  const PreparedReport report = PrepareInvoiceReport(
      invoiceTable, QByteArray(octets.data(), static_cast<qsizetype>(octets.size())),
      QStringLiteral("frZararListesi.fr3"));
  for (const std::string& format : formats) {
    const std::unique_ptr<ReportExporter> exporter = MakeReportExporter(format);
    if (!exporter) {
      throw Error(ErrorKind::kInvalidArgument, Utf8ToCp1254("Bilinmeyen biçim: " + format));
    }
    exporter->Write(report, folder / InvoiceReportFileName(format));
  }
}

}  // namespace tolvar
