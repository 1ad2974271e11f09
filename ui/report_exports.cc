/*
 * Builds the list of exports the preview shows, from the format table that ReportFormats returns.
 * Formats with PDF options become file exports. For these, a configure step yields an exporter,
 * then a save file dialog asks for the target, then RunFileExport writes through ExportRunner with
 * QtExportFeedback. Other formats make their exporter by suffix and hand off to RunSettingsExport
 * with a default QSettings. An e-mail entry comes last; it makes one exporter per format and
 * passes them, with the keychain password store, to MailReport.
 */
#include "ui/report_exports.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSettings>

#include "output/qt_path.h"
#include "output/export/report_exporter_factory.h"
#include "ui/error_report.h"
#include "ui/export_runner.h"
#include "ui/qt_export_feedback.h"
#include "output/mail/keychain_password_store.h"
#include "ui/pdf_export_dialog.h"
#include "ui/report_settings_export.h"
#include "ui/report_mailer.h"

namespace tolvar {

ReportExportEntry FileExportEntry(const QString& menuText, bool quickButton,
                                  ConfigureExporter configure) {
  ReportExportEntry entry;
  entry.menuText = menuText;
  entry.quickButton = quickButton;
  // configure is captured by value, so the entry stays callable after this function returns.
  entry.run = [configure](QWidget* parent, const PreparedReport& report) {
    std::unique_ptr<ReportExporter> exporter = configure(parent);
    // A null exporter means the settings dialog was cancelled; nothing else is shown.
    if (!exporter) return;
    const QString suffix = FormatSuffix(exporter->Format());
    const QString name = FormatName(exporter->Format());
    QString file = QFileDialog::getSaveFileName(
        parent, QStringLiteral("Dışa aktar: %1").arg(name),
        QStringLiteral("stok_zarari_faturasi.") + suffix,
        QStringLiteral("%1 dosyası (*.%2)").arg(name, suffix));
    if (file.isEmpty()) return;
    // The suffix is appended when the typed name lacks it, compared without case: with suffix
    // "pdf", "fatura" becomes "fatura.pdf", while "FATURA.PDF" is kept.
    if (!file.endsWith(u'.' + suffix, Qt::CaseInsensitive)) file += u'.' + suffix;
    RunFileExport(parent, *exporter, report, QStringToPath(file));
  };
  return entry;
}

bool RunFileExport(QWidget* parent, ReportExporter& exporter, const PreparedReport& report,
                   const std::filesystem::path& target) {
  QtExportFeedback feedback(parent);
  // The write runs inside ExportRunner, which shows the label and hands the write its progress
  // reporter; the result says whether the file was written.
  return ExportRunner(feedback).Run(
      QStringLiteral("%1 dosyası yazılıyor...").arg(FormatName(exporter.Format())),
      [&](const WriteProgress& progress) { exporter.Write(report, target, progress); });
}

QString FormatSuffix(const ReportFormat& format) {
  // The format's texts are UTF-8 string views, so the length is passed explicitly instead of
  // relying on a terminating null.
  return QString::fromUtf8(format.suffix.data(), static_cast<qsizetype>(format.suffix.size()));
}

QString FormatName(const ReportFormat& format) {
  return QString::fromUtf8(format.name.data(), static_cast<qsizetype>(format.name.size()));
}

std::vector<ReportExportEntry> ReportExports() {
  std::vector<ReportExportEntry> entries;
  for (const ReportFormat& format : ReportFormats()) {
    const QString menuText =
        QString::fromUtf8(format.menuText.data(), static_cast<qsizetype>(format.menuText.size()));
    const std::string_view suffix = format.suffix;
    if (format.settingsDialog == ReportSettingsDialog::kPdfOptions) {
      entries.push_back(FileExportEntry(
          menuText, format.quickButton, [](QWidget* parent) -> std::unique_ptr<ReportExporter> {
            PdfExportDialog dialog(parent);
            if (dialog.exec() != QDialog::Accepted) return nullptr;
            return std::make_unique<PdfReportExporter>(dialog.options());
          }));
      continue;
    }
    // The writers of this program's own formats: their settings dialog holds the file name too.
    ReportExportEntry entry;
    entry.menuText = menuText;
    entry.quickButton = format.quickButton;
    // Each run makes a fresh exporter from the suffix and a fresh default QSettings, so runs share
    // only what the settings store holds.
    entry.run = [suffix](QWidget* parent, const PreparedReport& report) {
      const std::unique_ptr<ReportExporter> exporter = MakeReportExporter(suffix);
      QSettings settings;
      RunSettingsExport(parent, *exporter, report, settings);
    };
    entries.push_back(std::move(entry));
  }

  ReportExportEntry mail;
  mail.menuText = QStringLiteral("E-posta ile gönder...");
  mail.quickButton = true;
  mail.run = [](QWidget* parent, const PreparedReport& report) {
    // owned keeps one exporter per format alive for the call; formats is the plain pointer list
    // that MailReport takes, in table order.
    std::vector<std::unique_ptr<ReportExporter>> owned;
    std::vector<ReportExporter*> formats;
    for (const ReportFormat& format : ReportFormats()) {
      owned.push_back(MakeReportExporter(format.suffix));
      formats.push_back(owned.back().get());
    }
    QSettings settings;
    KeychainPasswordStore passwords;
    // The exporters are destroyed when the lambda returns, after MailReport has finished with
    // them.
    MailReport(parent, report, formats, settings, passwords);
  };
  entries.push_back(std::move(mail));
  return entries;
}

}  // namespace tolvar
