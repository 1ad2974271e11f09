// The invoice report of the invoice table (memRapor), made the one way the window's invoice
// command and the headless command both make it:
//  1. the table is sorted by firm name in Turkish order (the current row stays the same row);
//  2. the template is read and checked against the table's fields;
//  3. the pages are laid out (invoice_report_layout.h), the title from the current row;
//  4. the last row is left current, as after a report run over the table.
// `warehouseName` (Windows-1254), when given, is the warehouse the title names (the summary
// invoice's, core/warehouse_invoices.h), whatever the rows hold; `vatRate` the data set's VAT
// rate in whole percent, which the VAT's label shows.
// Throws ReportTemplateError for a template that cannot be read, tolvar::Error for a field of
// the template that the table lacks.
#ifndef TOLVAR_OUTPUT_REPORT_INVOICE_REPORT_H_
#define TOLVAR_OUTPUT_REPORT_INVOICE_REPORT_H_

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <optional>
#include <string>

#include "core/mem_table.h"
#include "output/report/prepared_report.h"
#include "output/report/report_template.h"

namespace tolvar {

// The template's content as it is kept (in the program's store); `source` names it in
// messages.
PreparedReport PrepareInvoiceReport(MemTable& invoiceTable, const QByteArray& templateContent,
                                    const QString& source,
                                    const std::optional<std::string>& warehouseName = {},
                                    int vatRate = 8);

// A template read before, for several invoices.
PreparedReport PrepareInvoiceReport(MemTable& invoiceTable, const ReportTemplate& reportTemplate,
                                    const std::optional<std::string>& warehouseName = {},
                                    int vatRate = 8);

// The template from its file in the working folder.
PreparedReport PrepareInvoiceReport(MemTable& invoiceTable,
                                    const std::filesystem::path& templatePath,
                                    const std::optional<std::string>& warehouseName = {},
                                    int vatRate = 8);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_REPORT_INVOICE_REPORT_H_
