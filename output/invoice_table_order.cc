/*
 * Sorts the invoice table by firm name under a locale collation and keeps the current record as
 * current. Sort keys are built once per distinct name. The new row order is first worked out on
 * row indices with the same comparison. After the table's own sort, the cursor is moved by name to
 * where that index sort put the old current row.
 */
#include "output/invoice_table_order.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core/loss_tables.h"
#include "output/unicode_text.h"

namespace tolvar {

void SortInvoiceTable(MemTable& invoiceTable, const QLocale& locale) {
  const int rows = invoiceTable.RecordCount();
  if (rows == 0) return;
  QCollator collator(locale);
  collator.setCaseSensitivity(Qt::CaseSensitive);
  collator.setNumericMode(false);

  // One sort key per distinct name; the rows compare by their names' keys.
  QHash<QByteArray, qsizetype> keyOf;
  // keyOf maps a name's raw CP1254 bytes to its index in keys, so repeated names share one key.
  std::vector<QCollatorSortKey> keys;
  auto keyFor = [&](const std::string& name) -> const QCollatorSortKey& {
    const QByteArray octets = QByteArray::fromStdString(name);
    auto found = keyOf.constFind(octets);
    if (found == keyOf.constEnd()) {
      keys.push_back(collator.sortKey(FromCp1254(name)));
      found = keyOf.insert(octets, static_cast<qsizetype>(keys.size()) - 1);
    }
    return keys[static_cast<std::size_t>(*found)];
  };
  keys.reserve(static_cast<std::size_t>(rows) + 1);  // the references below stay valid
  // Rows whose firm field holds no string compare with this empty name's key.
  keyFor(std::string());  // a name never written reads as empty
  for (int row = 0; row < rows; ++row) keyFor(invoiceTable.Text(row, invoice_field::kFirmaAdi));

  // Where the current row goes: the same stable sort over row positions.
  const int current = invoiceTable.CurrentRow();
  std::vector<int> order(static_cast<std::size_t>(rows));
  std::iota(order.begin(), order.end(), 0);
  std::vector<const QCollatorSortKey*> rowKey(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    rowKey[static_cast<std::size_t>(row)] = &keyFor(invoiceTable.Text(row, invoice_field::kFirmaAdi));
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return rowKey[static_cast<std::size_t>(a)]->compare(*rowKey[static_cast<std::size_t>(b)]) < 0;
  });

  invoiceTable.Sort([&](const TableRow& a, const TableRow& b) {
    const auto* nameA = std::get_if<std::string>(&a[invoice_field::kFirmaAdi]);
    const auto* nameB = std::get_if<std::string>(&b[invoice_field::kFirmaAdi]);
    return keyFor(nameA ? *nameA : std::string()).compare(keyFor(nameB ? *nameB : std::string())) <
           0;
  });
  if (current >= 0) {
    // order[p] is the old index of the row now at position p, so the old current row's position is
    // its new row. For example, names B, A, C with row 0 current give order 1, 0, 2 and new row 1.
    const auto moved = std::find(order.begin(), order.end(), current);
    MoveToInvoiceRow(invoiceTable, static_cast<int>(moved - order.begin()));
  }
}

void MoveToInvoiceRow(MemTable& invoiceTable, int row) {
  // Out-of-range rows are ignored; the row is found again by its firm name text.
  if (row < 0 || row >= invoiceTable.RecordCount()) return;
  const std::string firm = invoiceTable.Text(row, invoice_field::kFirmaAdi);
  invoiceTable.Locate({invoice_field::kFirmaAdi}, {firm});
}

}  // namespace tolvar
