/*
 * Reads a written workbook back into plain sheets of rows and cells, either through FreeXL in this
 * process or through a Python script whose JSON output is parsed. A reader's failure is reported
 * in the workbook's error text. FreeXL fills only sheet names and cells, while the Python path
 * also fills number formats, column widths and caption boldness.
 */
#include "tests/output/xls_readers.h"

#include <freexl.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "tests/core/temp_dir.h"

namespace tolvar::test {

// The braces follow the field order kind, text, number, format, so the format is left empty.
ReadCell TextCell(const std::string& utf8) { return {ReadCell::Kind::kText, utf8, 0, {}}; }
ReadCell NumberCell(double value) { return {ReadCell::Kind::kNumber, {}, value, {}}; }
// A default cell has kind kEmpty, empty text and number 0, which is what operator== compares.
ReadCell EmptyCell() { return {}; }

ReadWorkbook ReadWithFreeXl(const std::filesystem::path& file) {
  ReadWorkbook book;
  const void* handle = nullptr;
  const int opened = freexl_open(file.c_str(), &handle);
  if (opened != FREEXL_OK) {
    book.error = "freexl_open failed: " + std::to_string(opened);
    // FreeXL may leave a handle behind even when opening fails, so it is closed before returning.
    if (handle != nullptr) freexl_close(handle);
    return book;
  }
  unsigned int sheets = 0;
  const int info = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
  if (info != FREEXL_OK) {
    book.error = "freexl_get_info failed: " + std::to_string(info);
    freexl_close(handle);
    return book;
  }
  for (unsigned short s = 0; s < sheets; ++s) {
    ReadSheet sheet;
    const char* name = nullptr;
    if (freexl_get_worksheet_name(handle, s, &name) == FREEXL_OK && name) sheet.name = name;
    unsigned int rows = 0;
    unsigned short columns = 0;
    // The dimensions belong to the active worksheet, so the sheet must be selected first.
    if (freexl_select_active_worksheet(handle, s) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
      book.error = "cannot select sheet " + std::to_string(s);
      // The sheets read so far are kept, and the later sheets are not read.
      break;
    }
    for (unsigned int r = 0; r < rows; ++r) {
      std::vector<ReadCell> row;
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue value;
        // An unreadable cell still adds an empty cell, which keeps every row as wide as the sheet.
        // The error is set, but reading goes on.
        if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK) {
          book.error = "cannot read a cell";
          row.push_back(EmptyCell());
          continue;
        }
        switch (value.type) {
          // Integers become doubles, so an integer cell compares equal to a double cell with the
          // same value.
          case FREEXL_CELL_INT: row.push_back(NumberCell(value.value.int_value)); break;
          case FREEXL_CELL_DOUBLE: row.push_back(NumberCell(value.value.double_value)); break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT: row.push_back(TextCell(value.value.text_value)); break;
          // Any other cell type, such as a blank cell, reads as an empty cell.
          default: row.push_back(EmptyCell()); break;
        }
      }
      sheet.rows.push_back(std::move(row));
    }
    book.sheets.push_back(std::move(sheet));
  }
  freexl_close(handle);
  return book;
}

namespace {

// Runs one of the Python readers, which print the same JSON form.
ReadWorkbook ReadWithPython(const char* script, const char* reader,
                            const std::filesystem::path& file) {
  ReadWorkbook book;
  TempDir temp;
  const auto out = temp.path() / "book.json";
  const auto err = temp.path() / "stderr";
  const std::string command = std::string("/usr/bin/python3 '") + TOLVAR_SOURCE_DIR +
                              "/tests/output/" + script + "' '" + file.string() + "' >'" +
                              out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  // If the script exits nonzero or does not exit normally, its stderr becomes the error text.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    book.error = std::string(reader) + ": " + FileBytes(err);
    return book;
  }
  const auto json = nlohmann::json::parse(FileBytes(out));
  for (const auto& s : json["sheets"]) {
    ReadSheet sheet;
    sheet.name = s["name"];
    for (const auto& r : s["rows"]) {
      std::vector<ReadCell> row;
      for (const auto& c : r) {
        ReadCell cell;
        // Each cell arrives as [kind, value, format]. Kinds other than "s" and "n" stay empty but
        // still take their format.
        const std::string kind = c[0];
        if (kind == "s") {
          cell = TextCell(c[1].get<std::string>());
        } else if (kind == "n") {
          cell = NumberCell(c[1].get<double>());
        }
        cell.format = c[2].get<std::string>();
        row.push_back(std::move(cell));
      }
      sheet.rows.push_back(std::move(row));
    }
    for (const auto& w : s["widths"]) sheet.widths.push_back(w.get<int>());
    // A nonzero integer counts as bold.
    for (const auto& b : s["captionBold"]) sheet.captionBold.push_back(b.get<int>() != 0);
    book.sheets.push_back(std::move(sheet));
  }
  return book;
}

}  // namespace

ReadWorkbook ReadWithXlrd(const std::filesystem::path& file) {
  return ReadWithPython("read_xls.py", "xlrd", file);
}

ReadWorkbook ReadWithOpenpyxl(const std::filesystem::path& file) {
  return ReadWithPython("read_xlsx.py", "openpyxl", file);
}

}  // namespace tolvar::test
