/*
 * Groups a warehouse table's rows into one invoice per warehouse name, then orders both the
 * invoices and the rows inside each one in Turkish order. From those invoices it fills an invoice
 * table, matches detail rows to invoices and gives each invoice a file name. The results of
 * WarehouseDetailRows and WarehouseFileNames are indexed in the same order as the invoices vector.
 * An empty name sorts last and is displayed as a fixed placeholder text.
 */
#include "core/warehouse_invoices.h"

#include <algorithm>
#include <map>

#include "core/invoice_table_order.h"
#include "core/loss_tables.h"
#include "core/turkish_collation.h"

namespace tolvar {

std::vector<WarehouseInvoice> WarehouseInvoices(const MemTable& t) {
  using namespace warehouse_field;
  std::vector<WarehouseInvoice> invoices;
  if (!t.Active()) return invoices;
  // Maps each name to its invoice's index, so that rows with a repeated name join one invoice, in
  // table order.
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
    // Falling back to octet order makes this a total order on distinct names, so the sorted result
    // does not depend on the input order.
    return order != 0 ? order < 0 : a < b;
  };
  std::sort(invoices.begin(), invoices.end(),
            [&before](const WarehouseInvoice& a, const WarehouseInvoice& b) {
              // An empty name goes after every non-empty one; since names are map keys, at most
              // one invoice has it.
              if (a.name.empty() != b.name.empty()) return b.name.empty();
              return before(a.name, b.name);
            });
  for (WarehouseInvoice& invoice : invoices) {
    // Rows within an invoice are ordered by firm name using the same rule.
    std::sort(invoice.rows.begin(), invoice.rows.end(), [&t, &before](int a, int b) {
      return before(t.TextView(a, kFirmaAdi), t.TextView(b, kFirmaAdi));
    });
  }
  return invoices;
}

void FillWarehouseInvoiceTable(const MemTable& invoiceTable, const MemTable& warehouseTable,
                               const WarehouseInvoice& invoice, MemTable& out) {
  // The pharmacy's fields are the same on every row of the invoice table.
  std::string registry, gln, pharmacy;
  // An inactive or empty invoice table leaves all three texts empty on every row.
  if (invoiceTable.Active() && invoiceTable.RecordCount() > 0) {
    registry = invoiceTable.Text(0, invoice_field::kSGKSicilNo);
    gln = invoiceTable.Text(0, invoice_field::kGLNNO);
    pharmacy = invoiceTable.Text(0, invoice_field::kEczaneAdi);
  }
  const std::string warehouse = WarehouseDisplayName(invoice.name);
  for (const int row : invoice.rows) {
    out.Append();
    out.SetText(invoice_field::kFirmaAdi, warehouseTable.TextView(row, warehouse_field::kFirmaAdi));
    out.SetInteger(invoice_field::kAdet, warehouseTable.Integer(row, warehouse_field::kAdet));
    out.SetFloat(invoice_field::kTutar, warehouseTable.Float(row, warehouse_field::kTutar));
    out.SetFloat(invoice_field::kKDVMatrahi,
                 warehouseTable.Float(row, warehouse_field::kKDVMatrahi));
    out.SetFloat(invoice_field::kKDV, warehouseTable.Float(row, warehouse_field::kKDV));
    out.SetText(invoice_field::kSGKSicilNo, registry);
    out.SetText(invoice_field::kDepoAdi, warehouse);
    out.SetText(invoice_field::kGLNNO, gln);
    out.SetText(invoice_field::kEczaneAdi, pharmacy);
    out.Post();
  }
  // Moves out to its first row only when at least one row exists.
  if (out.RecordCount() > 0) MoveToInvoiceRow(out, 0);
}

