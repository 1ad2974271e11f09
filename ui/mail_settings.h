// What the e-mail dialog remembers between uses (everything but the password), kept in
// QSettings under "Eposta/".
#ifndef TOLVAR_UI_MAIL_SETTINGS_H_
#define TOLVAR_UI_MAIL_SETTINGS_H_

#include <QSettings>
#include <QString>

namespace tolvar {

struct MailSettings {
  QString host;
  int port = 25;
  QString from;
  QString to;
  QString subject = QStringLiteral("Stok Zararı Faturası");
  QString body;
  QString login;
  QString attachmentFormat = QStringLiteral("pdf");  // an exporter's file suffix
  bool rememberPassword = true;

  static MailSettings Load(const QSettings& settings);
  void save(QSettings& settings) const;

  // The key under which the key store keeps this account's password.
  QString passwordKey() const;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_MAIL_SETTINGS_H_
