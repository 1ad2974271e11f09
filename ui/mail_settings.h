// What the e-mail dialog remembers between uses (everything but the password), kept in
// QSettings under "Eposta/".
#ifndef TOLVAR_UI_MAIL_SETTINGS_H_
#define TOLVAR_UI_MAIL_SETTINGS_H_

#include <QSettings>
#include <QString>

#include "output/mail/smtp_mail_sender.h"

namespace tolvar {

struct MailSettings {
  QString host;
  int port = 25;
  SmtpSecurity security = SmtpSecurity::kStartTls;
  QString caFile;  // a certificate authority of the server's own (PEM); empty: the system's
  QString from;
  QString to;
  QString subject = QStringLiteral("Stok Zararı Faturası");
  QString body;
  QString login;
  QString attachmentFormat = QStringLiteral("pdf");  // an exporter's file suffix
  bool rememberPassword = true;

  static MailSettings Load(const QSettings& settings);
  void Save(QSettings& settings) const;

  // The key under which the key store keeps this account's password: server, port and login,
  // so that a password is never offered to another server or for another login.
  QString PasswordKey() const;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_MAIL_SETTINGS_H_
