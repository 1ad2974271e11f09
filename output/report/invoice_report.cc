/*
 * Puts the invoice steps in one place for the three ways of supplying a template: raw bytes from
 * the program's store, a ReportTemplate already read, or a template file. In every overload the
 * table is sorted before the template is read and before the layout, and LayOutSorted carries out
 * the layout and then the final row move.
 */
#include "output/report/invoice_report.h"

#include "core/invoice_table_order.h"
#include "output/report/invoice_report_layout.h"
#include "output/report/report_template_reader.h"

namespace tolvar {
namespace {

// The layout reads the current row for the title values, so the move to the last row has to come
// after it; with an empty table the index passed is -1.
PreparedReport LayOutSorted(MemTable& invoiceTable, const ReportTemplate& reportTemplate,
                            const std::optional<std::string>& warehouseName, int vatRate) {
  PreparedReport report = LayOutInvoiceReport(reportTemplate, invoiceTable, warehouseName, vatRate);
  MoveToInvoiceRow(invoiceTable, invoiceTable.RecordCount() - 1);
  return report;
}

}  // namespace

PreparedReport PrepareInvoiceReport(MemTable& invoiceTable, const QByteArray& templateContent,
                                    const QString& source,
                                    const std::optional<std::string>& warehouseName, int vatRate) {
  // Sorting comes first because the layout gathers a group only from adjacent rows with equal
  // keys; in an unsorted table one key could open several groups.
  SortInvoiceTable(invoiceTable);
  return LayOutSorted(invoiceTable,
                      ReadReportTemplate(templateContent, source, invoiceTable.Fields()),
                      warehouseName, vatRate);
}

PreparedReport PrepareInvoiceReport(MemTable& invoiceTable, const ReportTemplate& reportTemplate,
                                    const std::optional<std::string>& warehouseName, int vatRate) {
  SortInvoiceTable(invoiceTable);
  return LayOutSorted(invoiceTable, reportTemplate, warehouseName, vatRate);
}

PreparedReport PrepareInvoiceReport(MemTable& invoiceTable,
                                    const std::filesystem::path& templatePath,
                                    const std::optional<std::string>& warehouseName, int vatRate) {
  SortInvoiceTable(invoiceTable);
  return LayOutSorted(invoiceTable, ReadReportTemplateFile(templatePath, invoiceTable.Fields()),
                      warehouseName, vatRate);
}

}  // namespace tolvar
