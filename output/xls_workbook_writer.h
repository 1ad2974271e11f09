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
// write() creates or replaces `target` only when it succeeds, through core/file_replacement.h
// (a temporary file renamed over the target when complete, the replaced file's permissions
// kept, a link replaced as a link, a write-protected file refused). On failure an existing
// target stays as it was, and error() and errorString() say what failed (in Turkish, naming the
// file).
//
// The writer reads the source twice (to plan the file, then to write it) and keeps only the
// distinct texts and one block of output, never a copy of the sheet.
#ifndef TOLVAR_OUTPUT_XLS_WORKBOOK_WRITER_H_
#define TOLVAR_OUTPUT_XLS_WORKBOOK_WRITER_H_

#include <QString>

#include <filesystem>
#include <functional>

#include "output/biff8_stream.h"
#include "output/sheet_source.h"

namespace tolvar {

enum class XlsWriteError {
  kNone,
  kCreate,          // no file can go there: a folder or a write-protected file in its place,
                    // a missing folder, no permission
  kWrite,           // writing the workbook failed (disk full, the source failed)
  kReplace,         // the finished file could not be put in the target's place
  kTooManyColumns,  // more than the format's 256 columns
};

class XlsWorkbookWriter {
 public:
  // Called with (done, total) while the export runs; the window shows it as progress.
  using Progress = std::function<void(int done, int total)>;

  bool write(const SheetSource& source, const std::filesystem::path& target,
             const Progress& progress = {});

  XlsWriteError error() const { return error_; }
  QString errorString() const { return errorString_; }

 private:
  bool Fail(XlsWriteError error, QString message);

  XlsWriteError error_ = XlsWriteError::kNone;
  QString errorString_;
};

// The Workbook stream alone, without its container: for tests and for reading a source into
// memory. Throws XlsTooManyColumns for more than 256 columns, and whatever the sink or the
// source throws.
void WriteWorkbookStream(const SheetSource& source, ByteSink& sink,
                         const XlsWorkbookWriter::Progress& progress = {});

class XlsTooManyColumns : public std::exception {
 public:
  const char* what() const noexcept override { return "more than 256 columns"; }
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_XLS_WORKBOOK_WRITER_H_
