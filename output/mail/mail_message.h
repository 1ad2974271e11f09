// An e-mail with attachments, checked and composed as an RFC 5322 / MIME message: headers in
// UTF-8 (RFC 2047 encoded words), the body as UTF-8 text, each attachment in base64 with its
// file name (RFC 2231). Addresses are plain "local@domain" forms; an address or subject holding
// a line break is refused, so no text of the user can add a header.
#ifndef TOLVAR_OUTPUT_MAIL_MAIL_MESSAGE_H_
#define TOLVAR_OUTPUT_MAIL_MAIL_MESSAGE_H_

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace tolvar {

struct MailAttachment {
  QString fileName;  // without folder
  QString mimeType;  // "application/pdf"
  QByteArray content;
};

struct MailMessage {
  QString from;
  QStringList to;  // one or more addresses
  QString subject;
  QString body;
  std::vector<MailAttachment> attachments;
};

// Splits "a@x.com; b@y.com, c@z.com" into addresses, dropping empty parts.
QStringList SplitAddresses(const QString& text);

// An empty string when the message can be sent; otherwise a Turkish message that says which
// field is wrong.
QString CheckMailMessage(const MailMessage& message);

// The whole message as sent after DATA, lines ending in CR LF.
QByteArray ComposeMail(const MailMessage& message, const QDateTime& date);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_MAIL_MAIL_MESSAGE_H_
