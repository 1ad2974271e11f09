// Sends a MailMessage over SMTP with libcurl, always under TLS: an invoice is no more for
// everyone's eyes than a password. Either the connection switches to TLS with STARTTLS before
// anything else is said (kStartTls), or it is under TLS from its start (kImplicitTls, the
// "smtps" of port 465). A server that offers no STARTTLS, or refuses it (as a man in the middle
// who strips it would make it seem), ends the send before the login and before the message:
// nothing ever goes in the clear. The server's certificate is verified against the system's
// authorities, or against `caFile` for a server with an authority of its own. Time-out:
// `timeoutSeconds` for connecting, for every server answer, and for a transfer that stalls.
#ifndef TOLVAR_OUTPUT_MAIL_SMTP_MAIL_SENDER_H_
#define TOLVAR_OUTPUT_MAIL_SMTP_MAIL_SENDER_H_

#include <QString>

#include <optional>

#include "output/mail/mail_message.h"

namespace tolvar {

enum class SmtpSecurity {
  kStartTls,     // plain connection, STARTTLS at once (ports 25 and 587)
  kImplicitTls,  // TLS from the start (port 465)
};

// "starttls" and "tls", as settings and the command line name them; nothing for another text.
std::optional<SmtpSecurity> ParseSmtpSecurity(const QString& text);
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

class SmtpMailSender {
 public:
  // Throws tolvar::Error, Turkish, naming the server and quoting its answer where it gave one,
  // never the password:
  //  - kInvalidArgument: a field of the message or the account is not acceptable;
  //  - kTlsRequired: the server offers no STARTTLS or refuses it (nothing was sent);
  //  - kServerUnreachable: the server could not be reached or did not answer in time;
  //  - kTlsFailed: TLS could not be set up (certificate, handshake);
  //  - kLoginRefused: the server refused the login;
  //  - kMailRefused: the server refused the sender, a recipient or the message.
  void Send(const SmtpAccount& account, const MailMessage& message);

  // The server's last answer, as it gave it ("550 5.1.1 ... User unknown").
  const QString& serverReply() const { return serverReply_; }

 private:
  QString serverReply_;
};

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_MAIL_SMTP_MAIL_SENDER_H_
