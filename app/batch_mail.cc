/*
 * Builds an SMTP account and a message from the TOLVAR_SMTP_* environment variables and sends the
 * already-written invoice files as attachments. Settings are checked in order: host, security,
 * port, then login and password, then sender. The first problem throws an invalid-argument Error
 * with a Turkish message. Attachments are read from the output folder under the same file names
 * the report writer uses.
 */
#include "app/batch_mail.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include "app/batch_invoice_reports.h"
#include "core/error.h"
#include "core/file_error.h"
#include "output/export/report_formats.h"
#include "output/mail/keychain_password_store.h"
#include "output/mail/mail_message.h"
#include "output/mail/report_mail.h"
#include "output/mail/smtp_mail_sender.h"
#include "output/unicode_text.h"

namespace tolvar {
namespace {

// Surrounding whitespace is trimmed. An unset variable gives an empty string, which callers treat
// as not set.
QString Setting(const char* name) { return qEnvironmentVariable(name).trimmed(); }

[[noreturn]] void Fail(const QString& text) {
  throw Error(ErrorKind::kInvalidArgument, ToCp1254(text));
}

}  // namespace

void MailInvoiceFiles(const std::filesystem::path& folder, const std::vector<std::string>& formats,
                      const std::string& to) {
  SmtpAccount account;
  account.host = Setting("TOLVAR_SMTP_HOST");
  if (account.host.isEmpty()) {
    Fail(QStringLiteral("E-posta gönderilemedi: TOLVAR_SMTP_HOST (posta sunucusu) "
                                      "ayarlanmamış."));
  }
  const QString security = Setting("TOLVAR_SMTP_SECURITY");
  const std::optional<SmtpSecurity> parsed = ParseSmtpSecurity(security);
  // An empty setting keeps the account's default security; a non-empty one that ParseSmtpSecurity
  // rejects is an error.
  if (!security.isEmpty() && !parsed) {
    Fail(QStringLiteral("E-posta gönderilemedi: TOLVAR_SMTP_SECURITY “%1” olamaz; "
                                      "starttls ya da tls olmalı.")
                           .arg(security));
  }
  if (parsed) account.security = *parsed;
  const QString port = Setting("TOLVAR_SMTP_PORT");
  // The default port follows the chosen security: 465 for implicit TLS, 587 otherwise. For
  // example, TOLVAR_SMTP_SECURITY=tls with no port gives 465. A given port must parse as an
  // integer in 1–65535.
  account.port = account.security == SmtpSecurity::kImplicitTls ? 465 : 587;
  if (!port.isEmpty()) {
    bool ok = false;
    account.port = port.toInt(&ok);
    if (!ok || account.port < 1 || account.port > 65535) {
      Fail(QStringLiteral("E-posta gönderilemedi: TOLVAR_SMTP_PORT “%1” bir bağlantı "
                                        "noktası değil.")
                             .arg(port));
    }
  }
  account.login = Setting("TOLVAR_SMTP_USER");
  account.caFile = Setting("TOLVAR_SMTP_CA_FILE");
  // The password is read untrimmed, unlike the other settings, so spaces at its ends stay part of
  // it.
  account.password = qEnvironmentVariable("TOLVAR_SMTP_PASSWORD");
  // The key store is consulted only when a login is set and the environment gave no password. Its
  // key combines login, host and port, so the port must be settled before this point.
  if (!account.login.isEmpty() && account.password.isEmpty()) {
    const PasswordStore::Entry stored =
        KeychainPasswordStore().Read(SmtpPasswordKey(account.login, account.host, account.port));
    account.password = stored.password;
    if (stored.status != PasswordStore::Status::kFound) {
      Fail(QStringLiteral("E-posta gönderilemedi: %1 kullanıcısının şifresi yok "
                                        "(TOLVAR_SMTP_PASSWORD ayarlanmamış, anahtar deposunda da "
                                        "kayıtlı değil).")
                             .arg(account.login));
    }
  }

  MailMessage message;
  message.from = Setting("TOLVAR_SMTP_FROM");
  if (message.from.isEmpty()) {
    Fail(QStringLiteral("E-posta gönderilemedi: TOLVAR_SMTP_FROM (gönderen adresi) "
                                      "ayarlanmamış."));
  }
  message.to = SplitAddresses(QString::fromStdString(to));
  message.subject = QStringLiteral("Stok Zararı Faturası");
  message.body = QStringLiteral("Stok zararı faturası ektedir.");
  // Each file must already exist from the --out step; a missing one throws FileError before
  // anything is sent. A format not found by FindReportFormat is attached as
  // application/octet-stream.
  for (const std::string& format : formats) {
    const std::filesystem::path path = folder / InvoiceReportFileName(format);
    QFile file(QString::fromStdU16String(path.u16string()));
    if (!file.open(QIODevice::ReadOnly)) {
      throw FileError(FileAction::kRead, path, ErrorKind::kIoError, ToCp1254(file.errorString()));
    }
    const ReportFormat* known = FindReportFormat(format);
    const QString suffix = QString::fromStdString(format);
    message.attachments.push_back(
        {QStringLiteral("Stok Zararı Faturası.") + suffix,
         known != nullptr ? QString::fromUtf8(known->mimeType.data(),
                                              static_cast<qsizetype>(known->mimeType.size()))
                          : QStringLiteral("application/octet-stream"),
         file.readAll()});
  }
  SmtpMailSender().Send(account, message);
}

}  // namespace tolvar
