// An export of the invoice report from the preview: the format's settings dialog, then the
// export with a progress indicator, then the error (naming the file) if it failed. The text
// export can go on to the printer dialog and print the text.
#ifndef TOLVAR_UI_REPORT_SETTINGS_EXPORT_H_
#define TOLVAR_UI_REPORT_SETTINGS_EXPORT_H_

#include <QSettings>
#include <QString>

#include "output/report/prepared_report.h"
#include "output/export/report_exporter.h"

class QWidget;

namespace tolvar {

// Shows the settings dialog and exports (through RunFileExport of ui/report_exports.h). True
// when the file was written.
bool RunSettingsExport(QWidget* parent, ReportExporter& exporter, const PreparedReport& report,
                     QSettings& settings);

}  // namespace tolvar

#endif  // TOLVAR_UI_REPORT_SETTINGS_EXPORT_H_
