// Writes a sheet source as an Excel workbook (.xlsx, with libxlsxwriter): the same content as
// the Excel 97-2003 writer (output/xls_workbook_writer.h) in today's format.
//
// What the file holds:
//  - the captions in the first row, in bold and centred, then every row of the source, then the
//    footer row in bold (only under at least one row);
//  - texts as texts (a barcode stays "08697929010313"), numbers as numbers with the column's
//    display format in Excel's format language, empty cells left empty;
//  - column widths that fit the longest content of each column.
// A worksheet holds at most 1,048,576 rows. Rows past that continue on further sheets, each
// beginning with the captions again, so no row is lost.
//
// Write() creates or replaces `target` only when it succeeds, through core/file_replacement.h.
// On failure an existing target stays as it was, and it throws tolvar::Error naming the file:
// kTooManyColumns for more than 16,384 columns, the file's kinds otherwise. Rows are streamed to the file as they come, so a long
// list does not need its whole sheet in memory.
#ifndef TOLVAR_OUTPUT_XLS_XLSX_WORKBOOK_WRITER_H_
#define TOLVAR_OUTPUT_XLS_XLSX_WORKBOOK_WRITER_H_

#include <QString>

#include <filesystem>
#include <functional>

#include "core/write_progress.h"
#include "output/xls/sheet_source.h"

namespace tolvar {

class XlsxWorkbookWriter {
 public:
  // The rows a worksheet holds, captions included; tests may make it smaller.
  static constexpr int kSheetRows = 1048576;
  static constexpr int kMaxColumns = 16384;

  explicit XlsxWorkbookWriter(int sheetRows = kSheetRows) : sheetRows_(sheetRows) {}

  void Write(const SheetSource& source, const std::filesystem::path& target,
             const WriteProgress& progress = {});

 private:
  int sheetRows_;
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_XLS_XLSX_WORKBOOK_WRITER_H_
