// The e-mail dialog of the report preview: server, port, the kind of TLS (STARTTLS, or TLS from
// the start), a certificate authority of the server's own, sender, recipient, subject, message,
// login and password, and the format of the attached report. Everything but the password is
// remembered in QSettings; the password only in the key store, when the user lets it, under its
// server, port and login, and it is asked again when the key store cannot keep it. A password
// the key store filled in is taken away again as soon as the server, the port or the login
// changes, so that it never goes to another server. Accepting checks the fields first: an
// address or subject with a line break, or a login without a password, keeps the dialog open
// with a message. The password is stored only once a send with it has succeeded
// (storePasswordAfterSend), so that a wrong one is never kept.
#ifndef TOLVAR_UI_MAIL_DIALOG_H_
#define TOLVAR_UI_MAIL_DIALOG_H_

#include <QDialog>
#include <QList>
#include <QPair>
#include <QSettings>

#include "output/mail/smtp_mail_sender.h"
#include "ui/mail_settings.h"
#include "output/mail/password_store.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace tolvar {

class MailDialog : public QDialog {
  Q_OBJECT

 public:
  // `formats`: the attachment formats offered, as (file suffix, menu name).
  MailDialog(QSettings& settings, PasswordStore& passwords,
             const QList<QPair<QString, QString>>& formats, QWidget* parent = nullptr);

  MailSettings mailSettings() const;
  QString password() const;
  SmtpAccount account() const;
  MailMessage message() const;  // without the attachment

  // The problem that keeps the dialog from closing, or an empty string.
  QString problem() const;

  void accept() override;

  // After a send that succeeded: keeps the password in the key store under the account's key
  // when the user lets it (and says so when the store cannot keep it).
  void StorePasswordAfterSend();

  // For tests and for the window: the fields.
  QLineEdit* hostEdit() const { return host_; }
  QSpinBox* portEdit() const { return port_; }
  QComboBox* securityBox() const { return security_; }
  QLineEdit* caFileEdit() const { return caFile_; }
  QLineEdit* fromEdit() const { return from_; }
  QLineEdit* toEdit() const { return to_; }
  QLineEdit* subjectEdit() const { return subject_; }
  QPlainTextEdit* bodyEdit() const { return body_; }
  QLineEdit* loginEdit() const { return login_; }
  QLineEdit* passwordEdit() const { return password_; }
  QCheckBox* rememberPasswordBox() const { return remember_; }
  QComboBox* formatBox() const { return format_; }
  QLabel* passwordNote() const { return passwordNote_; }

 private:
  void LoadPassword();
  // The server, the port or the login changed: a password the key store gave for the old ones
  // goes (dropForeignPassword, at once), and once the edit is finished the new ones' password
  // is looked up (accountChanged).
  void DropForeignPassword();
  void AccountChanged();

  QSettings& settings_;
  PasswordStore& passwords_;
  QLineEdit* host_;
  QSpinBox* port_;
  QComboBox* security_;
  QLineEdit* caFile_;
  QLineEdit* from_;
  QLineEdit* to_;
  QLineEdit* subject_;
  QPlainTextEdit* body_;
  QLineEdit* login_;
  QLineEdit* password_;
  QCheckBox* remember_;
  QComboBox* format_;
  QLabel* passwordNote_;
  // The key whose stored password fills the password box; empty when the user typed it.
  QString filledFrom_;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_MAIL_DIALOG_H_
