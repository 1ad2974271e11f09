// Sends a MailMessage over SMTP with libcurl. The connection switches to TLS with STARTTLS
// whenever the server offers it. With a login, TLS is required: when the server offers no
// STARTTLS the send stops before the login and nothing is sent, so a password never crosses
// the network in the clear. The server's certificate is verified against the system's
// authorities (or `caFile`). Time-out: `timeoutSeconds` for connecting, for every server
// answer, and for a transfer that stalls.
#ifndef TOLVAR_OUTPUT_SMTP_MAIL_SENDER_H_
#define TOLVAR_OUTPUT_SMTP_MAIL_SENDER_H_

#include <QString>

#include "output/mail_message.h"

namespace tolvar {

struct SmtpAccount {
  QString host;
  int port = 25;
  QString login;     // empty: no login
  QString password;  // never written anywhere, never shown
  int timeoutSeconds = 60;
  QString caFile;    // extra certificate authorities (PEM); empty: the system's
};

enum class MailError {
  kNone,
  kInvalidMessage,  // a field of the message or the account is not acceptable
  kTlsRequired,     // a login was set but the server offers no TLS: nothing sent
  kConnection,      // the server could not be reached or did not answer in time
  kTls,             // TLS could not be set up (certificate, handshake)
  kLoginRefused,    // the server refused the login
  kRefused,         // the server refused the sender, a recipient or the message
  kAttachment,      // the report could not be written for the attachment
};

class SmtpMailSender {
 public:
  bool send(const SmtpAccount& account, const MailMessage& message);

  MailError error() const { return error_; }
  // Turkish, naming the server and quoting its answer where it gave one; never the password.
  QString errorString() const { return errorString_; }
  // The server's last answer, as it gave it ("550 5.1.1 ... User unknown").
  QString serverReply() const { return serverReply_; }

 private:
  bool fail(MailError error, const QString& text);

  MailError error_ = MailError::kNone;
  QString errorString_;
  QString serverReply_;
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_SMTP_MAIL_SENDER_H_
