// Writes a sheet source as an Excel 97-2003 workbook (.xls): BIFF8 records in the "Workbook"
// stream of a compound document.
//
// What the file holds:
//  - the captions in the first row, in bold and centred, then every row of the source, then the
//    footer row in bold (only under at least one row);
//  - texts as shared strings, numbers as number cells (RK where that is exact) with the
//    column's display format, empty cells as blank cells;
//  - column widths that fit the longest content of each column.
// A worksheet holds at most 65,536 rows. Rows past that continue on further sheets, each
// beginning with the captions again, so no row is lost.
//
// Write() creates or replaces `target` only when it succeeds, through core/file_replacement.h
// (a temporary file renamed over the target when complete, the replaced file's permissions
// kept, a link replaced as a link, a write-protected file refused). On failure an existing
// target stays as it was, and it throws tolvar::Error naming the file: kTooManyColumns for more
// than 256 columns, the file's kinds (kIsFolder, kAccessDenied, kDiskFull, ...) otherwise, or
// whatever the source throws.
//
// The writer reads the source twice (to plan the file, then to write it) and keeps only the
// distinct texts and one block of output, never a copy of the sheet.
#ifndef TOLVAR_OUTPUT_XLS_XLS_WORKBOOK_WRITER_H_
#define TOLVAR_OUTPUT_XLS_XLS_WORKBOOK_WRITER_H_

#include <filesystem>
#include <functional>

#include "core/write_progress.h"
#include "output/xls/biff8_stream.h"
#include "output/xls/sheet_source.h"

namespace tolvar {

class XlsWorkbookWriter {
 public:
  void Write(const SheetSource& source, const std::filesystem::path& target,
             const WriteProgress& progress = {});
};

// The Workbook stream alone, without its container: for tests and for reading a source into
// memory. Throws tolvar::Error of kind kTooManyColumns for more than 256 columns, and whatever
// the sink or the source throws.
void WriteWorkbookStream(const SheetSource& source, ByteSink& sink,
                         const WriteProgress& progress = {});

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_XLS_XLS_WORKBOOK_WRITER_H_
