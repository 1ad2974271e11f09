/*
 * Orders the invoice table by firm name using cached TurkishSortKey keys, one per distinct name,
 * and then re-selects the row that was current. The current row's new position comes from running
 * the same comparison over row indices. MoveToInvoiceRow turns that position back into a Locate by
 * firm name.
 */
#include "core/invoice_table_order.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/loss_tables.h"
#include "core/turkish_collation.h"

namespace tolvar {

void SortInvoiceTable(MemTable& invoiceTable) {
  const int rows = invoiceTable.RecordCount();
  if (rows == 0) return;

  // One sort key per distinct name; the rows compare by their names' keys.
  std::unordered_map<std::string, std::string> keyOf;
  // Element references in an unordered_map stay valid across insertions, so the references kept in
  // rowKey remain usable.
  const auto keyFor = [&](const std::string& name) -> const std::string& {
    auto found = keyOf.find(name);
    if (found == keyOf.end()) found = keyOf.emplace(name, TurkishSortKey(name)).first;
    return found->second;
  };

  // Where the current row goes: the same stable sort over row positions.
  const int current = invoiceTable.CurrentRow();
  std::vector<int> order(static_cast<std::size_t>(rows));
  std::iota(order.begin(), order.end(), 0);
  std::vector<const std::string*> rowKey(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    rowKey[static_cast<std::size_t>(row)] =
        &keyFor(invoiceTable.Text(row, invoice_field::kFirmaAdi));
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return *rowKey[static_cast<std::size_t>(a)] < *rowKey[static_cast<std::size_t>(b)];
  });

  invoiceTable.Sort([&](const TableRow& a, const TableRow& b) {
    const auto* nameA = std::get_if<std::string>(&a[invoice_field::kFirmaAdi]);
    const auto* nameB = std::get_if<std::string>(&b[invoice_field::kFirmaAdi]);
    // A name never written reads as empty.
    return keyFor(nameA ? *nameA : std::string()) < keyFor(nameB ? *nameB : std::string());
  });
  if (current >= 0) {
    // order[k] is the old index of the row now at position k. For example, with keys b, a, c and
    // current row 0, order is 1, 0, 2, and the row is found at position 1.
    const auto moved = std::find(order.begin(), order.end(), current);
    MoveToInvoiceRow(invoiceTable, static_cast<int>(moved - order.begin()));
  }
}

void MoveToInvoiceRow(MemTable& invoiceTable, int row) {
  if (row < 0 || row >= invoiceTable.RecordCount()) return;
  const std::string firm = invoiceTable.Text(row, invoice_field::kFirmaAdi);
  invoiceTable.Locate({invoice_field::kFirmaAdi}, {firm});
}

}  // namespace tolvar
