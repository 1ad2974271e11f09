/*
 * Sends one composed mail over SMTP with libcurl and turns any failure into a Turkish
 * tolvar::Error. Send checks the host, port and message first, then builds the message with
 * ComposeMail. It hands libcurl a Transfer, which ReadPayload drains as the upload and Trace fills
 * with the server's replies. After the transfer, the reply kept in serverReply_ and the libcurl
 * result choose the error kind and text.
 */
#include "output/mail/smtp_mail_sender.h"

#include <curl/curl.h>

#include <QByteArray>
#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "core/error.h"
#include "output/unicode_text.h"

namespace tolvar {
namespace {

// Shared by the upload and trace callbacks for one send. sent counts the payload bytes already
// handed to libcurl, and current gathers the lines of a reply that has not yet ended.
struct Transfer {
  QByteArray payload;
  qsizetype sent = 0;
  QByteArray replies;    // every line the server sent, in order
  QByteArray lastReply;   // the last complete answer (all lines of one multi-line reply)
  QByteArray errorReply;  // the first answer that refused something (4xx, 5xx)
  QByteArray current;
};

// Copies as much of the rest of the payload as the buffer holds; returning 0 once everything is
// sent ends the upload.
size_t ReadPayload(char* buffer, size_t size, size_t count, void* data) {
  auto* transfer = static_cast<Transfer*>(data);
  const size_t room = size * count;
  const size_t left = static_cast<size_t>(transfer->payload.size() - transfer->sent);
  const size_t n = std::min(room, left);
  std::memcpy(buffer, transfer->payload.constData() + transfer->sent, n);
  transfer->sent += static_cast<qsizetype>(n);
  return n;
}

// Collects the server's answers from libcurl's protocol trace. Only what the server sends is
// kept: what we send holds the login.
int Trace(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  // Only CURLINFO_HEADER_IN, the lines received from the server, is read; returning 0 lets the
  // transfer go on.
  if (type != CURLINFO_HEADER_IN) return 0;
  auto* transfer = static_cast<Transfer*>(user);
  const QByteArray text(data, static_cast<qsizetype>(size));
  for (const QByteArray& rawLine : text.split('\n')) {
    const QByteArray line = rawLine.trimmed();
    if (line.isEmpty()) continue;
    // The lines of a multi-line reply are joined with blanks, so "250-a" and "250 b" give "250-a
    // 250 b".
    transfer->current += (transfer->current.isEmpty() ? "" : " ") + line;
    // "250-..." continues a reply, "250 ..." (or a bare code) ends it.
    if (line.size() < 4 || line.at(3) != '-') {
      transfer->lastReply = transfer->current;
      if (transfer->errorReply.isEmpty() && (line.startsWith('4') || line.startsWith('5'))) {
        transfer->errorReply = transfer->current;
      }
      transfer->current.clear();
    }
  }
  return 0;
}

// curl_global_init runs once per process, however many sends there are.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

bool IsHostName(const QString& host) {
  // Letters, digits, dots, underscores, hyphens and colons only; the colons allow an IPv6 literal.
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._:-]+$"));
  return pattern.match(host).hasMatch();
}

[[noreturn]] void Fail(ErrorKind kind, const QString& text) {
  throw Error(kind, ToCp1254(text));
}

int ReplyCode(const QByteArray& reply) {
  bool ok = false;
  // The first three characters as a number, or 0 when they are not one, so an empty reply never
  // passes the 400 test.
  const int code = reply.left(3).toInt(&ok);
  return ok ? code : 0;
}

}  // namespace

std::optional<SmtpSecurity> ParseSmtpSecurity(const QString& text) {
  // Case and surrounding blanks are ignored; any other name gives nullopt.
  const QString name = text.trimmed().toLower();
  if (name == QLatin1String("starttls")) return SmtpSecurity::kStartTls;
  if (name == QLatin1String("tls")) return SmtpSecurity::kImplicitTls;
  return std::nullopt;
}

QString SmtpSecurityName(SmtpSecurity security) {
  return security == SmtpSecurity::kImplicitTls ? QStringLiteral("tls")
                                                : QStringLiteral("starttls");
}

