#include "ui/invoice_command.h"

#include <QDir>

#include <system_error>

#include "core/invoice_table_order.h"
#include "output/qt_path.h"
#include "output/report/invoice_report.h"

namespace tolvar {

InvoiceCommand::InvoiceCommand(MemTable& invoiceTable, std::filesystem::path templatePath,
                               InvoiceReportView& view)
    : invoiceTable_(invoiceTable), templatePath_(std::move(templatePath)), view_(view) {}

QString InvoiceCommand::MissingTemplateMessage(const std::filesystem::path& templatePath) {
  return QStringLiteral("HATA!!!") + QDir::toNativeSeparators(PathToQString(templatePath)) +
         QStringLiteral(" Rapor Dosyası bulunamadı!");
}

void InvoiceCommand::ShowInvoiceReport() {
  std::error_code error;
  if (!std::filesystem::exists(templatePath_, error)) {
    // The table is sorted all the same, as the grid then shows it.
    SortInvoiceTable(invoiceTable_);
    view_.ShowPlainMessage(MissingTemplateMessage(templatePath_));
    return;
  }
  view_.ShowPreview(PrepareInvoiceReport(invoiceTable_, templatePath_, {}, vatRate_));
}

}  // namespace tolvar
