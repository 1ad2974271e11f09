// The e-mail dialog: what it remembers, where the password goes, what it refuses.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "ui/mail_dialog.h"

namespace tolvar {
namespace {

// A key store in memory, or one that is missing altogether.
class TestPasswordStore : public PasswordStore {
 public:
  // With available false the store behaves as if there were no key store: reads report
  // kUnavailable and writes fail.
  explicit TestPasswordStore(bool available = true) : available_(available) {}
  // Every read is counted, found or not, so the tests can check when the dialog asks the store.
  Entry Read(const QString& key) override {
    ++reads;
    if (!available_) return {Status::kUnavailable, QString()};
    if (!entries.contains(key)) return {Status::kNotFound, QString()};
    return {Status::kFound, entries.value(key)};
  }
  bool Write(const QString& key, const QString& password) override {
    if (!available_) return false;
    entries.insert(key, password);
    return true;
  }
  void Remove(const QString& key) override { entries.remove(key); }

  QMap<QString, QString> entries;
  int reads = 0;

 private:
  bool available_;
};

// Each format has a key and a label; the dialog remembers the key, so index 2 is remembered as
// "xlsx".
const QList<QPair<QString, QString>> kFormats = {
    {"pdf", "PDF"}, {"csv", "CSV"}, {"xlsx", "Excel tablosu (xlsx)"}};

class MailDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "mail_dialog_test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
  }

  QSettings settings() {
    return QSettings(folder_.filePath(QStringLiteral("tolvar.ini")), QSettings::IniFormat);
  }

  static void Fill(MailDialog& dialog) {
    dialog.hostEdit()->setText(QStringLiteral("posta.example.com"));
    dialog.portEdit()->setValue(587);
    dialog.fromEdit()->setText(QStringLiteral("eczane@example.com"));
    dialog.toEdit()->setText(QStringLiteral("depo@example.com; muhasebe@example.com"));
    dialog.subjectEdit()->setText(QStringLiteral("Stok zararı — Aralık"));
    dialog.bodyEdit()->setPlainText(QStringLiteral("Ekte fatura var.\nSaygılar."));
    dialog.loginEdit()->setText(QStringLiteral("eczane"));
    dialog.passwordEdit()->setText(QStringLiteral("çok gizli"));
    dialog.formatBox()->setCurrentIndex(2);
  }

  // Closes the warning that a refused accept shows, and returns its text.
  static QString AcceptExpectingWarning(MailDialog& dialog) {
    QString shown;
    // The single-shot timer runs from the event loop that the warning box starts inside accept. It
    // closes each visible message box and keeps the box's text; if no box appears, shown stays
    // empty.
    QTimer::singleShot(0, [&shown] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
          shown = box->text();
          box->accept();
        }
      }
    });
    dialog.accept();
    return shown;
  }

  QTemporaryDir folder_;
};

TEST_F(MailDialogTest, RemembersEverythingButThePasswordWhichGoesToTheKeyStore) {
  TestPasswordStore store;
  {
    QSettings s = settings();
    MailDialog dialog(s, store, kFormats);
    EXPECT_EQ(dialog.portEdit()->value(), 25);  // the default port
    Fill(dialog);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.account().password, QStringLiteral("çok gizli"));
    // The To field is split at ";" and the addresses come back trimmed.
    EXPECT_EQ(dialog.message().to,
              QStringList({"depo@example.com", "muhasebe@example.com"}));
    // Kept only once a send with it has worked: a wrong password is never stored.
    EXPECT_TRUE(store.entries.isEmpty());
    // Only this call writes the password to the store, under "smtp:" + login + "@" + host + ":" +
    // port.
    dialog.StorePasswordAfterSend();
  }
  // The settings file never holds the password.
  QFile ini(folder_.filePath(QStringLiteral("tolvar.ini")));
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(ini.readAll());
  EXPECT_FALSE(text.contains(QStringLiteral("gizli")));
  // The password is also looked for in an escaped form, since INI files can escape non-ASCII
  // characters.
  EXPECT_FALSE(text.contains(QStringLiteral("%E7ok")));
  EXPECT_EQ(store.entries.value(QStringLiteral("smtp:eczane@posta.example.com:587")),
            QStringLiteral("çok gizli"));

  QSettings s = settings();
  MailDialog again(s, store, kFormats);
  EXPECT_EQ(again.hostEdit()->text(), QStringLiteral("posta.example.com"));
  EXPECT_EQ(again.portEdit()->value(), 587);
  EXPECT_EQ(again.fromEdit()->text(), QStringLiteral("eczane@example.com"));
  EXPECT_EQ(again.toEdit()->text(), QStringLiteral("depo@example.com; muhasebe@example.com"));
  EXPECT_EQ(again.subjectEdit()->text(), QStringLiteral("Stok zararı — Aralık"));
  EXPECT_EQ(again.bodyEdit()->toPlainText(), QStringLiteral("Ekte fatura var.\nSaygılar."));
  EXPECT_EQ(again.loginEdit()->text(), QStringLiteral("eczane"));
  EXPECT_EQ(again.formatBox()->currentData().toString(), QStringLiteral("xlsx"));
  // The new dialog reads the password from the store for the remembered host, port and login, and
  // shows it masked.
  EXPECT_EQ(again.passwordEdit()->text(), QStringLiteral("çok gizli"));
  EXPECT_EQ(again.passwordEdit()->echoMode(), QLineEdit::Password);
}

