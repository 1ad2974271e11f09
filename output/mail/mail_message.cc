/*
 * Checks and composes an outgoing mail. CheckMailMessage rejects line breaks and malformed
 * addresses before anything is built. ComposeMail then writes the headers and a multipart/mixed
 * body in which every part, text and attachments alike, is base64 in 76-character CR LF lines. The
 * helpers encode header text as RFC 2047 words, and file names both as RFC 2231 parameters and as
 * encoded words. Random hex makes the boundary and the Message-ID.
 */
#include "output/mail/mail_message.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace tolvar {
namespace {

// Besides CR and LF, the Unicode line and paragraph separators and NEL count as line breaks.
bool HasLineBreak(const QString& text) {
  return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) ||
         text.contains(QChar(0x2028)) || text.contains(QChar(0x2029)) ||
         text.contains(QChar(0x0085));
}

bool IsPrintableAscii(const QString& text);

bool IsAddress(const QString& address) {
  if (!IsPrintableAscii(address)) return false;
  // Deliberately plain: one "@", no blanks, quotes, brackets, commas or control characters.
  static const QRegularExpression pattern(
      QStringLiteral("^[^\\s@<>()\\[\\]\",;:\\\\\\x00-\\x1f\\x7f]+@"
                     "[^\\s@<>()\\[\\]\",;:\\\\\\x00-\\x1f\\x7f]+$"));
  return pattern.match(address).hasMatch();
}

bool IsPrintableAscii(const QString& text) {
  for (QChar c : text) {
    if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
  }
  return true;
}

// RFC 2047 encoded words, folded onto continuation lines so that no line of the header is
// longer than 76 characters, the first one with its "Subject: " included: 39 octets make 52
// base64 characters, a word of 64.
QByteArray EncodedHeaderText(const QString& text) {
  // Plain ASCII up to 900 characters is left as it is. Otherwise each code point's UTF-8 octets go
  // whole into one chunk, so a two-octet letter arriving at octet 38 starts a new word rather than
  // being split.
  if (IsPrintableAscii(text) && text.size() <= 900) return text.toLatin1();
  QByteArray result;
  const QList<uint> codePoints = text.toUcs4();
  QByteArray chunk;
  auto flush = [&]() {
    if (chunk.isEmpty()) return;
    if (!result.isEmpty()) result += "\r\n ";
    result += "=?UTF-8?B?" + chunk.toBase64() + "?=";
    chunk.clear();
  };
  for (uint codePoint : codePoints) {
    const QByteArray utf8 = QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1)
                                .toUtf8();
    if (chunk.size() + utf8.size() > 39) flush();
    chunk += utf8;
  }
  flush();
  return result;
}

