// One writer per file format of the invoice report, behind one interface.
//
// Write() creates or replaces `target` only when it succeeds, through core/file_replacement.h:
// a temporary file in the same folder renamed over the target when complete, so a failed
// export leaves an existing file as it was. It throws tolvar::Error, naming the file, with the
// kind of the failure (kDiskFull, kAccessDenied, kIsFolder, ...).
#ifndef TOLVAR_OUTPUT_EXPORT_REPORT_EXPORTER_H_
#define TOLVAR_OUTPUT_EXPORT_REPORT_EXPORTER_H_

#include <filesystem>
#include <functional>

#include "core/write_progress.h"
#include "output/export/report_formats.h"
#include "output/report/prepared_report.h"

namespace tolvar {

class ReportExporter {
 public:
  virtual ~ReportExporter() = default;

  // The format's entry in the table of formats.
  virtual const ReportFormat& Format() const = 0;

  virtual void Write(const PreparedReport& report, const std::filesystem::path& target,
                     const WriteProgress& progress = {}) = 0;
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_EXPORT_REPORT_EXPORTER_H_
