/*
 * Sends the report by e-mail. The dialog offers each exporter's suffix and name. The exporter
 * whose suffix matches the chosen attachment format writes the report into the message under
 * ExportRunner, and the message then goes to the SMTP server through RunInBackground. The password
 * is stored only after a successful send, and a final box lists the recipients.
 */
#include "ui/report_mailer.h"

#include <QMessageBox>

#include "output/mail/report_mail.h"
#include "ui/error_report.h"
#include "ui/export_runner.h"
#include "ui/qt_export_feedback.h"
#include "ui/report_exports.h"
#include "ui/mail_dialog.h"

namespace tolvar {

bool MailReport(QWidget* parent, const PreparedReport& report,
                const std::vector<ReportExporter*>& formats, QSettings& settings,
                PasswordStore& passwords) {
  QList<QPair<QString, QString>> offered;
  for (ReportExporter* exporter : formats) {
    offered.append({FormatSuffix(exporter->Format()), FormatName(exporter->Format())});
  }
  MailDialog dialog(settings, passwords, offered, parent);
  if (dialog.exec() != QDialog::Accepted) return false;

  const QString title = ApplicationTitle();
  ReportExporter* exporter = nullptr;
  // When several exporters match, the last one wins; if none matches, the call ends with false and
  // no message.
  for (ReportExporter* candidate : formats) {
    if (FormatSuffix(candidate->Format()) == dialog.mailSettings().attachmentFormat) {
      exporter = candidate;
    }
  }
  if (!exporter) return false;

  MailMessage message = dialog.message();
  QtExportFeedback feedback(parent);
  ExportRunner runner(feedback);
  if (!runner.Run(QStringLiteral("%1 dosyası yazılıyor...").arg(FormatName(exporter->Format())),
                  [&](const WriteProgress&) { AttachReport(report, *exporter, message); })) {
    return false;
  }
  // The account is copied into a local before the background run, and the worker's lambda reads
  // that copy by reference.
  const SmtpAccount account = dialog.account();
  if (!runner.RunInBackground(
          QStringLiteral("E-posta %1 sunucusuna gönderiliyor…").arg(account.host),
          [&] { SmtpMailSender().Send(account, message); })) {
    return false;
  }
  // Reached only when sending succeeded, so a failed send stores no password.
  dialog.StorePasswordAfterSend();
  QMessageBox::information(parent, title,
                           QStringLiteral("E-posta gönderildi: %1").arg(message.to.join(", ")));
  return true;
}

}  // namespace tolvar
