// A cell of a worksheet as the data sets' workbook readers (.xlsx and .xls, in a child process)
// give it: the same form whichever format it came from.
#ifndef TOLVAR_STORE_SHEET_CELL_H_
#define TOLVAR_STORE_SHEET_CELL_H_

#include <cstdint>
#include <string>
#include <vector>

namespace tolvar {

struct SheetCell {
  enum class Kind { kNumber, kText };
  std::uint32_t row = 0;     // 1-based, as the sheet shows it
  std::uint32_t column = 0;  // 0-based: 0 is column A
  Kind kind = Kind::kText;
  double number = 0.0;  // kNumber
  std::string text;     // kText: UTF-8 (dates, booleans and error values come as text too)
};

// The cells that hold something, in the order the reader met them (row by row).
using SheetCells = std::vector<SheetCell>;

// The cell's name as a spreadsheet shows it, e.g. "B12".
std::string CellName(std::uint32_t row, std::uint32_t column);

}  // namespace tolvar

#endif  // TOLVAR_STORE_SHEET_CELL_H_
