// The layout engine: prepares the invoice report's pages from a template and the invoice table
// (memRapor), without any paint device.
//
//  - The title prints once at the top of the first page, with the values of the table's
//    current row (empty values when the table has no current row).
//  - The page header prints at the top of every page.
//  - The rows print in table order, numbered 1, 2, 3 across pages ([No]); a row that does not
//    fit starts a new page. With a keep-together group header, a group of rows with equal
//    group values that does not fit the rest of the page starts a new one (unless it would not
//    fit an empty page either).
//  - The summary prints once after the last row and is never split: when it does not fit, it
//    starts a new page, which begins with the page header.
//  - Sums run over the rows printed so far; values with decimals print with their text's
//    format, "." as decimal separator whatever the locale.
//  - Texts break at word boundaries within their box; only the lines whose baseline lies in
//    the box show, the last one ending in "…" when text is left over. Boxes never grow.
//  - An invoice of more than one page carries "Sayfa N / M" in the bottom margin of every page
//    (page_numbers.h).
// The table is only read: its order and current row stay as they are.
#ifndef TOLVAR_OUTPUT_REPORT_INVOICE_REPORT_LAYOUT_H_
#define TOLVAR_OUTPUT_REPORT_INVOICE_REPORT_LAYOUT_H_

#include <optional>
#include <string>

#include "core/mem_table.h"
#include "output/report/prepared_report.h"
#include "output/report/report_template.h"

namespace tolvar {

// Throws tolvar::Error when a field of the template is not in the table. `warehouseName`
// (Windows-1254), when given, is the DepoAdi that the title and the page headers print,
// whatever the rows hold. `vatRate` is the whole percent that [KDVOrani] prints (the label
// "KDV %8" of the summary) and that the report carries for writers that label the VAT.
PreparedReport LayOutInvoiceReport(const ReportTemplate& reportTemplate,
                                    const MemTable& invoiceTable,
                                    const std::optional<std::string>& warehouseName = {},
                                    int vatRate = 8);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_REPORT_INVOICE_REPORT_LAYOUT_H_
