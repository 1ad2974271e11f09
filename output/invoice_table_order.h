// The invoice table's print order: by firm name, as the user's locale sorts names.
#ifndef TOLVAR_OUTPUT_INVOICE_TABLE_ORDER_H_
#define TOLVAR_OUTPUT_INVOICE_TABLE_ORDER_H_

#include <QLocale>

#include "core/mem_table.h"

namespace tolvar {

// Sorts the invoice table (memRapor) by FirmaAdi, ascending, with the collation of `locale`
// and letter case significant (Turkish: alfa, Alfa, Beta); equal names keep their order. The
// current row stays the same row at its new place.
void SortInvoiceTable(MemTable& invoiceTable, const QLocale& locale = QLocale());

// Makes `row` the current row of the invoice table. The table finds rows only by their text;
// the invoice table holds one row per firm name (AccumulateInvoice), so the firm name finds it.
void MoveToInvoiceRow(MemTable& invoiceTable, int row);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_INVOICE_TABLE_ORDER_H_
