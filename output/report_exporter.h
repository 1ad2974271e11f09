// One writer per file format of the invoice report, behind one interface.
//
// write() creates or replaces `target` only when it succeeds: it writes a temporary file in the
// same folder and renames it over the target, so a failed export leaves an existing file as it
// was. On failure it returns false and errorString() says why, in Turkish, naming the file.
#ifndef TOLVAR_OUTPUT_REPORT_EXPORTER_H_
#define TOLVAR_OUTPUT_REPORT_EXPORTER_H_

#include <QString>

#include <filesystem>
#include <functional>

#include "output/prepared_report.h"

namespace tolvar {

class ReportExporter {
 public:
  // Called with (done, total) while the export runs; the window shows it as progress.
  using Progress = std::function<void(int done, int total)>;

  virtual ~ReportExporter() = default;

  // The format's name for menus ("PDF"), and the file name suffix without the dot ("pdf").
  virtual QString formatName() const = 0;
  virtual QString fileSuffix() const = 0;

  virtual bool write(const PreparedReport& report, const std::filesystem::path& target,
                     const Progress& progress = {}) = 0;
  virtual QString errorString() const = 0;
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_REPORT_EXPORTER_H_
