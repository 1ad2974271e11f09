#include "ui/report_exports.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>

#include "output/qt_path.h"
#include "ui/pdf_export_dialog.h"

namespace tolvar {

ReportExportEntry FileExportEntry(const QString& menuText, bool quickButton,
                                  ConfigureExporter configure) {
  ReportExportEntry entry;
  entry.menuText = menuText;
  entry.quickButton = quickButton;
  entry.run = [configure](QWidget* parent, const PreparedReport& report) {
    std::unique_ptr<ReportExporter> exporter = configure(parent);
    if (!exporter) return;
    const QString suffix = exporter->fileSuffix();
    QString file = QFileDialog::getSaveFileName(
        parent, QStringLiteral("Dışa aktar: %1").arg(exporter->formatName()),
        QStringLiteral("stok_zarari_faturasi.") + suffix,
        QStringLiteral("%1 dosyası (*.%2)").arg(exporter->formatName(), suffix));
    if (file.isEmpty()) return;
    if (!file.endsWith(u'.' + suffix, Qt::CaseInsensitive)) file += u'.' + suffix;
    RunFileExport(parent, *exporter, report, QStringToPath(file));
  };
  return entry;
}

bool RunFileExport(QWidget* parent, ReportExporter& exporter, const PreparedReport& report,
                   const std::filesystem::path& target) {
  QProgressDialog progress(QStringLiteral("%1 dosyası yazılıyor...").arg(exporter.formatName()),
                           QString(), 0, 1, parent);
  progress.setWindowTitle(QStringLiteral("Dışa aktarılıyor"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  const bool written = exporter.write(report, target, [&progress](int done, int total) {
    progress.setMaximum(total);
    progress.setValue(done);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  progress.reset();
  if (!written) {
    QMessageBox::critical(parent, QStringLiteral("Dışa aktarma hatası"), exporter.errorString());
  }
  return written;
}

std::vector<ReportExportEntry> ReportExports() {
  std::vector<ReportExportEntry> entries;
  entries.push_back(FileExportEntry(
      QStringLiteral("PDF dosyası..."), true,
      [](QWidget* parent) -> std::unique_ptr<ReportExporter> {
        PdfExportDialog dialog(parent);
        if (dialog.exec() != QDialog::Accepted) return nullptr;
        return std::make_unique<PdfReportExporter>(dialog.options());
      }));
  return entries;
}

}  // namespace tolvar
