/*
 * Runs an export from its settings dialog and can then print the written file as text.
 * RunSettingsExport shows the dialog, exports to its target through RunFileExport, reads that file
 * back as UTF-8 and passes it to PrintText, which prints it in a 7-point fixed-pitch font.
 */
#include "ui/report_settings_export.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "ui/error_report.h"
#include "ui/export_settings_dialog.h"
#include "ui/report_exports.h"

namespace tolvar {
namespace {

// Prints plain text in a fixed-pitch font, a new sheet at every form feed and where a sheet is
// full.
void PrintText(QWidget* parent, const QString& text) {
  QPrinter printer;
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("Yazdır"));
  if (dialog.exec() != QDialog::Accepted) return;
  QPainter painter;
  if (!painter.begin(&printer)) {
    QMessageBox::critical(parent, ApplicationTitle(), QStringLiteral("Yazıcıya yazdırılamadı."));
    return;
  }
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSizeF(7.0);
  painter.setFont(font);
  const int lineHeight = painter.fontMetrics().lineSpacing();
  const QRect page = painter.viewport();
  // y is the baseline of the next line, so the first line starts one line height down.
  int y = lineHeight;
  const QStringList sheets = text.split(QLatin1Char('\f'));
  for (qsizetype s = 0; s < sheets.size(); ++s) {
    if (s > 0) {
      printer.newPage();
      y = lineHeight;
    }
    for (const QString& line : sheets.at(s).split(QStringLiteral("\r\n"))) {
      // With a line height of 10 and a height of 95, the tenth line (y 100) starts a new sheet.
      if (y > page.height()) {
        printer.newPage();
        y = lineHeight;
      }
      painter.drawText(0, y, line);
      y += lineHeight;
    }
  }
  painter.end();
}

}  // namespace

bool RunSettingsExport(QWidget* parent, ReportExporter& exporter, const PreparedReport& report,
                     QSettings& settings) {
  ExportSettingsDialog dialog(exporter, settings, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  if (!RunFileExport(parent, exporter, report, dialog.target())) return false;
  if (dialog.printAfterExport()) {
    QFile file(QString::fromStdU16String(dialog.target().u16string()));
    // If the file cannot be reopened, nothing prints and the export still returns true.
    if (file.open(QIODevice::ReadOnly)) PrintText(parent, QString::fromUtf8(file.readAll()));
  }
  return true;
}

}  // namespace tolvar
