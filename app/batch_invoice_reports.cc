/*
 * Writes the invoice report into an output folder in every requested format, plus per-warehouse
 * files when the warehouse table lists more than one. The template is copied out of the store and
 * parsed once against the report table's fields, and the report is prepared once. Each format's
 * exporter then writes that same prepared report.
 */
#include "app/batch_invoice_reports.h"

#include <sstream>

#include "core/file_error.h"
#include "core/warehouse_invoices.h"
#include "output/export/report_exporter_factory.h"
#include "output/export/warehouse_invoice_files.h"
#include "output/report/invoice_report.h"
#include "output/report/report_template_reader.h"
#include "store/embedded_store.h"

namespace tolvar {

std::filesystem::path InvoiceReportFileName(const std::string& format) {
  return "stok_zarari_faturasi." + format;
}

void WriteInvoiceReports(LossTables& tables, const Storage& store,
                         const std::string& typedWarehouse, int vatRate,
                         const std::filesystem::path& folder,
                         const std::vector<std::string>& formats) {
  std::ostringstream content;
  store.SaveToStream(store.ItemAt(kReportTemplateItem), content);
  const std::string octets = content.str();
  const ReportTemplate reportTemplate =
      ReadReportTemplate(QByteArray(octets.data(), static_cast<qsizetype>(octets.size())),
                         QStringLiteral("frZararListesi.fr3"), tables.memRapor.Fields());
  const std::vector<WarehouseInvoice> warehouses = WarehouseInvoices(tables.memDepoFatura);
  const PreparedReport report = PrepareInvoiceReport(
      tables.memRapor, reportTemplate, SummaryWarehouseName(typedWarehouse, warehouses), vatRate);
  const std::vector<std::unique_ptr<ReportExporter>> exporters = MakeReportExporters(formats);
  // exporters[f] is paired with formats[f] by index, so this loop relies on one exporter per
  // format, in the same order.
  for (std::size_t f = 0; f < formats.size(); ++f) {
    exporters[f]->Write(report, folder / InvoiceReportFileName(formats[f]));
  }
  // With one warehouse or none, the main report is all that is written. The sub-folder is created,
  // whether or not it exists, only when several warehouses are listed; a failure to create it
  // throws FileError naming the sub-folder.
  if (warehouses.size() > 1) {
    const std::filesystem::path depots = folder / kWarehouseFolderName;
    std::error_code code;
    std::filesystem::create_directories(depots, code);
    if (code) throw FileError(FileAction::kCreate, depots, code);
    WriteWarehouseInvoiceFiles(tables, reportTemplate, depots, formats, vatRate);
  }
}

}  // namespace tolvar
