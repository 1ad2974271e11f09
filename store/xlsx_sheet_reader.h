// The first sheet of an .xlsx workbook the pharmacist chose, read in process with libzip and
// Qt's XML reader (no workbook library parses the user's file).
//
// The first sheet is the first <sheet> of xl/workbook.xml, found through the workbook's
// relationships. Shared strings (rich text joined, phonetic runs left out), inline strings,
// formula strings and numbers are read; booleans, dates and error values come as text. A cell
// names its place with a reference such as "B12"; a cell without one follows the one before it.
//
// Damaged input is refused with a clear error, never followed: a part bigger than
// kMaxXlsxPartSize once inflated (a zip bomb), a broken or truncated archive, a missing part,
// XML that is not well formed, a cell reference out of the sheet's range.
#ifndef TOLVAR_STORE_XLSX_SHEET_READER_H_
#define TOLVAR_STORE_XLSX_SHEET_READER_H_

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "store/sheet_cell.h"

namespace tolvar {

inline constexpr std::uint64_t kMaxXlsxPartSize = 200ull * 1024 * 1024;
// The workbook file itself is read into memory whole.
inline constexpr std::uint64_t kMaxXlsxFileSize = 200ull * 1024 * 1024;

// Throws tolvar::Error naming the file: kDamaged ("... dosyası okunamadı: ...") for anything
// above, the file's own errors when it cannot be read.
SheetCells ReadXlsxFirstSheet(const std::filesystem::path& file);

// The same over the file's octets; `file` only names it in messages.
SheetCells ReadXlsxFirstSheet(std::string_view octets, const std::filesystem::path& file);

}  // namespace tolvar

#endif  // TOLVAR_STORE_XLSX_SHEET_READER_H_
