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

// What people read for a warehouse: its name, or "(depo adı yok)" for lines without one.
std::string WarehouseDisplayName(std::string_view name);

// The warehouse that the summary invoice names: the one typed in the window (or given to the
// batch) when there is one; else the one warehouse that the lists name, when they name one;
// else none.
std::string SummaryWarehouseName(std::string_view typedWarehouse,
                                 const std::vector<WarehouseInvoice>& invoices);

}  // namespace tolvar

#endif  // TOLVAR_CORE_WAREHOUSE_INVOICES_H_
