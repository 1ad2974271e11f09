// The invoices per warehouse, read from the warehouse invoice table (memDepoFatura): one per
// warehouse that the lists name, in Turkish order of the names with the lines that name none
// last, each with its firms' rows in Turkish order of the firm names.
#ifndef TOLVAR_CORE_WAREHOUSE_INVOICES_H_
#define TOLVAR_CORE_WAREHOUSE_INVOICES_H_

#include <string>
#include <string_view>
#include <vector>

#include "core/mem_table.h"

namespace tolvar {

struct WarehouseInvoice {
  std::string name;       // DepoAdi as the table stores it (Windows-1254); "" for no name
  std::vector<int> rows;  // the warehouse's rows of the table, in firm order
};

std::vector<WarehouseInvoice> WarehouseInvoices(const MemTable& warehouseTable);

// Fills `out`, an empty open table with the invoice table's fields, with one warehouse's
// invoice: its firms' counts and amounts in firm order, the registry number, GLN and pharmacy
// name of the invoice table, and DepoAdi the warehouse's display name. The invoice report is
// then prepared from it as from the invoice table.
void FillWarehouseInvoiceTable(const MemTable& invoiceTable, const MemTable& warehouseTable,
                               const WarehouseInvoice& invoice, MemTable& out);

// For each of `invoices`, in their order, the rows of the detail table whose list line names
// its warehouse, in table order: found in one pass over the table.
std::vector<std::vector<int>> WarehouseDetailRows(const MemTable& detailTable,
                                                  const std::vector<WarehouseInvoice>& invoices);

// What people read for a warehouse: its name, or "(depo adı yok)" for lines without one.
std::string WarehouseDisplayName(std::string_view name);

// The names that each warehouse's files carry, in the order of `invoices` (Windows-1254): the
// display name with every character that Windows forbids in file names (< > : " / \ | ? * and
// the control codes) replaced by "_"; names that come out the same get " (2)", " (3)" and so
// on, in order. Names that differ only in case count as the same, since Windows takes them for
// one file.
std::vector<std::string> WarehouseFileNames(const std::vector<WarehouseInvoice>& invoices);

// The warehouse that the summary invoice names: the one typed in the window (or given to the
// batch) when there is one; else the one warehouse that the lists name, when they name one;
// else none.
std::string SummaryWarehouseName(std::string_view typedWarehouse,
                                 const std::vector<WarehouseInvoice>& invoices);

}  // namespace tolvar

#endif  // TOLVAR_CORE_WAREHOUSE_INVOICES_H_
