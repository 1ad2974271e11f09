#include "core/warehouse_invoices.h"

#include <algorithm>
#include <map>

#include "core/loss_tables.h"
#include "core/turkish_collation.h"

namespace tolvar {

std::vector<WarehouseInvoice> WarehouseInvoices(const MemTable& t) {
  using namespace warehouse_field;
  std::vector<WarehouseInvoice> invoices;
  if (!t.Active()) return invoices;
  std::map<std::string, std::size_t> byName;
  for (int row = 0; row < t.RecordCount(); ++row) {
    const std::string name(t.TextView(row, kDepoAdi));
    const auto [at, added] = byName.emplace(name, invoices.size());
    if (added) invoices.push_back({name, {}});
    invoices[at->second].rows.push_back(row);
  }
  // Names that the collation calls equal keep a fixed order by their octets.
  const auto before = [](std::string_view a, std::string_view b) {
    const int order = CompareTurkish(a, b);
    return order != 0 ? order < 0 : a < b;
  };
  std::sort(invoices.begin(), invoices.end(),
            [&before](const WarehouseInvoice& a, const WarehouseInvoice& b) {
              if (a.name.empty() != b.name.empty()) return b.name.empty();
              return before(a.name, b.name);
            });
  for (WarehouseInvoice& invoice : invoices) {
    std::sort(invoice.rows.begin(), invoice.rows.end(), [&t, &before](int a, int b) {
      return before(t.TextView(a, kFirmaAdi), t.TextView(b, kFirmaAdi));
    });
  }
  return invoices;
}

std::string WarehouseDisplayName(std::string_view name) {
  return name.empty() ? std::string("(depo ad\xFD yok)") : std::string(name);
}

std::string SummaryWarehouseName(std::string_view typedWarehouse,
                                 const std::vector<WarehouseInvoice>& invoices) {
  if (!typedWarehouse.empty()) return std::string(typedWarehouse);
  if (invoices.size() == 1) return invoices.front().name;
  return std::string();
}

}  // namespace tolvar
