#include "ui/report_exports.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSettings>

#include "output/qt_path.h"
#include "output/report_exporter_factory.h"
#include "ui/error_report.h"
#include "output/keychain_password_store.h"
#include "ui/pdf_export_dialog.h"
#include "ui/report_export_runner.h"
#include "ui/report_mailer.h"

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
    QMessageBox::critical(parent, ApplicationTitle(), exporter.errorString());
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
  // The writers of this program's own formats: their settings dialog holds the file name too.
  const struct {
    const char* suffix;
    QString menuText;
  } files[] = {{"html", QStringLiteral("HTML dosyası...")},
               {"csv", QStringLiteral("CSV dosyası...")},
               {"txt", QStringLiteral("Metin dosyası (nokta vuruşlu yazıcılar için)...")},
               {"xlsx", QStringLiteral("Excel tablosu (xlsx)...")}};
  for (const auto& file : files) {
    const QString suffix = QString::fromLatin1(file.suffix);
    ReportExportEntry entry;
    entry.menuText = file.menuText;
    entry.run = [suffix](QWidget* parent, const PreparedReport& report) {
      const std::unique_ptr<ReportExporter> exporter = MakeReportExporter(suffix);
      QSettings settings;
      RunReportExport(parent, *exporter, report, settings);
    };
    entries.push_back(std::move(entry));
  }

  ReportExportEntry mail;
  mail.menuText = QStringLiteral("E-posta ile gönder...");
  mail.quickButton = true;
  mail.run = [](QWidget* parent, const PreparedReport& report) {
    std::vector<std::unique_ptr<ReportExporter>> owned;
    std::vector<ReportExporter*> formats;
    for (const QString& suffix : ReportFormatSuffixes()) {
      owned.push_back(MakeReportExporter(suffix));
      formats.push_back(owned.back().get());
    }
    QSettings settings;
    KeychainPasswordStore passwords;
    MailReport(parent, report, formats, settings, passwords);
  };
  entries.push_back(std::move(mail));
  return entries;
}

}  // namespace tolvar
