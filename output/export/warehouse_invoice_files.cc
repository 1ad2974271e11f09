/*
 * Writes one set of files per warehouse invoice: the invoice's rows are copied into a fresh table,
 * prepared as a report and written once per requested format, and its detail rows go into an XLS
 * list beside them.
 */
#include "output/export/warehouse_invoice_files.h"

#include "core/file_open.h"
#include "core/warehouse_invoices.h"
#include "output/export/report_exporter_factory.h"
#include "output/report/invoice_report.h"
#include "output/xls/detail_list_sheet.h"
#include "output/xls/xls_workbook_writer.h"

namespace tolvar {

std::filesystem::path WarehouseInvoiceFileName(const std::string& fileName,
                                               const std::string& suffix) {
  return PathFromCp1254("stok_zarari_faturasi - " + fileName + "." + suffix);
}

std::filesystem::path WarehouseDetailListFileName(const std::string& fileName) {
  return PathFromCp1254("stok_zarar_listesi - " + fileName + ".xls");
}

void WriteWarehouseInvoiceFiles(const LossTables& tables, const ReportTemplate& reportTemplate,
                                const std::filesystem::path& folder,
                                const std::vector<std::string>& formats, int vatRate,
                                const WriteProgress& progress) {
  // Writers are made first, so an unknown format throws before any file is written; if a later
  // write throws, the files of invoices already done stay.
  const std::vector<std::unique_ptr<ReportExporter>> exporters = MakeReportExporters(formats);
  const std::vector<WarehouseInvoice> invoices = WarehouseInvoices(tables.memDepoFatura);
  const std::vector<std::string> names = WarehouseFileNames(invoices);
  const std::vector<std::vector<int>> detailRows =
      WarehouseDetailRows(tables.memStokZarar, invoices);
  const int total = static_cast<int>(invoices.size());
  // Progress counts invoices, starting with (0, total) before the first.
  if (progress) progress(0, total);
  for (std::size_t i = 0; i < invoices.size(); ++i) {
    // A new table per invoice, with memRapor's name and fields, so no rows carry over from the
    // previous invoice.
    MemTable invoiceTable(tables.memRapor.Name(), tables.memRapor.Fields());
    invoiceTable.Open();
    FillWarehouseInvoiceTable(tables.memRapor, tables.memDepoFatura, invoices[i], invoiceTable);
    const PreparedReport report =
        PrepareInvoiceReport(invoiceTable, reportTemplate, std::nullopt, vatRate);
    for (std::size_t f = 0; f < formats.size(); ++f) {
      // exporters[f] belongs to formats[f] because MakeReportExporters keeps the order; the file
      // name is the invoice's name plus that suffix.
      exporters[f]->Write(report, folder / WarehouseInvoiceFileName(names[i], formats[f]));
    }
    XlsWorkbookWriter().Write(
        DetailListSheet(tables.memStokZarar, detailRows[i]),
        folder / WarehouseDetailListFileName(names[i]));
    if (progress) progress(static_cast<int>(i) + 1, total);
  }
}

}  // namespace tolvar
