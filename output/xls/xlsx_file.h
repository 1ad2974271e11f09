// An .xlsx file that libxlsxwriter writes by its name, through core/file_replacement.h: the
// workbook goes to the replacement's temporary file and into place only when the library has
// closed it without error. The library formats numbers with printf, so the C library's classic
// locale holds while the file lives (core/classic_locale.h). Errors are tolvar::Error naming
// the target, the library's own text as the detail.
#ifndef TOLVAR_OUTPUT_XLS_XLSX_FILE_H_
#define TOLVAR_OUTPUT_XLS_XLSX_FILE_H_

#include <xlsxwriter.h>

#include <filesystem>

#include "core/classic_locale.h"
#include "core/file_replacement.h"

namespace tolvar {

class XlsxFile {
 public:
  // `constantMemory`: rows go to the file as they come (a row once left cannot be written).
  XlsxFile(const std::filesystem::path& target, bool constantMemory);
  ~XlsxFile();
  XlsxFile(const XlsxFile&) = delete;
  XlsxFile& operator=(const XlsxFile&) = delete;

  lxw_workbook* workbook() const { return workbook_; }

  // Keeps the first failure of a library call; Commit() reports it.
  lxw_error Keep(lxw_error error) {
    if (firstError_ == LXW_NO_ERROR) firstError_ = error;
    return error;
  }

  bool Failed() const { return firstError_ != LXW_NO_ERROR; }

  // Closes the workbook and puts the file in place; throws on the first failure kept or met.
  void Commit();

 private:
  ClassicLocaleScope classic_;
  std::filesystem::path target_;
  FileReplacement replacement_;
  lxw_workbook* workbook_ = nullptr;
  lxw_error firstError_ = LXW_NO_ERROR;
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_XLS_XLSX_FILE_H_
