// The first sheet of a workbook the pharmacist chose (.xls or .xlsx), read in a child process:
// no parser of a user's workbook runs inside the program (docs/freexl.md), and the programs
// that read workbooks this way link neither FreeXL's reader nor libzip and Qt.
//
// The child is the program tolvar-read-workbook (store/read_workbook_main.cc): found beside the
// running program, else where the build put it. It reads .xls with FreeXL and .xlsx with
// store/xlsx_sheet_reader.h and prints the cells on standard output, one a line, and "E" after
// the last:
//   N <TAB> row <TAB> column <TAB> number   (the shortest text that reads back as the double)
//   T <TAB> row <TAB> column <TAB> text     (the UTF-8 octets in hexadecimal)
// with the row 1-based and the column 0-based. A workbook it cannot read ends, with status 3,
// with one of
//   X <TAB> FreeXL's error code
//   R <TAB> kind <TAB> reason <TAB> detail  (the .xlsx reader's refusal: the ErrorKind's value,
//                                            its message after the file's quoted name and its
//                                            detail, Windows-1254 octets in hexadecimal)
// Nothing but what the child prints reaches this process.
#ifndef TOLVAR_STORE_WORKBOOK_CHILD_READER_H_
#define TOLVAR_STORE_WORKBOOK_CHILD_READER_H_

#include <chrono>
#include <filesystem>
#include <string_view>

#include "store/sheet_cell.h"

namespace tolvar {

enum class WorkbookFormat {
  kXls,   // Excel 97-2003
  kXlsx,  // Office Open XML
};

// The reader program: beside the running program when it is there, else in the build tree.
std::filesystem::path WorkbookReaderProgram();

// Runs the reader on `file` and returns the cells. Throws tolvar::Error naming the file
// ("... dosyası okunamadı: ..."): kDamaged when the child crashes, ends with a status other
// than 0 or prints anything but the lines above (the workbook is then taken for damaged);
// kTimeout when it has not finished within `timeout` (it is then killed); kFileNotFound when
// the file or the reader program is missing; for an .xlsx the reader refuses, the kind and
// the reason the reader gave (as store/xlsx_sheet_reader.h throws them in process).
SheetCells ReadWorkbookFirstSheetInChild(
    const std::filesystem::path& file, WorkbookFormat format,
    std::chrono::milliseconds timeout = std::chrono::milliseconds(60000));

// The child's output as cells; `file` names the workbook in messages. Throws as above.
SheetCells ParseWorkbookReaderOutput(std::string_view output, const std::filesystem::path& file);

}  // namespace tolvar

#endif  // TOLVAR_STORE_WORKBOOK_CHILD_READER_H_
