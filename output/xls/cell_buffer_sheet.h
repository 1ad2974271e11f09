// A sheet held in memory, cell by cell: for tests, and for driving the writer from any buffer.
#ifndef TOLVAR_OUTPUT_XLS_CELL_BUFFER_SHEET_H_
#define TOLVAR_OUTPUT_XLS_CELL_BUFFER_SHEET_H_

#include <vector>

#include "output/xls/sheet_source.h"

namespace tolvar {

class CellBufferSheet : public SheetSource {
 public:
  struct Column {
    QString caption;
    QString format;
    QString footerFormat;
  };

  QString SheetName() const override { return name; }
  int ColumnCount() const override { return static_cast<int>(columns.size()); }
  QString Caption(int column) const override { return At(columns, column).caption; }
  QString NumberFormat(int column) const override { return At(columns, column).format; }
  QString FooterFormat(int column) const override { return At(columns, column).footerFormat; }
  int RowCount() const override { return static_cast<int>(rows.size()); }
  SheetCell Cell(int row, int column) const override { return At(At(rows, row), column); }
  bool HasFooter() const override { return !footer.empty(); }
  SheetCell FooterCell(int column) const override { return At(footer, column); }

  QString name = QStringLiteral("Sayfa");
  std::vector<Column> columns;
  std::vector<std::vector<SheetCell>> rows;
  std::vector<SheetCell> footer;  // empty: no footer

 private:
  // Cells past the end of a short row read as empty.
  static SheetCell At(const std::vector<SheetCell>& row, int column) {
    return column >= 0 && static_cast<std::size_t>(column) < row.size()
               ? row[static_cast<std::size_t>(column)]
               : SheetCell::Empty();
  }
  template <typename T>
  static const T& At(const std::vector<T>& items, int index) {
    return items.at(static_cast<std::size_t>(index));
  }
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_XLS_CELL_BUFFER_SHEET_H_
