// Reading a written workbook back with readers that share nothing with the writer: FreeXL (C
// library) and xlrd (Python, Debian's /usr/bin/python3) for .xls, openpyxl for .xlsx, each
// giving the same plain form.
#ifndef TOLVAR_TESTS_OUTPUT_XLS_READERS_H_
#define TOLVAR_TESTS_OUTPUT_XLS_READERS_H_

#include <filesystem>
#include <string>
#include <vector>

namespace tolvar::test {

struct ReadCell {
  enum class Kind { kEmpty, kText, kNumber };
  Kind kind = Kind::kEmpty;
  std::string text;  // UTF-8
  double number = 0;
  std::string format;  // xlrd and openpyxl only: the cell's number format

  bool operator==(const ReadCell& other) const {
    return kind == other.kind && text == other.text && number == other.number;
  }
};

struct ReadSheet {
  std::string name;
  std::vector<std::vector<ReadCell>> rows;
  std::vector<int> widths;          // xlrd only, 1/256 of a character
  std::vector<bool> captionBold;    // xlrd only
};

struct ReadWorkbook {
  std::vector<ReadSheet> sheets;
  std::string error;  // empty when the reader read the file
};

ReadWorkbook ReadWithFreeXl(const std::filesystem::path& file);
ReadWorkbook ReadWithXlrd(const std::filesystem::path& file);
ReadWorkbook ReadWithOpenpyxl(const std::filesystem::path& file);

ReadCell TextCell(const std::string& utf8);
ReadCell NumberCell(double value);
ReadCell EmptyCell();

}  // namespace tolvar::test

#endif  // TOLVAR_TESTS_OUTPUT_XLS_READERS_H_
