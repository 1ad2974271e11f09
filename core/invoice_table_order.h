// The invoice table's print order: by firm name in Turkish alphabetical order, whatever the
// process locale (core/turkish_collation.h).
#ifndef TOLVAR_CORE_INVOICE_TABLE_ORDER_H_
#define TOLVAR_CORE_INVOICE_TABLE_ORDER_H_

#include "core/mem_table.h"

namespace tolvar {

// Sorts the invoice table (memRapor) by FirmaAdi, ascending, in Turkish order with letter case
// significant (alfa, Alfa, Beta); equal names keep their order. The current row stays the same
// row at its new place.
void SortInvoiceTable(MemTable& invoiceTable);

// Makes `row` the current row of the invoice table. The table finds rows only by their text;
// the invoice table holds one row per firm name (AccumulateInvoice), so the firm name finds it.
void MoveToInvoiceRow(MemTable& invoiceTable, int row);

}  // namespace tolvar

#endif  // TOLVAR_CORE_INVOICE_TABLE_ORDER_H_
