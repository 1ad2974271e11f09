// The one crossing between the core's Windows-1254 text and Qt's Unicode strings. The window and
// every writer that works with QString convert here and nowhere else.
#ifndef TOLVAR_OUTPUT_UNICODE_TEXT_H_
#define TOLVAR_OUTPUT_UNICODE_TEXT_H_

#include <QString>

#include <string>
#include <string_view>

namespace tolvar {

// Every Windows-1254 code becomes its Unicode character.
QString FromCp1254(std::string_view text);

// Characters that Windows-1254 cannot hold become '?'.
std::string ToCp1254(const QString& text);

// A table's text as a file shows it: every control character (U+0000-U+001F, U+007F-U+009F;
// tabs, line breaks and the Windows-1254 codes that have no character among them) becomes a
// blank, so that no export carries raw control codes.
QString PrintableText(const QString& text);
// FromCp1254() and PrintableText() in one step.
QString PrintableFromCp1254(std::string_view text);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_UNICODE_TEXT_H_
