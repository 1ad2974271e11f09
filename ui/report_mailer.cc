#include "ui/report_mailer.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QProgressDialog>
#include <QThread>

#include <memory>

#include "output/report_mail.h"
#include "ui/error_report.h"
#include "ui/mail_dialog.h"

namespace tolvar {

bool MailReport(QWidget* parent, const PreparedReport& report,
                const std::vector<ReportExporter*>& formats, QSettings& settings,
                PasswordStore& passwords) {
  QList<QPair<QString, QString>> offered;
  for (ReportExporter* exporter : formats) {
    offered.append({exporter->fileSuffix(), exporter->formatName()});
  }
  MailDialog dialog(settings, passwords, offered, parent);
  if (dialog.exec() != QDialog::Accepted) return false;

  const QString title = ApplicationTitle();
  ReportExporter* exporter = nullptr;
  for (ReportExporter* candidate : formats) {
    if (candidate->fileSuffix() == dialog.mailSettings().attachmentFormat) exporter = candidate;
  }
  if (!exporter) return false;

  MailMessage message = dialog.message();
  QString error;
  if (!AttachReport(report, *exporter, message, &error)) {
    QMessageBox::critical(parent, title, error);
    return false;
  }

  const SmtpAccount account = dialog.account();
  QProgressDialog progress(QStringLiteral("E-posta %1 sunucusuna gönderiliyor…").arg(account.host),
                           QString(), 0, 0, parent);
  progress.setWindowTitle(title);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  progress.setValue(0);

  SmtpMailSender sender;
  bool sent = false;
  QEventLoop loop;
  std::unique_ptr<QThread> worker(
      QThread::create([&] { sent = sender.send(account, message); }));
  QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker->wait();
  progress.close();

  if (!sent) {
    QMessageBox::critical(parent, title, sender.errorString());
    return false;
  }
  dialog.storePasswordAfterSend();
  QMessageBox::information(parent, title,
                           QStringLiteral("E-posta gönderildi: %1").arg(message.to.join(", ")));
  return true;
}

}  // namespace tolvar