void SmtpMailSender::Send(const SmtpAccount& account, const MailMessage& message) {
  // Cleared first so a reply from an earlier send never shows with this send's error.
  serverReply_.clear();

  const QString host = account.host.trimmed();
  if (host.isEmpty()) Fail(ErrorKind::kInvalidArgument, QStringLiteral("Posta sunucusu boş."));
  if (!IsHostName(host)) {
    Fail(ErrorKind::kInvalidArgument,
                QStringLiteral("Posta sunucusunun adı geçerli değil: “%1”.").arg(host));
  }
  if (account.port < 1 || account.port > 65535) {
    Fail(ErrorKind::kInvalidArgument,
                QStringLiteral("Bağlantı noktası 1 ile 65535 arasında olmalı."));
  }
  const QString invalid = CheckMailMessage(message);
  if (!invalid.isEmpty()) Fail(ErrorKind::kInvalidArgument, invalid);

  const QString server = QStringLiteral("%1:%2").arg(host).arg(account.port);
  // Credentials are set when either field is filled, so a password with an empty login still logs
  // in.
  const bool login = !account.login.isEmpty() || !account.password.isEmpty();
  const bool implicitTls = account.security == SmtpSecurity::kImplicitTls;

  GlobalInit();
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) Fail(ErrorKind::kServerUnreachable, QStringLiteral("E-posta gönderimi başlatılamadı."));

  Transfer transfer;
  transfer.payload = ComposeMail(message, QDateTime::currentDateTime());

  const bool literalV6 = host.contains(QLatin1Char(':'));
  const QByteArray url = (QString::fromLatin1(implicitTls ? "smtps://" : "smtp://") +
                          (literalV6 ? QLatin1Char('[') + host + QLatin1Char(']') : host) +
                          QStringLiteral(":%1").arg(account.port))
                             .toUtf8();
  const QByteArray from = "<" + message.from.trimmed().toUtf8() + ">";
  std::unique_ptr<curl_slist, ListDeleter> recipients;
  for (const QString& address : message.to) {
    const QByteArray rcpt = "<" + address.trimmed().toUtf8() + ">";
    // curl_slist_append returns the list's new head, which goes back into the unique_ptr after
    // each address.
    recipients.reset(curl_slist_append(recipients.release(), rcpt.constData()));
  }
  const QByteArray user = account.login.toUtf8();
  const QByteArray password = account.password.toUtf8();
  const QByteArray caFile = account.caFile.toUtf8();
  char curlError[CURL_ERROR_SIZE] = {};
  // At least one second. The same value bounds the connect, each server reply, and a stall below
  // one byte per second.
  const long timeout = std::max(1, account.timeoutSeconds);

  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.constData());
  // Only the scheme chosen for the URL is allowed.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, implicitTls ? "smtps" : "smtp");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, curlError);
  // TLS or nothing: without it the send ends before the login and the message.
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  if (!caFile.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
  if (login) {
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
  }
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadPayload);
  curl_easy_setopt(c, CURLOPT_READDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(transfer.payload.size()));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, timeout);
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, timeout);
  // Verbose mode is what makes libcurl call Trace with the protocol lines.
  curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, Trace);
  curl_easy_setopt(c, CURLOPT_DEBUGDATA, &transfer);

  const CURLcode result = curl_easy_perform(c);
  // The first refusal is kept over the last answer, so the error names the command the server
  // turned down.
  serverReply_ = QString::fromUtf8(transfer.errorReply.isEmpty() ? transfer.lastReply
                                                                  : transfer.errorReply);
  if (result == CURLE_OK) return;

  const QString answer = serverReply_.isEmpty()
                             ? QString()
                             : QStringLiteral(" Sunucunun yanıtı: “%1”.").arg(serverReply_);
  const QString detail = QString::fromUtf8(curlError[0] ? curlError : curl_easy_strerror(result));
  // Fail never returns, so no case falls into the next. Results not listed here fall through to
  // the reply code test below.
  switch (result) {
    case CURLE_USE_SSL_FAILED:
      Fail(ErrorKind::kTlsRequired,
                  QStringLiteral("%1 posta sunucusu şifreli bağlantıya (STARTTLS) geçmedi. "
                                 "E-posta ve şifre şifresiz bağlantı üzerinden gönderilmez; "
                                 "e-posta gönderilmedi.%2")
                      .arg(server, answer));
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
      Fail(ErrorKind::kServerUnreachable,
                  QStringLiteral("%1 posta sunucusuna bağlanılamadı ya da sunucu yanıt "
                                 "vermedi (%2).%3")
                      .arg(server, detail, answer));
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
      Fail(ErrorKind::kTlsFailed,
                  QStringLiteral("%1 posta sunucusuyla güvenli bağlantı kurulamadı (%2); "
                                 "e-posta gönderilmedi.")
                      .arg(server, detail));
    case CURLE_LOGIN_DENIED:
      Fail(ErrorKind::kLoginRefused,
                  QStringLiteral("%1 posta sunucusu kullanıcı adını ya da şifreyi kabul "
                                 "etmedi.%2")
                      .arg(server, answer));
    default:
      break;
  }
  // Otherwise, a 4xx or 5xx answer means the server refused the mail itself. Anything else is
  // reported as a failed send with libcurl's detail.
  if (ReplyCode(transfer.errorReply) >= 400) {
    Fail(ErrorKind::kMailRefused,
                QStringLiteral("%1 posta sunucusu e-postayı kabul etmedi.%2").arg(server, answer));
  }
  Fail(ErrorKind::kServerUnreachable,
              QStringLiteral("%1 posta sunucusuna e-posta gönderilemedi (%2).%3")
                  .arg(server, detail, answer));
}

}  // namespace tolvar
