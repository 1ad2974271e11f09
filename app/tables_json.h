// The pharmacy information and the loss tables as one JSON object (UTF-8):
//   {"pharmacy": {"dataVersion", "pharmacyName", "pharmacyGln"},
//    "dataSet": {"name", "vatRate"},
//    "tables": {"memFiyatDusen", "memKKIArtan", "memFiyatKKI", "memRapor", "memStokZarar"},
//    "warehouseInvoices": [{"DepoAdi", "rows": [{"FirmaAdi", "Adet", "Tutar", "KDVMatrahi",
//                           "KDV"}]}],
//    "warnings": [{"kind", "list", "lines"}]}
// The warehouse invoices are those of core/warehouse_invoices.h, in its order ("DepoAdi" ""
// for the lines that name no warehouse, last); the detail rows leave out the list's warehouse,
// which the warehouse invoices carry.
// The warnings are those of the run (see ListWarning in core/calculation.h), an empty array when
// it had none; "kind" is "unreadLines", "emptyList" or "invalidUtf8", "list" "fiyat" or "kki",
// "lines" every line number concerned.
// Each table is null when closed, else an array of row objects keyed by the field names in
// table order. Integers are written as integers; floats in their shortest form that reads back
// to the same double (with ".0" when it would otherwise look like an integer); fields never
// written as null.
#ifndef TOLVAR_APP_TABLES_JSON_H_
#define TOLVAR_APP_TABLES_JSON_H_

#include <ostream>
#include <string>
#include <vector>

#include "core/calculation.h"
#include "core/loss_tables.h"
#include "core/pharmacy_info.h"

namespace tolvar {

// The run's data set, "dataSet": {"name", "vatRate"} after the pharmacy.
struct DataSetSummary {
  std::string name = "2012";  // Windows-1254
  int vatRate = 8;
};

std::string TableToJson(const MemTable& table);
std::string CalculationToJson(const PharmacyInfo& pharmacy, const LossTables& tables,
                              const std::vector<ListWarning>& warnings = {},
                              const DataSetSummary& dataSet = {});

// Writes the text CalculationToJson() returns to `out`, row by row through a small buffer, so
// that a result of any size is never held in memory as one text.
void WriteCalculationJson(std::ostream& out, const PharmacyInfo& pharmacy,
                          const LossTables& tables, const std::vector<ListWarning>& warnings = {},
                          const DataSetSummary& dataSet = {});

}  // namespace tolvar

#endif  // TOLVAR_APP_TABLES_JSON_H_
