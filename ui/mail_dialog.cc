/*
 * Builds the mail form from the saved MailSettings and reads it back through mailSettings.
 * account, message, problem, accept and StorePasswordAfterSend all call mailSettings, so each
 * reflects the widgets as they are now. LoadPassword fills the password box from the PasswordStore
 * and records the key it used in filledFrom_. DropForeignPassword can then clear the box once the
 * host, port or login no longer give that key. accept validates through problem, saves the
 * settings and removes a password the user does not want kept; writing a kept one is left to
 * StorePasswordAfterSend.
 */
#include "ui/mail_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/error_report.h"

namespace tolvar {

MailDialog::MailDialog(QSettings& settings, PasswordStore& passwords,
                       const QList<QPair<QString, QString>>& formats, QWidget* parent)
    : QDialog(parent), settings_(settings), passwords_(passwords) {
  setWindowTitle(QStringLiteral("E-posta ile gönder"));
  const MailSettings saved = MailSettings::Load(settings_);

  host_ = new QLineEdit(saved.host);
  port_ = new QSpinBox;
  port_->setRange(1, 65535);
  port_->setValue(saved.port);
  security_ = new QComboBox;
  security_->addItem(QStringLiteral("STARTTLS"), SmtpSecurityName(SmtpSecurity::kStartTls));
  security_->addItem(QStringLiteral("SSL/TLS (baştan şifreli)"),
                     SmtpSecurityName(SmtpSecurity::kImplicitTls));
  // A saved name that matches neither item leaves no item current, because findData gives -1.
  security_->setCurrentIndex(security_->findData(SmtpSecurityName(saved.security)));
  caFile_ = new QLineEdit(saved.caFile);
  caFile_->setPlaceholderText(QStringLiteral("sistemin sertifika yetkilileri"));
  from_ = new QLineEdit(saved.from);
  to_ = new QLineEdit(saved.to);
  to_->setPlaceholderText(QStringLiteral("birden çok adres ; ile ayrılır"));
  subject_ = new QLineEdit(saved.subject);
  body_ = new QPlainTextEdit(saved.body);
  body_->setTabChangesFocus(true);
  login_ = new QLineEdit(saved.login);
  password_ = new QLineEdit;
  password_->setEchoMode(QLineEdit::Password);
  remember_ = new QCheckBox(QStringLiteral("Şifreyi sistemin anahtar deposunda sakla"));
  remember_->setChecked(saved.rememberPassword);
  passwordNote_ = new QLabel;
  passwordNote_->setWordWrap(true);
  passwordNote_->hide();
  format_ = new QComboBox;
  for (const auto& [suffix, name] : formats) format_->addItem(name, suffix);
  const int savedFormat = format_->findData(saved.attachmentFormat);
  // An unknown saved format falls back to the first entry. With no formats offered the index stays
  // -1, which problem accepts because its check needs count > 0.
  format_->setCurrentIndex(savedFormat >= 0 ? savedFormat : 0);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Sunucu:"), host_);
  form->addRow(QStringLiteral("Bağlantı noktası:"), port_);
  form->addRow(QStringLiteral("Güvenlik:"), security_);
  form->addRow(QStringLiteral("Sertifika yetkilisi:"), caFile_);
  form->addRow(QStringLiteral("Gönderen:"), from_);
  form->addRow(QStringLiteral("Alıcı:"), to_);
  form->addRow(QStringLiteral("Konu:"), subject_);
  form->addRow(QStringLiteral("İleti:"), body_);
  form->addRow(QStringLiteral("Kullanıcı adı:"), login_);
  form->addRow(QStringLiteral("Şifre:"), password_);
  form->addRow(QString(), remember_);
  form->addRow(QString(), passwordNote_);
  form->addRow(QStringLiteral("Ek biçimi:"), format_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Gönder"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
  connect(buttons, &QDialogButtonBox::accepted, this, &MailDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &MailDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  resize(520, sizeHint().height());

  // LoadPassword runs before the change signals are connected, so the first fill cannot trigger
  // DropForeignPassword.
  LoadPassword();
  // A stored password goes at the first keystroke that changes its account; the key store is
  // asked for the new account's password only once an edit is finished, not at every key.
  connect(host_, &QLineEdit::textChanged, this, &MailDialog::DropForeignPassword);
  connect(login_, &QLineEdit::textChanged, this, &MailDialog::DropForeignPassword);
  connect(port_, &QSpinBox::valueChanged, this, &MailDialog::DropForeignPassword);
  connect(host_, &QLineEdit::editingFinished, this, &MailDialog::AccountChanged);
  connect(login_, &QLineEdit::editingFinished, this, &MailDialog::AccountChanged);
  connect(port_, &QSpinBox::editingFinished, this, &MailDialog::AccountChanged);
  // textEdited fires only on user edits, not on setText. A typed password therefore clears
  // filledFrom_ and is never dropped as foreign, while LoadPassword's fill keeps its key.
  connect(password_, &QLineEdit::textEdited, this, [this] { filledFrom_.clear(); });
  // The usual port of the other kind of TLS goes with a change of kind.
  connect(security_, &QComboBox::currentIndexChanged, this, [this] {
    const bool implicitTls =
        security_->currentData().toString() == SmtpSecurityName(SmtpSecurity::kImplicitTls);
    // For example, port 587 becomes 465 on a switch to SSL/TLS, and 465 becomes 587 on a switch
    // back. Other ports are left alone. setValue also fires valueChanged, so a stored password for
    // the old port is dropped.
    if (implicitTls && (port_->value() == 25 || port_->value() == 587)) port_->setValue(465);
    if (!implicitTls && port_->value() == 465) port_->setValue(587);
  });
}

void MailDialog::DropForeignPassword() {
  // Nothing happens when the user typed the password or when the key still matches, for instance
  // after the old login is typed back.
  if (filledFrom_.isEmpty() || filledFrom_ == mailSettings().PasswordKey()) return;
  password_->clear();
  filledFrom_.clear();
}

void MailDialog::AccountChanged() {
  DropForeignPassword();
  // A password the user typed stays; an empty box takes the new account's stored one.
  if (password_->text().isEmpty()) LoadPassword();
}

void MailDialog::LoadPassword() {
  const MailSettings current = mailSettings();
  // With no login or no host there is no key to look up, and the box is left as it is.
  if (current.login.isEmpty() || current.host.isEmpty()) return;
  const PasswordStore::Entry stored = passwords_.Read(current.PasswordKey());
  switch (stored.status) {
    case PasswordStore::Status::kFound:
      password_->setText(stored.password);
      // filledFrom_ is set only here, on kFound, so only passwords the store gave can later be
      // dropped as foreign.
      filledFrom_ = current.PasswordKey();
      break;
    case PasswordStore::Status::kNotFound:
      break;
    case PasswordStore::Status::kUnavailable:
      passwordNote_->setText(QStringLiteral(
          "Bu sistemde şifre saklanamıyor (anahtar deposu yok); şifre her gönderimde sorulur."));
      passwordNote_->show();
      break;
  }
}

MailSettings MailDialog::mailSettings() const {
  MailSettings m;
  // The host, CA file, addresses and login are trimmed; the subject, body and password are taken
  // as typed.
  m.host = host_->text().trimmed();
  m.port = port_->value();
  m.security =
      ParseSmtpSecurity(security_->currentData().toString()).value_or(SmtpSecurity::kStartTls);
  m.caFile = caFile_->text().trimmed();
  m.from = from_->text().trimmed();
  m.to = to_->text().trimmed();
  m.subject = subject_->text();
  m.body = body_->toPlainText();
  m.login = login_->text().trimmed();
  m.attachmentFormat = format_->currentData().toString();
  m.rememberPassword = remember_->isChecked();
  return m;
}

QString MailDialog::password() const { return password_->text(); }

SmtpAccount MailDialog::account() const {
  const MailSettings m = mailSettings();
  SmtpAccount account;
  account.host = m.host;
  account.port = m.port;
  account.security = m.security;
  account.caFile = m.caFile;
  account.login = m.login;
  // The password comes from the box, whether the store filled it or the user typed it.
  account.password = password();
  return account;
}

MailMessage MailDialog::message() const {
  const MailSettings m = mailSettings();
  MailMessage message;
  message.from = m.from;
  message.to = SplitAddresses(m.to);
  message.subject = m.subject;
  message.body = m.body;
  return message;
}

QString MailDialog::problem() const {
  const MailSettings m = mailSettings();
  if (m.host.isEmpty()) return QStringLiteral("Posta sunucusunu yazın.");
  // Checks run in order and the first failure is returned. An empty login with an empty password
  // passes.
  if (!m.login.isEmpty() && password().isEmpty()) {
    return QStringLiteral("Kullanıcı adı için şifreyi yazın.");
  }
  if (format_->count() > 0 && format_->currentIndex() < 0) {
    return QStringLiteral("Ek biçimini seçin.");
  }
  return CheckMailMessage(message());
}

void MailDialog::accept() {
  const QString why = problem();
  if (!why.isEmpty()) {
    QMessageBox::warning(this, ApplicationTitle(), why);
    return;
  }
  const MailSettings m = mailSettings();
  // The settings are saved before the dialog closes, so they stick even if the send then fails.
  m.Save(settings_);
  // A password the user does not want kept goes now; one to keep waits for a send that works.
  if (!m.login.isEmpty() && !m.rememberPassword) passwords_.Remove(m.PasswordKey());
  QDialog::accept();
}

void MailDialog::StorePasswordAfterSend() {
  const MailSettings m = mailSettings();
  // Nothing is written when there is no login or when remembering is off. A failed write only
  // shows the note, and the dialog stays as it is.
  if (m.login.isEmpty() || !m.rememberPassword) return;
  if (!passwords_.Write(m.PasswordKey(), password())) {
    passwordNote_->setText(QStringLiteral(
        "Şifre anahtar deposunda saklanamadı; bir dahaki gönderimde yeniden sorulur."));
    passwordNote_->show();
  }
}

}  // namespace tolvar
