// Prepared reports saved to and opened from a file of our own ("*.tzr"): the pages exactly as
// they were prepared, with the report's data, so that an opened report renders the same pages.
//
// Layout (QDataStream, big-endian, Qt 6.0 stream version): the magic "TOLVARPR", a quint32
// format version (1), then the page size, margin, title values, rows and sums, then the pages
// with their texts and lines. A file of another program, of a newer version, cut short or
// damaged is refused.
#ifndef TOLVAR_OUTPUT_REPORT_PREPARED_REPORT_FILE_H_
#define TOLVAR_OUTPUT_REPORT_PREPARED_REPORT_FILE_H_

#include <QString>

#include <filesystem>

#include "core/error.h"
#include "output/report/prepared_report.h"

namespace tolvar {

// The suffix of the file, without the dot.
QString PreparedReportFileSuffix();

// Writes through a temporary file renamed over `path`. Throws tolvar::Error naming the file.
void SavePreparedReport(const PreparedReport& report, const std::filesystem::path& path);

// Throws tolvar::Error naming the file: kDamaged for a file that is not a prepared report, is
// of a newer version or is damaged; kFileNotFound, kAccessDenied or kIoError when it cannot be
// read.
PreparedReport OpenPreparedReport(const std::filesystem::path& path);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_REPORT_PREPARED_REPORT_FILE_H_
