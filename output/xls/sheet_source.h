// A table as a worksheet shows it: column captions, rows of cells and an optional footer row,
// read cell by cell so that a writer never needs a copy of the whole table.
//
// Contract:
//  - Columns are numbered 0 .. ColumnCount() - 1 in the order they are written; rows 0 ..
//    RowCount() - 1 in the order they are written.
//  - A source may be read more than once (a writer goes over it twice: once to plan the file,
//    once to write it) and must give the same cells every time while a writer runs.
//  - Number formats are the window's display formats (",0.00;-,0.00", "#"); an empty format
//    means the general format. Texts are Unicode.
#ifndef TOLVAR_OUTPUT_XLS_SHEET_SOURCE_H_
#define TOLVAR_OUTPUT_XLS_SHEET_SOURCE_H_

#include <QString>

#include <utility>

namespace tolvar {

struct SheetCell {
  enum class Kind { kEmpty, kText, kNumber };

  static SheetCell Empty() { return {}; }
  static SheetCell Text(QString text) { return {Kind::kText, std::move(text), 0.0}; }
  static SheetCell Number(double value) { return {Kind::kNumber, QString(), value}; }

  Kind kind = Kind::kEmpty;
  QString text;
  double number = 0.0;
};

class SheetSource {
 public:
  virtual ~SheetSource() = default;

  // The worksheet's name; sheets after the first add " (2)", " (3)" and so on.
  virtual QString SheetName() const = 0;

  virtual int ColumnCount() const = 0;
  virtual QString Caption(int column) const = 0;
  // The display format of the column's numbers.
  virtual QString NumberFormat(int column) const = 0;

  virtual int RowCount() const = 0;
  virtual SheetCell Cell(int row, int column) const = 0;

  // The footer row under the last row. A source without a footer returns false; the footer
  // is written only under at least one row.
  virtual bool HasFooter() const = 0;
  virtual SheetCell FooterCell(int column) const = 0;
  // The display format of the footer's number in the column; the column's format by default.
  virtual QString FooterFormat(int column) const { return NumberFormat(column); }
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_XLS_SHEET_SOURCE_H_
