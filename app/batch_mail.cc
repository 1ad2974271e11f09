#include "app/batch_mail.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include "app/batch_invoice_reports.h"
#include "output/keychain_password_store.h"
#include "output/mail_message.h"
#include "output/report_mail.h"
#include "output/smtp_mail_sender.h"

namespace tolvar {
namespace {

QString Setting(const char* name) { return qEnvironmentVariable(name).trimmed(); }

bool Fail(std::string& error, const QString& text) {
  error = "Hata: " + text.toStdString();
  return false;
}

}  // namespace

bool MailInvoiceFiles(const std::filesystem::path& folder, const std::vector<std::string>& formats,
                      const std::string& to, std::string& error) {
  SmtpAccount account;
  account.host = Setting("TOLVAR_SMTP_HOST");
  if (account.host.isEmpty()) {
    return Fail(error, QStringLiteral("E-posta gönderilemedi: TOLVAR_SMTP_HOST (posta sunucusu) "
                                      "ayarlanmamış."));
  }
  const QString security = Setting("TOLVAR_SMTP_SECURITY");
  if (!security.isEmpty() && !ParseSmtpSecurity(security, &account.security)) {
    return Fail(error, QStringLiteral("E-posta gönderilemedi: TOLVAR_SMTP_SECURITY “%1” olamaz; "
                                      "starttls ya da tls olmalı.")
                           .arg(security));
  }
  const QString port = Setting("TOLVAR_SMTP_PORT");
  account.port = account.security == SmtpSecurity::kImplicitTls ? 465 : 587;
  if (!port.isEmpty()) {
    bool ok = false;
    account.port = port.toInt(&ok);
    if (!ok || account.port < 1 || account.port > 65535) {
      return Fail(error, QStringLiteral("E-posta gönderilemedi: TOLVAR_SMTP_PORT “%1” bir bağlantı "
                                        "noktası değil.")
                             .arg(port));
    }
  }
  account.login = Setting("TOLVAR_SMTP_USER");
  account.caFile = Setting("TOLVAR_SMTP_CA_FILE");
  account.password = qEnvironmentVariable("TOLVAR_SMTP_PASSWORD");
  if (!account.login.isEmpty() && account.password.isEmpty()) {
    KeychainPasswordStore store;
    if (store.read(SmtpPasswordKey(account.login, account.host, account.port),
                   &account.password) != PasswordStore::Status::kFound) {
      return Fail(error, QStringLiteral("E-posta gönderilemedi: %1 kullanıcısının şifresi yok "
                                        "(TOLVAR_SMTP_PASSWORD ayarlanmamış, anahtar deposunda da "
                                        "kayıtlı değil).")
                             .arg(account.login));
    }
  }

  MailMessage message;
  message.from = Setting("TOLVAR_SMTP_FROM");
  if (message.from.isEmpty()) {
    return Fail(error, QStringLiteral("E-posta gönderilemedi: TOLVAR_SMTP_FROM (gönderen adresi) "
                                      "ayarlanmamış."));
  }
  message.to = SplitAddresses(QString::fromStdString(to));
  message.subject = QStringLiteral("Stok Zararı Faturası");
  message.body = QStringLiteral("Stok zararı faturası ektedir.");
  for (const std::string& format : formats) {
    const std::filesystem::path path = folder / InvoiceReportFileName(format);
    QFile file(QString::fromStdU16String(path.u16string()));
    if (!file.open(QIODevice::ReadOnly)) {
      return Fail(error, QStringLiteral("E-posta gönderilemedi: “%1” okunamadı.")
                             .arg(file.fileName()));
    }
    const QString suffix = QString::fromStdString(format);
    message.attachments.push_back({QStringLiteral("Stok Zararı Faturası.") + suffix,
                                   AttachmentType(suffix), file.readAll()});
  }

  SmtpMailSender sender;
  if (!sender.send(account, message)) return Fail(error, sender.errorString());
  return true;
}

}  // namespace tolvar
