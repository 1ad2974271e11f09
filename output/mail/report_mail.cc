/*
 * Exports a report into a QTemporaryDir, reads the file back into an attachment and sends the
 * message through SmtpMailSender.
 */
#include "output/mail/report_mail.h"

#include <QFile>
#include <QTemporaryDir>

#include "core/cp1254.h"
#include "core/error.h"
#include "core/file_error.h"
#include "output/qt_path.h"
#include "output/unicode_text.h"

namespace tolvar {

void AttachReport(const PreparedReport& report, ReportExporter& exporter, MailMessage& message) {
  // The folder and the exported file in it are removed when this function returns, so the content
  // is read into memory here.
  QTemporaryDir folder;
  if (!folder.isValid()) {
    throw Error(ErrorKind::kIoError,
                Utf8ToCp1254("Ek dosya için geçici klasör oluşturulamadı."),
                ToCp1254(folder.errorString()));
  }
  const ReportFormat& format = exporter.Format();
  const QString name = QStringLiteral("Stok Zararı Faturası.") +
                       QString::fromUtf8(format.suffix.data(),
                                         static_cast<qsizetype>(format.suffix.size()));
  const QString path = folder.filePath(name);
  exporter.Write(report, QStringToPath(path));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw FileError(FileAction::kRead, QStringToPath(path), ErrorKind::kIoError,
                    ToCp1254(file.errorString()));
  }
  message.attachments.push_back(
      {name,
       QString::fromUtf8(format.mimeType.data(), static_cast<qsizetype>(format.mimeType.size())),
       file.readAll()});
}

void SendReport(const PreparedReport& report, ReportExporter& exporter,
                const SmtpAccount& account, MailMessage message) {
  // The message is checked before the report is exported, so a wrong address costs no export.
  // Attachments are added to this copy only, not to the caller's message.
  const QString invalid = CheckMailMessage(message);
  if (!invalid.isEmpty()) throw Error(ErrorKind::kInvalidArgument, ToCp1254(invalid));
  AttachReport(report, exporter, message);
  SmtpMailSender().Send(account, message);
}

}  // namespace tolvar
