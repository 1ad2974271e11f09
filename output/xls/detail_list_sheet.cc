/*
 * Presents the in-memory detail table as a sheet source. A function-local static column list maps
 * each sheet column to a table field, caption and display format, and every cell is read from the
 * table when it is asked for. An optional row list chooses and orders table rows. TableRow turns
 * each shown row into a table row through that list, so the cells, the row count and the footer
 * totals all cover the same rows.
 */
#include "output/xls/detail_list_sheet.h"

#include "core/loss_tables.h"
#include "output/unicode_text.h"

namespace tolvar {
namespace {

const QString kMoneyFormat = QStringLiteral(",0.00;-,0.00");
const QString kCountFormat = QStringLiteral("#");

// vector::at throws std::out_of_range for a column outside 0 .. ColumnCount() - 1, so every
// column-based method here shares that precondition.
const DetailListColumn& ColumnAt(int column) {
  return DetailListColumns().at(static_cast<std::size_t>(column));
}

}  // namespace

const std::vector<DetailListColumn>& DetailListColumns() {
  using namespace detail_field;
  // The list is built once, on the first call, and its order is the column order that Caption,
  // NumberFormat, Cell and the footer all use.
  static const std::vector<DetailListColumn> columns = {
      {kSiraNo, QStringLiteral("Sıra No"), QString()},
      {kZararTipi, QStringLiteral("ZararTipi"), QString()},
      {kFirmaAdi, QStringLiteral("Firma Adı"), QString()},
      {kUrunAdi, QStringLiteral("Ürün Adı"), QString()},
      {kBarkod, QStringLiteral("Barkod"), QString()},
      {kSeriNo, QStringLiteral("Seri No"), QString()},
      {kDepoAdi, QStringLiteral("Depo Adı"), QString()},
      {kFiyat, QStringLiteral("Fiyat"), kMoneyFormat},
  };
  return columns;
}

QString DetailListSheetName() { return QStringLiteral("Stok Zarar Listesi"); }

DetailListSheet::DetailListSheet(const MemTable& detailTable) : table_(detailTable) {}

DetailListSheet::DetailListSheet(const MemTable& detailTable, std::vector<int> rows)
    : table_(detailTable), subset_(true), rows_(std::move(rows)) {}

int DetailListSheet::ColumnCount() const { return static_cast<int>(DetailListColumns().size()); }

QString DetailListSheet::Caption(int column) const { return ColumnAt(column).caption; }

QString DetailListSheet::NumberFormat(int column) const { return ColumnAt(column).format; }

int DetailListSheet::RowCount() const {
  // A subset never checks Active(): its count is the list's length even when the table is closed.
  if (subset_) return static_cast<int>(rows_.size());
  return table_.Active() ? table_.RecordCount() : 0;
}

SheetCell DetailListSheet::Cell(int shown, int column) const {
  const int row = TableRow(shown);
  const int field = ColumnAt(column).field;
  // Null fields come back empty before the type switch, so none of the typed readers ever sees a
  // null.
  if (table_.IsNull(row, field)) return SheetCell::Empty();
  switch (table_.Fields().at(static_cast<std::size_t>(field)).type) {
    case FieldType::kText:
      // Table text is held in code page 1254 and is converted here, because the sheet contract
      // wants Unicode.
      return SheetCell::Text(PrintableFromCp1254(table_.Text(row, field)));
    case FieldType::kInteger:
      return SheetCell::Number(table_.Integer(row, field));
    case FieldType::kFloat:
    case FieldType::kCurrency:
      return SheetCell::Number(table_.Float(row, field));
  }
  // Reached only when a field's type is not one of the cases listed above.
  return SheetCell::Empty();
}

SheetCell DetailListSheet::FooterCell(int column) const {
  const int field = ColumnAt(column).field;
  if (field == detail_field::kSiraNo) return SheetCell::Number(RowCount());
  if (field == detail_field::kFiyat) {
    double sum = 0;
    // Walks the shown rows through TableRow, so with a subset only the listed table rows are
    // summed, each once per listing.
    for (int row = 0; row < RowCount(); ++row) sum += table_.Float(TableRow(row), field);
    return SheetCell::Number(sum);
  }
  return SheetCell::Empty();
}

QString DetailListSheet::FooterFormat(int column) const {
  const int field = ColumnAt(column).field;
  if (field == detail_field::kSiraNo) return kCountFormat;
  // Every column other than the row number gets the money format, including columns whose footer
  // cell is empty.
  return kMoneyFormat;
}

}  // namespace tolvar
