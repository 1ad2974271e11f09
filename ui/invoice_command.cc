/*
 * Prepares the invoice report and shows it through an InvoiceReportView. A missing template gets a
 * plain message instead. With several warehouses the view first asks for a choice. Choice 0
 * prepares the summary from the whole invoice table. Any other choice fills a fresh copy of that
 * table with the chosen warehouse's rows and prepares that copy.
 */
#include "ui/invoice_command.h"

#include <QDir>
#include <system_error>
#include <vector>

#include "core/invoice_table_order.h"
#include "core/warehouse_invoices.h"
#include "output/qt_path.h"
#include "output/report/invoice_report.h"
#include "output/unicode_text.h"

namespace tolvar {

InvoiceCommand::InvoiceCommand(LossTables& tables, std::string typedWarehouse,
                               std::filesystem::path templatePath, InvoiceReportView& view)
    : tables_(tables),
      typedWarehouse_(std::move(typedWarehouse)),
      templatePath_(std::move(templatePath)),
      view_(view) {}

QString InvoiceCommand::MissingTemplateMessage(const std::filesystem::path& templatePath) {
  // The path is shown with the platform's separators and placed straight after "HATA!!!", with no
  // space between them.
  return QStringLiteral("HATA!!!") + QDir::toNativeSeparators(PathToQString(templatePath)) +
         QStringLiteral(" Rapor Dosyası bulunamadı!");
}

QStringList InvoiceCommand::WarehouseChoices(const std::vector<WarehouseInvoice>& invoices) {
  // Index 0 is always the summary, so choice i stands for invoices[i - 1].
  QStringList choices{QStringLiteral("Tüm depolar (özet)")};
  for (const WarehouseInvoice& invoice : invoices) {
    choices << FromCp1254(WarehouseDisplayName(invoice.name));
  }
  return choices;
}

void InvoiceCommand::ShowInvoiceReport() {
  std::error_code error;
  // The error_code overload does not throw, so a path whose existence cannot be checked counts as
  // missing.
  if (!std::filesystem::exists(templatePath_, error)) {
    // The table is sorted all the same, as the grid then shows it.
    SortInvoiceTable(tables_.memRapor);
    view_.ShowPlainMessage(MissingTemplateMessage(templatePath_));
    return;
  }
  const std::vector<WarehouseInvoice> invoices = WarehouseInvoices(tables_.memDepoFatura);
  int chosen = 0;  // the summary
  // With zero or one warehouse nothing is asked, and the summary is prepared.
  if (invoices.size() > 1) {
    const std::optional<int> choice =
        view_.ChooseWarehouse(WarehouseChoices(invoices));
    // Both a cancel and an index outside 0 to the number of warehouses end the command without a
    // preview.
    if (!choice || *choice < 0 || *choice > static_cast<int>(invoices.size())) return;
    chosen = *choice;
  }
  if (chosen == 0) {
    view_.ShowPreview(PrepareInvoiceReport(tables_.memRapor, templatePath_,
                                           SummaryWarehouseName(typedWarehouse_, invoices), vatRate_));
    return;
  }
  const WarehouseInvoice& invoice = invoices[static_cast<std::size_t>(chosen - 1)];
  // The copy has the invoice table's name and fields but starts empty. It is opened before it is
  // filled, so tables_.memRapor itself is left unchanged.
  MemTable table(tables_.memRapor.Name(), tables_.memRapor.Fields());
  table.Open();
  FillWarehouseInvoiceTable(tables_.memRapor, tables_.memDepoFatura, invoice, table);
  view_.ShowPreview(PrepareInvoiceReport(table, templatePath_, WarehouseDisplayName(invoice.name),
                                         vatRate_));
}

}  // namespace tolvar
