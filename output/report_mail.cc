/*
 * Turns a prepared report into an e-mail attachment and sends it. SendReport checks the message
 * first, then AttachReport exports into a temporary folder and reads the bytes back, and then the
 * SMTP sender delivers the message. A failure at each step gives its own MailError, and the error
 * text is set when `error` is not null.
 */
#include "output/report_mail.h"

#include <QFile>
#include <QTemporaryDir>

namespace tolvar {

QString AttachmentType(const QString& suffix) {
  const QString s = suffix.toLower();
  if (s == QLatin1String("pdf")) return QStringLiteral("application/pdf");
  if (s == QLatin1String("html")) return QStringLiteral("text/html; charset=UTF-8");
  if (s == QLatin1String("csv")) return QStringLiteral("text/csv; charset=UTF-8");
  if (s == QLatin1String("txt")) return QStringLiteral("text/plain; charset=UTF-8");
  if (s == QLatin1String("xlsx")) {
    return QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
  }
  return QStringLiteral("application/octet-stream");
}

bool AttachReport(const PreparedReport& report, ReportExporter& exporter, MailMessage& message,
                  QString* error) {
  // The folder and the file written into it are deleted when `folder` goes out of scope at return.
  // That is why the bytes are read into memory before returning.
  QTemporaryDir folder;
  if (!folder.isValid()) {
    if (error) *error = QStringLiteral("Ek dosya için geçici klasör oluşturulamadı.");
    return false;
  }
  const QString name = QStringLiteral("Stok Zararı Faturası.") + exporter.fileSuffix();
  const QString path = folder.filePath(name);
  if (!exporter.write(report, std::filesystem::path(path.toStdU16String()))) {
    if (error) *error = exporter.errorString();
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("Ek dosya okunamadı: %1").arg(file.errorString());
    return false;
  }
  // The MIME type is derived from the exporter's own suffix, so an exporter with an unlisted
  // suffix is attached as application/octet-stream.
  message.attachments.push_back({name, AttachmentType(exporter.fileSuffix()), file.readAll()});
  return true;
}

MailError SendReport(const PreparedReport& report, ReportExporter& exporter,
                     const SmtpAccount& account, MailMessage message, QString* error) {
  // The message is checked before anything is exported, so an invalid message costs no export.
  const QString invalid = CheckMailMessage(message);
  if (!invalid.isEmpty()) {
    if (error) *error = invalid;
    return MailError::kInvalidMessage;
  }
  if (!AttachReport(report, exporter, message, error)) return MailError::kAttachment;
  SmtpMailSender sender;
  if (sender.send(account, message)) return MailError::kNone;
  if (error) *error = sender.errorString();
  return sender.error();
}

}  // namespace tolvar
