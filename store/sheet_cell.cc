/*
 * Turns a 1-based row and a 0-based column into the spreadsheet name of a cell.
 */
#include "store/sheet_cell.h"

namespace tolvar {

std::string CellName(std::uint32_t row, std::uint32_t column) {
  std::string letters;
  // Bijective base 26: column 27 gives n = 28, which yields 'B' (27 % 26) and then n = 1, which
  // yields 'A', so the result is "AB" followed by the row.
  std::uint64_t n = static_cast<std::uint64_t>(column) + 1;
  while (n > 0) {
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    n = (n - 1) / 26;
  }
  return letters + std::to_string(row);
}

}  // namespace tolvar
