// The first sheet of an Excel 97-2003 (.xls) workbook the pharmacist chose, read by FreeXL in a
// child process (docs/freexl.md: FreeXL must not parse a user's file inside the program).
//
// The child is the program tolvar-read-xls: found beside the running program, else where the
// build put it. It prints the cells on standard output, one a line, and "E" after the last:
//   N <TAB> row <TAB> column <TAB> number   (the shortest text that reads back as the double)
//   T <TAB> row <TAB> column <TAB> text     (the UTF-8 octets in hexadecimal)
// with the row 1-based and the column 0-based; a workbook FreeXL cannot open ends with
//   X <TAB> FreeXL's error code
// and status 3. Nothing but what the child prints reaches this process.
#ifndef TOLVAR_STORE_XLS_CHILD_READER_H_
#define TOLVAR_STORE_XLS_CHILD_READER_H_

#include <chrono>
#include <filesystem>
#include <string_view>

#include "store/sheet_cell.h"

namespace tolvar {

// The reader program: beside the running program when it is there, else in the build tree.
std::filesystem::path XlsReaderProgram();

// Runs the reader on `file` and returns the cells. Throws tolvar::Error naming the file
// ("... dosyası okunamadı: ..."): kDamaged when the child crashes, ends with a status other
// than 0 or prints anything but the lines above (the workbook is then taken for damaged);
// kTimeout when it has not finished within `timeout` (it is then killed); kFileNotFound when
// the file or the reader program is missing.
SheetCells ReadXlsFirstSheetInChild(
    const std::filesystem::path& file,
    std::chrono::milliseconds timeout = std::chrono::milliseconds(60000));

// The child's output as cells; `file` names the workbook in messages. Throws as above.
SheetCells ParseXlsReaderOutput(std::string_view output, const std::filesystem::path& file);

}  // namespace tolvar

#endif  // TOLVAR_STORE_XLS_CHILD_READER_H_
