/*
 * Converts between the core's Windows-1254 byte strings and QString. Decoding uses a 256-entry
 * table built once from the core's converter. Encoding goes through UTF-8 and the core's reverse
 * converter. PrintableText blanks control characters before export.
 */
#include "output/unicode_text.h"

#include <QByteArray>

#include <array>

#include "core/cp1254.h"

namespace tolvar {

namespace {

// Each code's character, taken once from the core's conversion so that the mapping lives in
// one place; a whole text then costs one lookup per character.
const std::array<char16_t, 256>& Cp1254Characters() {
  static const std::array<char16_t, 256> characters = [] {
    std::array<char16_t, 256> table{};
    for (int code = 0; code < 256; ++code) {
      const char octet = static_cast<char>(code);
      const std::string utf8 = Cp1254ToUtf8(std::string_view(&octet, 1));
      const QString character =
          QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
      // A code that the converter turns into nothing becomes '?'. Only the first UTF-16 unit is
      // kept, so each byte yields exactly one character.
      table[static_cast<std::size_t>(code)] = character.isEmpty() ? u'?' : character[0].unicode();
    }
    return table;
  }();
  return characters;
}

}  // namespace

QString FromCp1254(std::string_view text) {
  const std::array<char16_t, 256>& characters = Cp1254Characters();
  // There is exactly one output character per input byte, so the string is sized once and filled
  // in place without reallocating.
  QString unicode(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  QChar* out = unicode.data();
  for (const char octet : text) {
    *out++ = QChar(characters[static_cast<unsigned char>(octet)]);
  }
  return unicode;
}

std::string ToCp1254(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToCp1254(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString PrintableText(const QString& text) {
  QString printable = text;
  for (QChar& c : printable) {
    const char16_t u = c.unicode();
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) c = u' ';
  }
  return printable;
}

QString PrintableFromCp1254(std::string_view text) { return PrintableText(FromCp1254(text)); }

}  // namespace tolvar