// A stored password fills the box only for its own server, port and login; changing any of
// them takes it away (it would otherwise go to the other server, and be stored under its key).
TEST_F(MailDialogTest, AStoredPasswordStaysWithItsAccount) {
  TestPasswordStore store;
  {
    QSettings s = settings();
    MailDialog dialog(s, store, kFormats);
    Fill(dialog);
    dialog.accept();
    dialog.StorePasswordAfterSend();
  }
  QSettings s = settings();
  MailDialog dialog(s, store, kFormats);
  ASSERT_EQ(dialog.passwordEdit()->text(), QStringLiteral("çok gizli"));
  // Each case changes one part of the store key and then puts it back. undo emits editingFinished
  // because the dialog looks the password up again only when an edit is finished.
  const struct {
    const char* what;
    void (*change)(MailDialog&);
    void (*undo)(MailDialog&);
  } cases[] = {
      {"server", [](MailDialog& d) { d.hostEdit()->setText(QStringLiteral("kotu.example.net")); },
       [](MailDialog& d) {
         d.hostEdit()->setText(QStringLiteral("posta.example.com"));
         Q_EMIT d.hostEdit()->editingFinished();
       }},
      {"port", [](MailDialog& d) { d.portEdit()->setValue(25); },
       [](MailDialog& d) {
         d.portEdit()->setValue(587);
         Q_EMIT d.portEdit()->editingFinished();
       }},
      {"login", [](MailDialog& d) { d.loginEdit()->setText(QStringLiteral("baska")); },
       [](MailDialog& d) {
         d.loginEdit()->setText(QStringLiteral("eczane"));
         Q_EMIT d.loginEdit()->editingFinished();
       }},
  };
  for (const auto& c : cases) {
    c.change(dialog);
    // A change clears the password from the box and from account() at once.
    EXPECT_TRUE(dialog.passwordEdit()->text().isEmpty()) << c.what;
    EXPECT_TRUE(dialog.account().password.isEmpty()) << c.what;
    c.undo(dialog);
    EXPECT_EQ(dialog.passwordEdit()->text(), QStringLiteral("çok gizli")) << c.what;
  }
  // The key store is asked only once an edit is finished, not at every keystroke.
  const int reads = store.reads;
  // Typing a letter and erasing it leaves the host as it was, and the read count shows the store
  // was not asked.
  QTest::keyClicks(dialog.hostEdit(), QStringLiteral("x"));
  QTest::keyClick(dialog.hostEdit(), Qt::Key_Backspace);
  EXPECT_EQ(store.reads, reads);
  // A password the user types for the other server is the user's, and is stored under that
  // server's key after a send.
  dialog.hostEdit()->setText(QStringLiteral("yeni.example.com"));
  // The password is typed after the host change, so it is stored under the new host's key, and the
  // old host's entry stays as it was.
  QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("yeni"));
  dialog.accept();
  dialog.StorePasswordAfterSend();
  EXPECT_EQ(store.entries.value(QStringLiteral("smtp:eczane@yeni.example.com:587")),
            QStringLiteral("yeni"));
  EXPECT_EQ(store.entries.value(QStringLiteral("smtp:eczane@posta.example.com:587")),
            QStringLiteral("çok gizli"));
}

