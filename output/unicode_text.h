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

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_UNICODE_TEXT_H_
