// An export of the invoice report from the preview: the format's settings dialog, then the
// export with a progress indicator, then the error (naming the file) if it failed. The text
// export can go on to the printer dialog and print the text.
#ifndef TOLVAR_UI_REPORT_EXPORT_RUNNER_H_
#define TOLVAR_UI_REPORT_EXPORT_RUNNER_H_

#include <QSettings>
#include <QString>

#include <filesystem>

#include "output/prepared_report.h"
#include "output/report_exporter.h"

class QWidget;

namespace tolvar {

// Shows the settings dialog and exports. True when the file was written.
bool RunReportExport(QWidget* parent, ReportExporter& exporter, const PreparedReport& report,
                     QSettings& settings);

// The export itself under a progress dialog. On failure returns false with the exporter's
// message in `error` (nothing shown).
bool ExportWithProgress(QWidget* parent, ReportExporter& exporter, const PreparedReport& report,
                        const std::filesystem::path& target, QString* error);

}  // namespace tolvar

#endif  // TOLVAR_UI_REPORT_EXPORT_RUNNER_H_
