// The cells of a written .xls read back with FreeXL, a reader that shares nothing with the
// writer: what the fuzz target compares with what it wrote.
#ifndef TOLVAR_FUZZ_FREEXL_CELLS_H_
#define TOLVAR_FUZZ_FREEXL_CELLS_H_

#include <freexl.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tolvar::fuzz {

struct Cell {
  enum class Kind { kEmpty, kText, kNumber };
  Kind kind = Kind::kEmpty;
  std::string text;  // UTF-8
  double number = 0;

  bool operator==(const Cell& other) const {
    return kind == other.kind && text == other.text && number == other.number;
  }
};

inline Cell TextCell(std::string utf8) { return {Cell::Kind::kText, std::move(utf8), 0}; }
inline Cell NumberCell(double value) { return {Cell::Kind::kNumber, {}, value}; }

// The rows of every sheet, one after the other; false when FreeXL cannot read the file.
inline bool ReadSheets(const std::filesystem::path& file,
                       std::vector<std::vector<std::vector<Cell>>>& sheets) {
  const void* handle = nullptr;
  if (freexl_open(file.c_str(), &handle) != FREEXL_OK) {
    if (handle != nullptr) freexl_close(handle);
    return false;
  }
  unsigned int count = 0;
  bool ok = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) == FREEXL_OK;
  for (unsigned short s = 0; ok && s < count; ++s) {
    unsigned int rows = 0;
    unsigned short columns = 0;
    ok = freexl_select_active_worksheet(handle, s) == FREEXL_OK &&
         freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK;
    auto& sheet = sheets.emplace_back();
    for (unsigned int r = 0; ok && r < rows; ++r) {
      auto& row = sheet.emplace_back();
      for (unsigned short c = 0; ok && c < columns; ++c) {
        FreeXL_CellValue value;
        ok = freexl_get_cell_value(handle, r, c, &value) == FREEXL_OK;
        if (!ok) break;
        switch (value.type) {
          case FREEXL_CELL_INT: row.push_back(NumberCell(value.value.int_value)); break;
          case FREEXL_CELL_DOUBLE: row.push_back(NumberCell(value.value.double_value)); break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT: row.push_back(TextCell(value.value.text_value)); break;
          default: row.push_back(Cell()); break;
        }
      }
    }
  }
  freexl_close(handle);
  return ok;
}

}  // namespace tolvar::fuzz

#endif  // TOLVAR_FUZZ_FREEXL_CELLS_H_
