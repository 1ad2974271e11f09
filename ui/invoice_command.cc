#include "ui/invoice_command.h"

#include <QDir>

#include <system_error>

#include "output/invoice_report_layout.h"
#include "core/invoice_table_order.h"
#include "output/qt_path.h"
#include "output/report_template_reader.h"

namespace tolvar {

InvoiceCommand::InvoiceCommand(MemTable& invoiceTable, std::filesystem::path templatePath,
                               InvoiceReportView& view)
    : invoiceTable_(invoiceTable), templatePath_(std::move(templatePath)), view_(view) {}

QString InvoiceCommand::MissingTemplateMessage(const std::filesystem::path& templatePath) {
  return QStringLiteral("HATA!!!") + QDir::toNativeSeparators(PathToQString(templatePath)) +
         QStringLiteral(" Rapor Dosyası bulunamadı!");
}

void InvoiceCommand::ShowInvoiceReport() {
  SortInvoiceTable(invoiceTable_);
  std::error_code error;
  if (!std::filesystem::exists(templatePath_, error)) {
    view_.ShowPlainMessage(MissingTemplateMessage(templatePath_));
    return;
  }
  const ReportTemplate reportTemplate =
      ReadReportTemplateFile(templatePath_, invoiceTable_.Fields());
  const PreparedReport report = PrepareInvoiceReport(reportTemplate, invoiceTable_);
  // A report run leaves the table on its last row; the next title reads from there.
  MoveToInvoiceRow(invoiceTable_, invoiceTable_.RecordCount() - 1);
  view_.ShowPreview(report);
}

}  // namespace tolvar
