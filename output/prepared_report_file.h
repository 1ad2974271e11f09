// Prepared reports saved to and opened from a file of our own ("*.tzr"): the pages exactly as
// they were prepared, with the report's data, so that an opened report renders the same pages.
//
// Layout (QDataStream, big-endian, Qt 6.0 stream version): the magic "TOLVARPR", a quint32
// format version (1), then the page size, margin, title values, rows and sums, then the pages
// with their texts and lines. A file of another program, of a newer version, cut short or
// damaged is refused.
#ifndef TOLVAR_OUTPUT_PREPARED_REPORT_FILE_H_
#define TOLVAR_OUTPUT_PREPARED_REPORT_FILE_H_

#include <QString>

#include <filesystem>

#include "core/error.h"
#include "output/prepared_report.h"

namespace tolvar {

// Kind kDamaged for a file that is not a prepared report, of a newer version or damaged;
// kFileNotFound, kAccessDenied or kIoError when it cannot be opened, written or renamed.
class PreparedReportFileError : public Error {
 public:
  PreparedReportFileError(ErrorKind kind, const QString& message);
  // The message as Unicode text, for display.
  const QString& displayText() const { return message_; }

 private:
  QString message_;
};

// The suffix of the file, without the dot.
QString PreparedReportFileSuffix();

// Writes through a temporary file renamed over `path`. Throws PreparedReportFileError.
void SavePreparedReport(const PreparedReport& report, const std::filesystem::path& path);

// Throws PreparedReportFileError for a file that cannot be read, is not a prepared report, is
// of a newer version or is damaged.
PreparedReport OpenPreparedReport(const std::filesystem::path& path);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_PREPARED_REPORT_FILE_H_
