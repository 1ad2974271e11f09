/*
 * Wraps a libxlsxwriter workbook that writes into the file replacement's temporary file: the
 * constructor opens it, Commit() closes it and puts the file in place, and the destructor closes a
 * workbook that was never committed.
 */
#include "output/xls/xlsx_file.h"

#include <QString>

#include "core/error.h"
#include "core/file_error.h"

namespace tolvar {

XlsxFile::XlsxFile(const std::filesystem::path& target, bool constantMemory)
    : target_(target), replacement_(target) {
  replacement_.CloseForWriter();
  // The library takes a char path, so the temporary path goes through UTF-16 into UTF-8.
  const QByteArray path =
      QString::fromStdU16String(replacement_.temporaryPath().u16string()).toUtf8();
  lxw_workbook_options options{};
  options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
  workbook_ = workbook_new_opt(path.constData(), &options);
  if (workbook_ == nullptr) throw FileError(FileAction::kCreate, target_, ErrorKind::kIoError);
}

XlsxFile::~XlsxFile() {
  if (workbook_ != nullptr) workbook_close(workbook_);
}

void XlsxFile::Commit() {
  // A failure kept earlier is thrown before closing; the workbook stays open, so the destructor
  // closes it and the replacement is never committed.
  if (firstError_ != LXW_NO_ERROR) {
    throw FileError(FileAction::kWrite, target_, ErrorKind::kIoError, lxw_strerror(firstError_));
  }
  // workbook_ is cleared before closing so that the destructor does not close it a second time,
  // even when the close fails.
  lxw_workbook* workbook = workbook_;
  workbook_ = nullptr;
  const lxw_error closed = workbook_close(workbook);
  if (closed != LXW_NO_ERROR) {
    throw FileError(FileAction::kWrite, target_, ErrorKind::kIoError, lxw_strerror(closed));
  }
  replacement_.Commit();
}

}  // namespace tolvar