// One encoded word, for a short text such as a file name.
QByteArray EncodedWord(const QString& text) {
  return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray Base64Lines(const QByteArray& data) {
  const QByteArray encoded = data.toBase64();
  QByteArray lines;
  // Room for the text plus CR LF after every 76 characters; empty data gives no lines at all.
  lines.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
  for (qsizetype at = 0; at < encoded.size(); at += 76) {
    lines += encoded.mid(at, 76);
    lines += "\r\n";
  }
  return lines;
}

// filename*=UTF-8''... as RFC 2231 writes a parameter that is not plain ASCII.
QByteArray ExtendedFileName(const QString& name) {
  // Every octet outside the unreserved ASCII set is percent-encoded; for example "ö" becomes
  // %C3%B6.
  return "UTF-8''" + name.toUtf8().toPercentEncoding("", "", '%');
}

QByteArray RandomHex() {
  // Up to 16 hex digits from one 64-bit random number.
  return QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

}  // namespace

QStringList SplitAddresses(const QString& text) {
  static const QRegularExpression separators(QStringLiteral("[,;]"));
  QStringList addresses;
  for (const QString& part : text.split(separators)) {
    const QString address = part.trimmed();
    if (!address.isEmpty()) addresses << address;
  }
  return addresses;
}

QString CheckMailMessage(const MailMessage& message) {
  // Only the first problem found is reported. The sender is checked first, then each recipient in
  // order, then the subject and the attachments; addresses are judged after trimming.
  if (HasLineBreak(message.from)) {
    return QStringLiteral("Gönderen adresinde satır sonu olamaz.");
  }
  if (!IsAddress(message.from.trimmed())) {
    return QStringLiteral("Gönderen adresi geçerli bir e-posta adresi değil: “%1”.")
        .arg(message.from.trimmed());
  }
  if (message.to.isEmpty()) return QStringLiteral("Alıcı adresi boş.");
  for (const QString& address : message.to) {
    if (HasLineBreak(address)) return QStringLiteral("Alıcı adresinde satır sonu olamaz.");
    if (!IsAddress(address.trimmed())) {
      return QStringLiteral("Alıcı adresi geçerli bir e-posta adresi değil: “%1”.")
          .arg(address.trimmed());
    }
  }
  if (HasLineBreak(message.subject)) return QStringLiteral("Konuda satır sonu olamaz.");
  for (const MailAttachment& attachment : message.attachments) {
    if (HasLineBreak(attachment.fileName) || HasLineBreak(attachment.mimeType)) {
      return QStringLiteral("Ek dosyanın adında satır sonu olamaz.");
    }
  }
  return {};
}

QByteArray ComposeMail(const MailMessage& message, const QDateTime& date) {
  const QString from = message.from.trimmed();
  QStringList to;
  for (const QString& address : message.to) to << address.trimmed();
  const QString domain = from.section(QLatin1Char('@'), 1);
  // The boundary holds '_', which base64 text never contains, so no encoded part can end the body
  // early.
  const QByteArray boundary = "=_tolvar_" + RandomHex() + RandomHex();

  QByteArray mail;
  mail += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
  mail += "From: " + from.toUtf8() + "\r\n";
  mail += "To: " + to.join(QStringLiteral(", ")).toUtf8() + "\r\n";
  mail += "Subject: " + EncodedHeaderText(message.subject) + "\r\n";
  mail += "Message-ID: <" + RandomHex() + "." + RandomHex() + "@" + domain.toUtf8() + ">\r\n";
  mail += "MIME-Version: 1.0\r\n";
  mail += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n";
  mail += "\r\n";
  mail += "This is a multi-part message in MIME format.\r\n";

  mail += "--" + boundary + "\r\n";
  mail += "Content-Type: text/plain; charset=UTF-8\r\n";
  mail += "Content-Transfer-Encoding: base64\r\n\r\n";
  // Both CR LF and lone LF endings become CR LF.
  QString body = message.body;
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  mail += Base64Lines(body.toUtf8());

  for (const MailAttachment& attachment : message.attachments) {
    // A printable ASCII name without a quote or backslash fits inside the quoted name parameter as
    // it is.
    const bool plainName = IsPrintableAscii(attachment.fileName) &&
                           !attachment.fileName.contains(QLatin1Char('"')) &&
                           !attachment.fileName.contains(QLatin1Char('\\'));
    mail += "--" + boundary + "\r\n";
    // RFC 2231 for the file name; the encoded word in "name" serves older mail programs.
    mail += "Content-Type: " + attachment.mimeType.toLatin1() + ";\r\n name=\"" +
            (plainName ? attachment.fileName.toLatin1() : EncodedWord(attachment.fileName)) +
            "\"\r\n";
    mail += "Content-Transfer-Encoding: base64\r\n";
    mail += "Content-Disposition: attachment;\r\n filename*=" +
            ExtendedFileName(attachment.fileName) + "\r\n\r\n";
    mail += Base64Lines(attachment.content);
  }
  mail += "--" + boundary + "--\r\n";
  return mail;
}

}  // namespace tolvar
