// The exports that the report preview offers. The preview shows one menu entry per export (and
// a tool bar button for the quick ones) and knows nothing else about them: a new format is
// added by adding its entry to ReportExports().
#ifndef TOLVAR_UI_REPORT_EXPORTS_H_
#define TOLVAR_UI_REPORT_EXPORTS_H_

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "output/report/prepared_report.h"
#include "output/export/report_exporter.h"

class QWidget;

namespace tolvar {

struct ReportExportEntry {
  QString menuText;          // "PDF dosyası..."
  bool quickButton = false;  // also a button on the preview's tool bar
  // Runs the export of `report` with `parent` as the parent of its dialogs; reports its own
  // errors.
  std::function<void(QWidget* parent, const PreparedReport& report)> run;
};

// Makes the exporter after asking for its settings; nullptr when the user cancels.
using ConfigureExporter = std::function<std::unique_ptr<ReportExporter>(QWidget* parent)>;

// An export to a file: the settings dialog (`configure`), the file dialog, then RunFileExport.
ReportExportEntry FileExportEntry(const QString& menuText, bool quickButton,
                                  ConfigureExporter configure);

// Writes through the export runner (a progress dialog, then the error box with the writer's
// message when it fails); an existing file is replaced without asking (and kept when writing
// fails). Returns whether the file was written.
bool RunFileExport(QWidget* parent, ReportExporter& exporter, const PreparedReport& report,
                   const std::filesystem::path& target);

// The format's suffix and name as the menus show them.
QString FormatSuffix(const ReportFormat& format);
QString FormatName(const ReportFormat& format);

// Every export the preview offers, in menu order: the formats of the table of formats, then the
// e-mail.
std::vector<ReportExportEntry> ReportExports();

}  // namespace tolvar

#endif  // TOLVAR_UI_REPORT_EXPORTS_H_
