/*
 * Runs an export chosen in the preview. A settings dialog yields the target file, then the write
 * runs under a modal progress dialog that is kept painting by processing non-input events between
 * steps. A failure shows the exporter's message in an error box. If the dialog asks for it, the
 * written file is then printed as plain text. PrintText lays out lines top to bottom in a small
 * fixed-pitch font, starting a new sheet at each form feed and whenever the next line would fall
 * below the page.
 */
#include "ui/report_export_runner.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>

#include "ui/export_settings_dialog.h"

namespace tolvar {
namespace {

// Prints plain text in a fixed-pitch font, a new sheet at every form feed and where a sheet is
// full.
void PrintText(QWidget* parent, const QString& text) {
  // Default printer settings; the print dialog lets the user change them before painting starts.
  QPrinter printer;
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("Yazdır"));
  if (dialog.exec() != QDialog::Accepted) return;
  QPainter painter;
  if (!painter.begin(&printer)) {
    QMessageBox::critical(parent, QStringLiteral("Yazdır"),
                          QStringLiteral("Yazıcıya yazdırılamadı."));
    return;
  }
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSizeF(7.0);
  painter.setFont(font);
  const int lineHeight = painter.fontMetrics().lineSpacing();
  const QRect page = painter.viewport();
  // y is the text baseline, so the first line starts one line height down to keep its ascent on
  // the sheet.
  int y = lineHeight;
  // Each part between form feeds starts on its own sheet.
  const QStringList sheets = text.split(QLatin1Char('\f'));
  for (qsizetype s = 0; s < sheets.size(); ++s) {
    if (s > 0) {
      printer.newPage();
      y = lineHeight;
    }
    for (const QString& line : sheets.at(s).split(QStringLiteral("\r\n"))) {
      // The check comes before drawing, so a line whose baseline would pass the viewport's bottom
      // goes to the next sheet.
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

bool ExportWithProgress(QWidget* parent, ReportExporter& exporter, const PreparedReport& report,
                        const std::filesystem::path& target, QString* error) {
  // A maximum of 0 makes the dialog a busy indicator until the exporter reports a total.
  QProgressDialog progress(QStringLiteral("%1 yazılıyor…").arg(exporter.formatName()), QString(),
                           0, 0, parent);
  progress.setWindowTitle(QStringLiteral("Dışa aktar"));
  progress.setWindowModality(Qt::WindowModal);
  // A zero minimum duration plus setValue(0) shows the dialog at once, and processEvents paints it
  // before the write occupies the thread.
  progress.setMinimumDuration(0);
  progress.setValue(0);
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // The exporter calls back with done and total; the maximum changes only when the total does, and
  // user input is excluded so clicks cannot reach the window during the export.
  const bool written = exporter.write(report, target, [&progress](int done, int total) {
    if (progress.maximum() != total) progress.setMaximum(total);
    progress.setValue(done);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  progress.close();
  // error may be null; the message is then dropped and only the result returned.
  if (!written && error) *error = exporter.errorString();
  return written;
}

bool RunReportExport(QWidget* parent, ReportExporter& exporter, const PreparedReport& report,
                     QSettings& settings) {
  ExportSettingsDialog dialog(exporter, settings, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  QString error;
  if (!ExportWithProgress(parent, exporter, report, dialog.target(), &error)) {
    QMessageBox::critical(parent, QStringLiteral("Dışa aktar"), error);
    return false;
  }
  if (dialog.printAfterExport()) {
    // The path is converted through UTF-16 so that non-ASCII file names reach QFile intact.
    QFile file(QString::fromStdU16String(dialog.target().u16string()));
    // The file is read as UTF-8; if it cannot be opened, printing is skipped without a message and
    // the export still counts as written.
    if (file.open(QIODevice::ReadOnly)) PrintText(parent, QString::fromUtf8(file.readAll()));
  }
  return true;
}

}  // namespace tolvar
