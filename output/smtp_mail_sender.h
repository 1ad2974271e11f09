// Sends a MailMessage over SMTP with libcurl, always under TLS: an invoice is no more for
// everyone's eyes than a password. Either the connection switches to TLS with STARTTLS before
// anything else is said (kStartTls), or it is under TLS from its start (kImplicitTls, the
// "smtps" of port 465). A server that offers no STARTTLS, or refuses it (as a man in the middle
// who strips it would make it seem), ends the send before the login and before the message:
// nothing ever goes in the clear. The server's certificate is verified against the system's
// authorities, or against `caFile` for a server with an authority of its own. Time-out:
// `timeoutSeconds` for connecting, for every server answer, and for a transfer that stalls.
#ifndef TOLVAR_OUTPUT_SMTP_MAIL_SENDER_H_
#define TOLVAR_OUTPUT_SMTP_MAIL_SENDER_H_

#include <QString>

#include "output/mail_message.h"

namespace tolvar {

enum class SmtpSecurity {
  kStartTls,     // plain connection, STARTTLS at once (ports 25 and 587)
  kImplicitTls,  // TLS from the start (port 465)
};

// "starttls" and "tls", as settings and the command line name them; false for another text.
bool ParseSmtpSecurity(const QString& text, SmtpSecurity* security);
QString SmtpSecurityName(SmtpSecurity security);

struct SmtpAccount {
  QString host;
  int port = 25;
  SmtpSecurity security = SmtpSecurity::kStartTls;
  QString login;     // empty: no login
  QString password;  // never written anywhere, never shown
  int timeoutSeconds = 60;
  QString caFile;    // extra certificate authorities (PEM); empty: the system's
};

enum class MailError {
  kNone,
  kInvalidMessage,  // a field of the message or the account is not acceptable
  kTlsRequired,     // the server offers no STARTTLS or refuses it: nothing sent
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