TEST_F(MailDialogTest, RemembersTheKindOfTlsAndTheCertificateAuthority) {
  TestPasswordStore store;
  {
    QSettings s = settings();
    MailDialog dialog(s, store, kFormats);
    Fill(dialog);
    // Index 1 is implicit TLS; choosing it moves the port from Fill's 587 to 465.
    dialog.securityBox()->setCurrentIndex(1);
    EXPECT_EQ(dialog.portEdit()->value(), 465);  // the usual port of TLS from the start
    dialog.caFileEdit()->setText(QStringLiteral("/etc/ssl/eczane-ca.pem"));
    dialog.accept();
    EXPECT_EQ(dialog.account().security, SmtpSecurity::kImplicitTls);
    EXPECT_EQ(dialog.account().caFile, QStringLiteral("/etc/ssl/eczane-ca.pem"));
  }
  QSettings s = settings();
  MailDialog again(s, store, kFormats);
  EXPECT_EQ(again.account().security, SmtpSecurity::kImplicitTls);
  EXPECT_EQ(again.portEdit()->value(), 465);
  EXPECT_EQ(again.caFileEdit()->text(), QStringLiteral("/etc/ssl/eczane-ca.pem"));
  again.securityBox()->setCurrentIndex(0);
  // Index 0 is STARTTLS, and choosing it moves the port to 587.
  EXPECT_EQ(again.portEdit()->value(), 587);
  EXPECT_EQ(again.account().security, SmtpSecurity::kStartTls);
}

TEST_F(MailDialogTest, WithoutAKeyStoreThePasswordIsAskedAgain) {
  TestPasswordStore missing(false);
  {
    QSettings s = settings();
    MailDialog dialog(s, missing, kFormats);
    Fill(dialog);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.StorePasswordAfterSend();
  }
  QSettings s = settings();
  MailDialog again(s, missing, kFormats);
  if (const QString folder = qEnvironmentVariable("TOLVAR_SCREENSHOT_DIR"); !folder.isEmpty()) {
    again.grab().save(QDir(folder).filePath(QStringLiteral("mail-dialog.png")));
  }
  // The dialog did ask the store; the store answered that it is unavailable, so the password box
  // stays empty.
  EXPECT_GT(missing.reads, 0);
  EXPECT_TRUE(again.passwordEdit()->text().isEmpty());
  // The note about the password is shown, saying that the password will be asked again.
  EXPECT_FALSE(again.passwordNote()->isHidden());
  EXPECT_TRUE(again.passwordNote()->text().contains(QStringLiteral("sorulur")));
  // A login without a password is not accepted.
  EXPECT_TRUE(AcceptExpectingWarning(again).contains(QStringLiteral("şifre")));
  EXPECT_NE(again.result(), QDialog::Accepted);
}

TEST_F(MailDialogTest, PasswordNotKeptWhenTheUserSaysSo) {
  TestPasswordStore store;
  store.entries.insert(QStringLiteral("smtp:eczane@posta.example.com:587"), QStringLiteral("eski"));
  QSettings s = settings();
  MailDialog dialog(s, store, kFormats);
  Fill(dialog);
  // Unchecking "remember" removes the entry already stored under this key, and it does so at
  // accept, without any StorePasswordAfterSend.
  dialog.rememberPasswordBox()->setChecked(false);
  dialog.accept();
  EXPECT_TRUE(store.entries.isEmpty());
}

TEST_F(MailDialogTest, LineBreaksAndBadAddressesKeepTheDialogOpen) {
  TestPasswordStore store;
  // A pointer to the dialog's getter for one field, the bad value to put in it, and a word the
  // warning must contain.
  struct Case {
    QLineEdit* (MailDialog::*field)() const;
    QString value;
    QString expected;
  };
  const Case cases[] = {
      {&MailDialog::toEdit, QStringLiteral("depo@example.com\nBcc: x@y.z"), QStringLiteral("satır sonu")},
      {&MailDialog::fromEdit, QStringLiteral("a@b.c\rBcc: x@y.z"), QStringLiteral("satır sonu")},
      {&MailDialog::subjectEdit, QStringLiteral("Fatura\r\nBcc: x@y.z"), QStringLiteral("satır sonu")},
      {&MailDialog::toEdit, QStringLiteral("depo"), QStringLiteral("geçerli")},
      {&MailDialog::toEdit, QString(), QStringLiteral("Alıcı")},
      {&MailDialog::hostEdit, QString(), QStringLiteral("sunucu")},
  };
  for (const Case& c : cases) {
    QSettings s = settings();
    // Each case gets a fresh, validly filled dialog, so only the one bad field can cause the
    // refusal.
    MailDialog dialog(s, store, kFormats);
    Fill(dialog);
    (dialog.*c.field)()->setText(c.value);
    const QString warning = AcceptExpectingWarning(dialog);
    // The cases are line breaks (CR, LF and CRLF) in header fields, an address without "@", an
    // empty recipient list and an empty host. The warning is matched ignoring case.
    EXPECT_TRUE(warning.contains(c.expected, Qt::CaseInsensitive)) << warning.toStdString();
    EXPECT_NE(dialog.result(), QDialog::Accepted) << c.value.toStdString();
  }
}

}  // namespace
}  // namespace tolvar
