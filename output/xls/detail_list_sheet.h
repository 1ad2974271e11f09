// The detail list (the detail table memStokZarar) as a sheet: the detail grid's columns and
// captions, every row in table order, and the grid's footer (the row count under "Sıra No" and
// the sum of Fiyat under "Fiyat"). A closed table gives the captions alone.
//
// The headless command writes the detail workbook through it; the window writes its view as it
// stands instead (sorted, filtered, its own column order).
#ifndef TOLVAR_OUTPUT_XLS_DETAIL_LIST_SHEET_H_
#define TOLVAR_OUTPUT_XLS_DETAIL_LIST_SHEET_H_

#include <vector>

#include "core/mem_table.h"
#include "output/xls/sheet_source.h"

namespace tolvar {

// The detail grid's columns in display order: field, caption, display format.
struct DetailListColumn {
  int field;
  QString caption;
  QString format;
};
const std::vector<DetailListColumn>& DetailListColumns();

// The sheet's name in the workbook.
QString DetailListSheetName();

class DetailListSheet : public SheetSource {
 public:
  explicit DetailListSheet(const MemTable& detailTable);
  // Only these rows of the table, in this order (a warehouse's packs); the footer counts and
  // sums them alone.
  DetailListSheet(const MemTable& detailTable, std::vector<int> rows);

  QString SheetName() const override { return DetailListSheetName(); }
  int ColumnCount() const override;
  QString Caption(int column) const override;
  QString NumberFormat(int column) const override;
  int RowCount() const override;
  SheetCell Cell(int row, int column) const override;
  bool HasFooter() const override { return true; }
  SheetCell FooterCell(int column) const override;
  QString FooterFormat(int column) const override;

 private:
  int TableRow(int row) const { return subset_ ? rows_[static_cast<std::size_t>(row)] : row; }

  const MemTable& table_;
  bool subset_ = false;
  std::vector<int> rows_;
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_XLS_DETAIL_LIST_SHEET_H_
