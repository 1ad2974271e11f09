/*
 * Loads and saves the e-mail dialog's remembered choices through QSettings under the "Eposta/"
 * group, and builds the key for the account's stored password. Load starts from a
 * default-constructed MailSettings, so any missing key keeps that field's default, and it repairs
 * an unusable port or security name. Save writes every field back under the same keys Load reads.
 */
#include "ui/mail_settings.h"

#include "output/mail/password_store.h"

namespace tolvar {

MailSettings MailSettings::Load(const QSettings& settings) {
  MailSettings m;
  m.host = settings.value(QStringLiteral("Eposta/Sunucu"), m.host).toString();
  m.port = settings.value(QStringLiteral("Eposta/Port"), m.port).toInt();
  // toInt gives 0 for a non-numeric value, so a corrupt entry lands here too; for example 0 or
  // 70000 both become 25.
  if (m.port < 1 || m.port > 65535) m.port = 25;
  // Port 465 is TLS from the start unless the settings say otherwise.
  const QString security =
      settings.value(QStringLiteral("Eposta/Guvenlik"), m.port == 465 ? "tls" : "starttls")
          .toString();
  // The port-based default applies only when the key is missing; a stored name that
  // ParseSmtpSecurity rejects falls back to STARTTLS even on port 465.
  m.security = ParseSmtpSecurity(security).value_or(SmtpSecurity::kStartTls);
  m.caFile = settings.value(QStringLiteral("Eposta/SertifikaDosyasi"), m.caFile).toString();
  m.from = settings.value(QStringLiteral("Eposta/Gonderen"), m.from).toString();
  m.to = settings.value(QStringLiteral("Eposta/Alici"), m.to).toString();
  m.subject = settings.value(QStringLiteral("Eposta/Konu"), m.subject).toString();
  m.body = settings.value(QStringLiteral("Eposta/Ileti"), m.body).toString();
  m.login = settings.value(QStringLiteral("Eposta/Kullanici"), m.login).toString();
  m.attachmentFormat = settings.value(QStringLiteral("Eposta/EkBicimi"), m.attachmentFormat).toString();
  m.rememberPassword =
      settings.value(QStringLiteral("Eposta/SifreyiHatirla"), m.rememberPassword).toBool();
  return m;
}

void MailSettings::Save(QSettings& settings) const {
  settings.setValue(QStringLiteral("Eposta/Sunucu"), host);
  settings.setValue(QStringLiteral("Eposta/Port"), port);
  // Stored as its name, the form Load parses back.
  settings.setValue(QStringLiteral("Eposta/Guvenlik"), SmtpSecurityName(security));
  settings.setValue(QStringLiteral("Eposta/SertifikaDosyasi"), caFile);
  settings.setValue(QStringLiteral("Eposta/Gonderen"), from);
  settings.setValue(QStringLiteral("Eposta/Alici"), to);
  settings.setValue(QStringLiteral("Eposta/Konu"), subject);
  settings.setValue(QStringLiteral("Eposta/Ileti"), body);
  settings.setValue(QStringLiteral("Eposta/Kullanici"), login);
  settings.setValue(QStringLiteral("Eposta/EkBicimi"), attachmentFormat);
  settings.setValue(QStringLiteral("Eposta/SifreyiHatirla"), rememberPassword);
}

QString MailSettings::PasswordKey() const {
  // Built from the current login, host and port, so changing any one of them looks up a different
  // stored password.
  return SmtpPasswordKey(login, host, port);
}

}  // namespace tolvar
