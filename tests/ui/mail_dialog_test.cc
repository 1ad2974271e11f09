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
#include <QTimer>

#include <gtest/gtest.h>

#include "ui/mail_dialog.h"

namespace tolvar {
namespace {

// A key store in memory, or one that is missing altogether.
class TestPasswordStore : public PasswordStore {
 public:
  explicit TestPasswordStore(bool available = true) : available_(available) {}
  Status read(const QString& key, QString* password) override {
    ++reads;
    if (!available_) return Status::kUnavailable;
    if (!entries.contains(key)) return Status::kNotFound;
    *password = entries.value(key);
    return Status::kFound;
  }
  bool write(const QString& key, const QString& password) override {
    if (!available_) return false;
    entries.insert(key, password);
    return true;
  }
  void remove(const QString& key) override { entries.remove(key); }

  QMap<QString, QString> entries;
  int reads = 0;

 private:
  bool available_;
};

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
    EXPECT_EQ(dialog.message().to,
              QStringList({"depo@example.com", "muhasebe@example.com"}));
  }
  // The settings file never holds the password.
  QFile ini(folder_.filePath(QStringLiteral("tolvar.ini")));
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(ini.readAll());
  EXPECT_FALSE(text.contains(QStringLiteral("gizli")));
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
  EXPECT_EQ(again.passwordEdit()->text(), QStringLiteral("çok gizli"));
  EXPECT_EQ(again.passwordEdit()->echoMode(), QLineEdit::Password);
}

TEST_F(MailDialogTest, WithoutAKeyStoreThePasswordIsAskedAgain) {
  TestPasswordStore missing(false);
  {
    QSettings s = settings();
    MailDialog dialog(s, missing, kFormats);
    Fill(dialog);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  QSettings s = settings();
  MailDialog again(s, missing, kFormats);
  if (const QString folder = qEnvironmentVariable("TOLVAR_SCREENSHOT_DIR"); !folder.isEmpty()) {
    again.grab().save(QDir(folder).filePath(QStringLiteral("mail-dialog.png")));
  }
  EXPECT_GT(missing.reads, 0);
  EXPECT_TRUE(again.passwordEdit()->text().isEmpty());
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
  dialog.rememberPasswordBox()->setChecked(false);
  dialog.accept();
  EXPECT_TRUE(store.entries.isEmpty());
}

TEST_F(MailDialogTest, LineBreaksAndBadAddressesKeepTheDialogOpen) {
  TestPasswordStore store;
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
    MailDialog dialog(s, store, kFormats);
    Fill(dialog);
    (dialog.*c.field)()->setText(c.value);
    const QString warning = AcceptExpectingWarning(dialog);
    EXPECT_TRUE(warning.contains(c.expected, Qt::CaseInsensitive)) << warning.toStdString();
    EXPECT_NE(dialog.result(), QDialog::Accepted) << c.value.toStdString();
  }
}

}  // namespace
}  // namespace tolvar