std::vector<std::vector<int>> WarehouseDetailRows(const MemTable& detailTable,
                                                  const std::vector<WarehouseInvoice>& invoices) {
  std::vector<std::vector<int>> rows(invoices.size());
  if (!detailTable.Active()) return rows;
  // Invoice names are cut to the detail column's field size before matching, and a negative size
  // counts as zero. For example, with width 10 the name "ABCDEFGHIJKL" is matched as "ABCDEFGHIJ".
  const auto width = static_cast<std::size_t>(
      std::max(detailTable.Fields()[detail_field::kListeDepoAdi].size, 0));
  // Keys view the invoices' own names, which outlive this map.
  std::map<std::string_view, std::size_t> byName;
  for (std::size_t i = 0; i < invoices.size(); ++i) {
    const std::string_view name = invoices[i].name;
    // When two names have the same cut form, emplace keeps the earlier invoice, which then
    // receives the detail rows for both.
    byName.emplace(name.substr(0, std::min(name.size(), width)), i);
  }
  for (int row = 0; row < detailTable.RecordCount(); ++row) {
    const auto found = byName.find(detailTable.TextView(row, detail_field::kListeDepoAdi));
    // Detail rows whose name matches no invoice are left out of every list.
    if (found != byName.end()) rows[found->second].push_back(row);
  }
  return rows;
}

std::string WarehouseDisplayName(std::string_view name) {
  return name.empty() ? std::string("(depo ad\xFD yok)") : std::string(name);
}

namespace {

// A Windows-1254 file name as Windows compares names: each lower-case letter as its upper-case
// one (i and \xFD, dotless i, both as I; \xDD, I with a dot, stays itself).
std::string FileNameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    const auto code = static_cast<unsigned char>(c);
    // Tests use the original code, not c: for example, 0xFD is first shifted to 0xDD here and then
    // set to 'I' below.
    if ((code >= 'a' && code <= 'z') || (code >= 0xE0 && code <= 0xFE && code != 0xF7)) {
      c = static_cast<char>(code - 0x20);
    }
    if (code == 0xFD) c = 'I';
    if (code == 0x9A || code == 0x9C) c = static_cast<char>(code - 0x10);  // \x9A, \x9C
    if (code == 0xFF) c = static_cast<char>(0x9F);
  }
  return key;
}

}  // namespace

std::vector<std::string> WarehouseFileNames(const std::vector<WarehouseInvoice>& invoices) {
  std::vector<std::string> names;
  // By FileNameKey: on Windows two names that differ only in case are one file.
  std::map<std::string, int> seen;
  for (const WarehouseInvoice& invoice : invoices) {
    std::string name = WarehouseDisplayName(invoice.name);
    for (char& c : name) {
      const auto code = static_cast<unsigned char>(c);
      // Control codes and the characters Windows refuses in file names become underscores.
      if (code < 0x20 || std::string_view("<>:\"/\\|?*").find(c) !=
                                             std::string_view::npos) {
        c = '_';
      }
    }
    // Counts per case-folded name. For example, "Depo" then "DEPO" gives count 2 for the second
    // name, which becomes "DEPO (2)".
    const int count = ++seen[FileNameKey(name)];
    if (count > 1) {
      std::string numbered;
      // A numbered name can itself be some warehouse's name: count on until it is free.
      for (int n = count;; ++n) {
        numbered = name + " (" + std::to_string(n) + ")";
        if (seen.find(FileNameKey(numbered)) == seen.end()) break;
      }
      // Registers the numbered name, so a later warehouse that really has that name gets numbered
      // in turn.
      seen[FileNameKey(numbered)] = 1;
      name = numbered;
    }
    names.push_back(name);
  }
  return names;
}

std::string SummaryWarehouseName(std::string_view typedWarehouse,
                                 const std::vector<WarehouseInvoice>& invoices) {
  // A typed name wins; otherwise the single invoice's name is used, which may be empty. With no
  // invoices or several, the result is empty.
  if (!typedWarehouse.empty()) return std::string(typedWarehouse);
  if (invoices.size() == 1) return invoices.front().name;
  return std::string();
}

}  // namespace tolvar
