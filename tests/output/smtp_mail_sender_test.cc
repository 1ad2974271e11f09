// The SMTP sender against a local aiosmtpd server: STARTTLS and implicit TLS with a certificate
// made here, servers without TLS or refusing it (nothing may be sent then, login or not), a
// refused recipient, refused fields.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include "output/export/csv_report_exporter.h"
#include "output/mail/report_mail.h"
#include "output/mail/smtp_mail_sender.h"
#include "tests/output/attempt.h"
#include "tests/core/temp_dir.h"
#include "tests/output/read_back.h"
#include "tests/output/report_builder.h"

namespace tolvar {
namespace {

using test::ReadBack;
using test::TempDir;

// Every path handed to QProcess or QFile goes through this helper to become a QString.
QString Native(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The server process for one test, serving into its own folder.
class SmtpServer {
 public:
  // The Python test server writes into its own "in" folder. SeparateChannels keeps stdout for the
  // port line and leaves stderr readable for the failure message. The constructor waits up to 20 s
  // for the first output.
  explicit SmtpServer(const QStringList& options) {
    std::filesystem::create_directories(dir_.path() / "in");
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QStringLiteral("/usr/bin/python3"),
                   QStringList{QStringLiteral(TOLVAR_SOURCE_DIR "/tests/output/smtp_test_server.py"),
                               QStringLiteral("--out"), Native(dir_.path() / "in")} +
                       options);
    if (process_.waitForReadyRead(20000)) {
      // The server's first stdout line is its port. toInt returns 0 for text that is not a number,
      // and that case is flagged below.
      port_ = process_.readLine().trimmed().toInt();
    }
    // port_ stays 0 on a timeout or a non-numeric line. ADD_FAILURE records this without stopping
    // the test.
    if (port_ == 0) {
      ADD_FAILURE() << "SMTP server did not start: "
                    << process_.readAllStandardError().toStdString();
    }
  }
  // The body runs before the members are destroyed, so the process is killed and waited for (up to
  // 5 s) before dir_ and its files go away.
  ~SmtpServer() {
    process_.kill();
    process_.waitForFinished(5000);
  }

  int port() const { return port_; }

  // Reads the server's events.jsonl, one JSON object per line, skipping blank lines. A missing
  // file gives an empty list, which the tests read as "the server saw nothing"; a line that is not
  // JSON gives an empty object.
  std::vector<QJsonObject> events() const {
    std::vector<QJsonObject> result;
    QFile file(Native(dir_.path() / "in" / "events.jsonl"));
    if (!file.open(QIODevice::ReadOnly)) return result;
    for (const QByteArray& line : file.readAll().split('\n')) {
      if (!line.trimmed().isEmpty()) result.push_back(QJsonDocument::fromJson(line).object());
    }
    return result;
  }
  // Each call re-reads the whole events file, so it reflects everything the server has written so
  // far.
  bool saw(const QString& step) const {
    for (const QJsonObject& event : events()) {
      if (event[QStringLiteral("step")].toString() == step) return true;
    }
    return false;
  }
  // n is 1-based: the first message received is message-1.eml.
  std::filesystem::path message(int n) const {
    return dir_.path() / "in" / ("message-" + std::to_string(n) + ".eml");
  }

 private:
  // dir_ is declared before process_, so it exists when the constructor starts the server and
  // outlives the process at destruction.
  TempDir dir_;
  QProcess process_;
  int port_ = 0;
};

// A self-signed certificate for 127.0.0.1, made with openssl for this test.
struct Certificate {
  // dir is declared first, so it is initialized before cert and key, whose initializers call
  // dir.path().
  TempDir dir;
  std::filesystem::path cert = dir.path() / "cert.pem";
  std::filesystem::path key = dir.path() / "key.pem";
  Certificate() {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                   "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                   Native(key), "-out", Native(cert)});
    // Key generation gets up to 60 s. The exit-code check prints openssl's stderr when it fails.
    EXPECT_TRUE(openssl.waitForFinished(60000));
    EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
  }
};

// Builds 5000 bytes where byte i is (i*7)%256; for example, i=37 gives 259%256=3. Since 7 and 256
// share no factor, the first 256 bytes take every value once, including 0, CR and LF, so the
// attachment must pass the trip through the server byte for byte.
QByteArray BinaryAttachment() {
  QByteArray content;
  for (int i = 0; i < 5000; ++i) content += static_cast<char>((i * 7) % 256);
  return content;
}

// The subject is long and holds non-ASCII letters and an em dash, the body has line breaks, and
// the attachment name is non-ASCII. Every send below therefore has to encode these fields.
MailMessage Invoice() {
  MailMessage message;
  message.from = QStringLiteral("eczane@example.com");
  message.to = {QStringLiteral("depo@example.com")};
  message.subject = QStringLiteral("Stok zararı faturası — Güneş Eczanesi, Aralık ayı ödemeleri "
                                   "ve iade bilgileri");
  message.body = QStringLiteral("Merhaba,\nekte stok zararı faturamız var.\nİyi çalışmalar.");
  message.attachments.push_back(
      {QStringLiteral("Stok Zararı Faturası.pdf"), QStringLiteral("application/pdf"),
       BinaryAttachment()});
  return message;
}

// The account has no login and no caFile. Tests that need either set it on the returned copy.
SmtpAccount Account(int port) {
  SmtpAccount account;
  account.host = QStringLiteral("127.0.0.1");
  account.port = port;
  account.timeoutSeconds = 20;
  return account;
}

// A server with STARTTLS (or, with "--implicit-tls", TLS from the start) under a certificate
// made for it, and an account that trusts that certificate.
struct TlsServer {
  // certificate is declared before server, so it is built first even though server's initializer
  // reads certificate.cert. Members are initialized in declaration order, whatever the initializer
  // list says.
  explicit TlsServer(const QStringList& options = {})
      : server(QStringList{"--tls", Native(certificate.cert), Native(certificate.key)} + options) {}
  // caFile points at the certificate made for this server, so the sender can trust this
  // self-signed certificate.
  SmtpAccount account() const {
    SmtpAccount a = Account(server.port());
    a.caFile = Native(certificate.cert);
    return a;
  }
  Certificate certificate;
  SmtpServer server;
};

TEST(SmtpMailSender, ServerReceivesTheMessageWithItsAttachmentIntact) {
  TlsServer tls;
  const SmtpServer& server = tls.server;
  SmtpMailSender sender;
  ASSERT_NO_THROW(sender.Send(tls.account(), Invoice()));

  // ReadBack turns the saved .eml into JSON with from, to, subject, body, attachments and headers
  // fields.
  const QJsonObject mail = ReadBack(QStringLiteral("eml"), server.message(1));
  EXPECT_EQ(mail[QStringLiteral("from")].toString(), QStringLiteral("eczane@example.com"));
  EXPECT_EQ(mail[QStringLiteral("to")].toString(), QStringLiteral("depo@example.com"));
  EXPECT_EQ(mail[QStringLiteral("subject")].toString(), Invoice().subject);
  // CRLF is turned into LF and the body trimmed before comparing, because mail lines end in CRLF
  // on the wire.
  EXPECT_EQ(mail[QStringLiteral("body")].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed(),
            QStringLiteral("Merhaba,\nekte stok zararı faturamız var.\nİyi çalışmalar."));
  const QJsonArray attachments = mail[QStringLiteral("attachments")].toArray();
  ASSERT_EQ(attachments.size(), 1);
  const QJsonObject attachment = attachments[0].toObject();
  EXPECT_EQ(attachment[QStringLiteral("filename")].toString(),
            QStringLiteral("Stok Zararı Faturası.pdf"));
  EXPECT_EQ(attachment[QStringLiteral("type")].toString(), QStringLiteral("application/pdf"));
  // The attachment arrives base64 in the JSON. Decoding it must give back the exact 5000 bytes.
  EXPECT_EQ(QByteArray::fromBase64(attachment[QStringLiteral("content")].toString().toLatin1()),
            BinaryAttachment());
  // No read confirmation is asked for.
  for (const QJsonValue& header : mail[QStringLiteral("headers")].toArray()) {
    // Header names are compared in lower case, so any spelling of Disposition-Notification-To
    // fails the check.
    EXPECT_NE(header.toString().toLower(), QStringLiteral("disposition-notification-to"));
  }
}

TEST(SmtpMailSender, StartTlsComesBeforeTheLogin) {
  Certificate certificate;
  // The password has a space and a non-ASCII letter, so the login has to carry it unchanged to
  // succeed.
  SmtpServer server({"--tls", Native(certificate.cert), Native(certificate.key), "--user",
                     "eczane:gizli şifre"});
  SmtpAccount account = Account(server.port());
  account.login = QStringLiteral("eczane");
  account.password = QStringLiteral("gizli şifre");
  account.caFile = Native(certificate.cert);
  SmtpMailSender sender;
  ASSERT_NO_THROW(sender.Send(account, Invoice()));

  bool loggedIn = false;
  // Events are read in order. Every auth, mail and data event must have tls set, and loggedIn
  // keeps the success flag of the last auth event.
  for (const QJsonObject& event : server.events()) {
    const QString step = event[QStringLiteral("step")].toString();
    if (step == QStringLiteral("auth")) {
      EXPECT_TRUE(event[QStringLiteral("tls")].toBool()) << "login before TLS";
      loggedIn = event[QStringLiteral("success")].toBool();
    }
    if (step == QStringLiteral("mail") || step == QStringLiteral("data")) {
      EXPECT_TRUE(event[QStringLiteral("tls")].toBool());
    }
  }
  EXPECT_TRUE(loggedIn);
  EXPECT_TRUE(std::filesystem::exists(server.message(1)));
}

TEST(SmtpMailSender, StartTlsIsUsedWithoutALoginToo) {
  Certificate certificate;
  SmtpServer server({"--tls", Native(certificate.cert), Native(certificate.key)});
  SmtpAccount account = Account(server.port());
  account.caFile = Native(certificate.cert);
  SmtpMailSender sender;
  ASSERT_NO_THROW(sender.Send(account, Invoice()));
  ASSERT_FALSE(server.events().empty());
  // Only the last event is checked. It must have arrived over TLS.
  EXPECT_TRUE(server.events().back()[QStringLiteral("tls")].toBool());
}

TEST(SmtpMailSender, UnknownCertificateStopsTheSend) {
  Certificate certificate;
  SmtpServer server({"--tls", Native(certificate.cert), Native(certificate.key)});
  SmtpMailSender sender;
  // The account has no caFile, so the self-signed certificate cannot be verified. The send must
  // fail with kTlsFailed before any MAIL command reaches the server.
  const test::Outcome failure = test::Attempt([&] { sender.Send(Account(server.port()), Invoice()); });
  EXPECT_FALSE(failure.ok);  // no caFile: not trusted
  EXPECT_EQ(failure.kind, ErrorKind::kTlsFailed);
  EXPECT_TRUE(failure.message.contains(QStringLiteral("güvenli bağlantı kurulamadı")));
  EXPECT_FALSE(server.saw(QStringLiteral("mail")));
}

TEST(SmtpMailSender, ImplicitTlsFromTheStart) {
  TlsServer tls({"--implicit-tls", "--user", "eczane:gizli"});
  SmtpAccount account = tls.account();
  account.security = SmtpSecurity::kImplicitTls;
  account.login = QStringLiteral("eczane");
  account.password = QStringLiteral("gizli");
  SmtpMailSender sender;
  ASSERT_NO_THROW(sender.Send(account, Invoice()));
  ASSERT_TRUE(tls.server.saw(QStringLiteral("data")));
  // With implicit TLS every event must be encrypted, including the first.
  for (const QJsonObject& event : tls.server.events()) {
    EXPECT_TRUE(event[QStringLiteral("tls")].toBool()) << event[QStringLiteral("step")].toString().toStdString();
  }
  // The same account against a server that speaks plain SMTP first: no TLS, nothing sent.
  TlsServer startTls;
  // The same sender and kImplicitTls account now point at a STARTTLS server, which greets in plain
  // SMTP. Only the failure and the absence of MAIL are checked, not the error kind.
  account.port = startTls.server.port();
  account.caFile = Native(startTls.certificate.cert);
  const test::Outcome failure = test::Attempt([&] { sender.Send(account, Invoice()); });
  EXPECT_FALSE(failure.ok);
  EXPECT_FALSE(startTls.server.saw(QStringLiteral("mail")));
}

// A server without STARTTLS, or one that offers it and then refuses it (what a man in the
// middle who strips it makes a server seem): the send ends before the login and the message,
// with a login or without one.
TEST(SmtpMailSender, NothingIsSentWithoutTls) {
  // One certificate serves all four cases. The cases without --tls simply ignore it.
  Certificate certificate;
  const struct {
    const char* what;
    QStringList options;
    bool login;
  } cases[] = {
      {"no STARTTLS, login", {"--user", "eczane:gizli"}, true},
      {"no STARTTLS, no login", {}, false},
      {"STARTTLS refused, login",
       {"--tls", Native(certificate.cert), Native(certificate.key), "--refuse-starttls", "--user",
        "eczane:gizli"},
       true},
      {"STARTTLS refused, no login",
       {"--tls", Native(certificate.cert), Native(certificate.key), "--refuse-starttls"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new server per case keeps events and message files from one case out of the next.
    SmtpServer server(c.options);
    SmtpAccount account = Account(server.port());
    account.caFile = Native(certificate.cert);
    if (c.login) {
      account.login = QStringLiteral("eczane");
      account.password = QStringLiteral("gizli");
    }
    SmtpMailSender sender;
    const test::Outcome failure = test::Attempt([&] { sender.Send(account, Invoice()); });
  EXPECT_FALSE(failure.ok);
    // All four cases, with or without a login, must fail as kTlsRequired. The message must name
    // STARTTLS and host:port, and must not contain the password "gizli".
    EXPECT_EQ(failure.kind, ErrorKind::kTlsRequired) << failure.message.toStdString();
    EXPECT_TRUE(failure.message.contains(QStringLiteral("STARTTLS")));
    EXPECT_TRUE(failure.message.contains(QStringLiteral("127.0.0.1:%1").arg(server.port())));
    EXPECT_TRUE(failure.message.contains(QStringLiteral("gönderilmedi")));
    EXPECT_FALSE(failure.message.contains(QStringLiteral("gizli")));
    // No auth event means the credentials were never sent over the unencrypted connection.
    EXPECT_FALSE(server.saw(QStringLiteral("auth")));
    EXPECT_FALSE(server.saw(QStringLiteral("mail")));
    EXPECT_FALSE(std::filesystem::exists(server.message(1)));
  }
}

TEST(SmtpMailSender, SecurityNames) {
  EXPECT_EQ(ParseSmtpSecurity(QStringLiteral("starttls")), SmtpSecurity::kStartTls);
  // Parsing trims spaces and ignores case: " TLS " becomes kImplicitTls. "none" and "ssl" give an
  // empty result, which the EXPECT_FALSE checks.
  EXPECT_EQ(ParseSmtpSecurity(QStringLiteral(" TLS ")), SmtpSecurity::kImplicitTls);
  EXPECT_FALSE(ParseSmtpSecurity(QStringLiteral("none")));
  EXPECT_FALSE(ParseSmtpSecurity(QStringLiteral("ssl")));
  EXPECT_EQ(SmtpSecurityName(SmtpSecurity::kImplicitTls), QStringLiteral("tls"));
  EXPECT_EQ(SmtpSecurityName(SmtpSecurity::kStartTls), QStringLiteral("starttls"));
}

// The server accepts only the password "doğru", so "yanlış" is refused. The error must be
// kLoginRefused, quote the server's 535 code, and leave out the password that was sent.
TEST(SmtpMailSender, WrongPasswordShowsTheServersAnswer) {
  Certificate certificate;
  SmtpServer server({"--tls", Native(certificate.cert), Native(certificate.key), "--user",
                     "eczane:doğru"});
  SmtpAccount account = Account(server.port());
  account.login = QStringLiteral("eczane");
  account.password = QStringLiteral("yanlış");
  account.caFile = Native(certificate.cert);
  SmtpMailSender sender;
  const test::Outcome failure = test::Attempt([&] { sender.Send(account, Invoice()); });
  EXPECT_FALSE(failure.ok);
  EXPECT_EQ(failure.kind, ErrorKind::kLoginRefused);
  EXPECT_TRUE(failure.message.contains(QStringLiteral("535"))) << failure.message.toStdString();
  EXPECT_FALSE(failure.message.contains(QStringLiteral("yanlış")));
  EXPECT_FALSE(std::filesystem::exists(server.message(1)));
}

TEST(SmtpMailSender, RefusedRecipientShowsTheServersAnswer) {
  // --refuse makes the server reject this one address. The failure must be kMailRefused and quote
  // the server's whole 550 reply.
  TlsServer tls({"--refuse", "yok@example.com"});
  const SmtpServer& server = tls.server;
  MailMessage message = Invoice();
  message.to = {QStringLiteral("yok@example.com")};
  SmtpMailSender sender;
  const test::Outcome failure = test::Attempt([&] { sender.Send(tls.account(), message); });
  EXPECT_FALSE(failure.ok);
  EXPECT_EQ(failure.kind, ErrorKind::kMailRefused);
  EXPECT_TRUE(failure.message.contains(
      QStringLiteral("550 5.1.1 <yok@example.com>: Recipient address rejected: User unknown")))
      << failure.message.toStdString();
  EXPECT_FALSE(std::filesystem::exists(server.message(1)));
}

TEST(SmtpMailSender, NoServerIsAConnectionError) {
  SmtpAccount account = Account(1);  // nothing listens on port 1
  SmtpMailSender sender;
  const test::Outcome failure = test::Attempt([&] { sender.Send(account, Invoice()); });
  EXPECT_FALSE(failure.ok);
  EXPECT_EQ(failure.kind, ErrorKind::kServerUnreachable);
  EXPECT_TRUE(failure.message.contains(QStringLiteral("127.0.0.1:1")));
}

TEST(SmtpMailSender, LineBreaksInAddressesOrSubjectAreRefusedBeforeConnecting) {
  // This server is started only to prove that nothing reaches it.
  SmtpServer server({});
  struct Case {
    const char* what;
    // A plain function pointer is enough here, because the capture-free lambdas below convert to
    // it.
    void (*change)(MailMessage&);
  };
  // The cases cover CRLF or bare-LF header injection in each address field and the subject, an
  // empty recipient list, and an address with a space and no "@". Each must be kInvalidArgument
  // with a non-empty message.
  const Case cases[] = {
      {"recipient", [](MailMessage& m) { m.to = {QStringLiteral("depo@example.com\r\nBcc: x@y.z")}; }},
      {"second recipient",
       [](MailMessage& m) { m.to << QStringLiteral("a@b.c\nSubject: sahte"); }},
      {"sender", [](MailMessage& m) { m.from = QStringLiteral("eczane@example.com\nBcc: x@y.z"); }},
      {"subject", [](MailMessage& m) { m.subject = QStringLiteral("Fatura\r\nBcc: x@y.z"); }},
      {"subject with LF only", [](MailMessage& m) { m.subject = QStringLiteral("Fatura\nX: y"); }},
      {"no recipient", [](MailMessage& m) { m.to.clear(); }},
      {"not an address", [](MailMessage& m) { m.to = {QStringLiteral("depo example.com")}; }},
  };
  for (const Case& c : cases) {
    MailMessage message = Invoice();
    c.change(message);
    SmtpMailSender sender;
    const test::Outcome failure = test::Attempt([&] { sender.Send(Account(server.port()), message); });
  EXPECT_FALSE(failure.ok) << c.what;
    EXPECT_EQ(failure.kind, ErrorKind::kInvalidArgument) << c.what;
    EXPECT_FALSE(failure.message.isEmpty()) << c.what;
  }
  // No events at all shows every refusal happened before a connection was opened.
  EXPECT_TRUE(server.events().empty());
}

TEST(SendReport, AttachesTheReportInTheChosenFormat) {
  TlsServer tls;
  const SmtpServer& server = tls.server;
  const PreparedReport report = test::BuildReport(test::NumberedFirms(60));
  CsvReportExporter csv;
  MailMessage message = Invoice();
  message.attachments.clear();
  message.to = {QStringLiteral("depo@example.com"), QStringLiteral("muhasebe@example.com")};
  // The CSV export replaces the cleared attachments. Both recipients must appear in one To header,
  // joined by ", ".
  ASSERT_NO_THROW(SendReport(report, csv, tls.account(), message));
  const QJsonObject mail = ReadBack(QStringLiteral("eml"), server.message(1));
  EXPECT_EQ(mail[QStringLiteral("to")].toString(),
            QStringLiteral("depo@example.com, muhasebe@example.com"));
  const QJsonArray attachments = mail[QStringLiteral("attachments")].toArray();
  ASSERT_EQ(attachments.size(), 1);
  EXPECT_EQ(attachments[0].toObject()[QStringLiteral("filename")].toString(),
            QStringLiteral("Stok Zararı Faturası.csv"));
  // The attachment must be byte-identical to CsvReportExporter::Render with default options.
  EXPECT_EQ(QByteArray::fromBase64(
                attachments[0].toObject()[QStringLiteral("content")].toString().toLatin1()),
            CsvReportExporter::Render(report, CsvReportOptions{}));
}

// Encoded subject lines are folded at 76 characters, and a reader puts the subject together
// again whole.
TEST(MailMessage, FoldsAnEncodedSubjectAt76Characters) {
  MailMessage message = Invoice();
  message.subject = QStringLiteral("Stok zararı faturası — Güneş Eczanesi, Şişli; Aralık ayı "
                                   "ödemeleri, iadeler ve düzeltmeler (İstanbul Çağlayan şubesi)");
  // The header is everything before the first blank line (CRLF CRLF).
  const QByteArray mail = ComposeMail(message, QDateTime::currentDateTime());
  const QByteArray header = mail.left(mail.indexOf("\r\n\r\n"));
  int subjectLines = 0;
  bool inSubject = false;
  // Lines are split on LF and their trailing CR removed. A line starting with a space continues
  // the subject. Every subject line, "Subject: " included, must be at most 76 characters, and a
  // subject this long must need more than two lines.
  for (const QByteArray& line : header.split('\n')) {
    const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
    inSubject = text.startsWith("Subject: ") || (inSubject && text.startsWith(' '));
    if (!inSubject) continue;
    ++subjectLines;
    EXPECT_LE(text.size(), 76) << text.toStdString();
  }
  EXPECT_GT(subjectLines, 2);

  TlsServer tls;
  SmtpMailSender sender;
  ASSERT_NO_THROW(sender.Send(tls.account(), message));
  // After a real send, the subject read back from the saved mail must equal the original, so the
  // folded and encoded pieces join back without a lost or added character.
  EXPECT_EQ(ReadBack(QStringLiteral("eml"), tls.server.message(1))[QStringLiteral("subject")]
                .toString(),
            message.subject);
}

TEST(MailMessage, SplitsAddressLists) {
  // Both ";" and "," separate addresses, spaces are trimmed, and the empty entry between ",," is
  // dropped.
  EXPECT_EQ(SplitAddresses(QStringLiteral(" a@b.c; d@e.f ,, g@h.i ")),
            QStringList({"a@b.c", "d@e.f", "g@h.i"}));
}

}  // namespace
}  // namespace tolvar
