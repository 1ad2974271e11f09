// Conversion between Windows-1254 (Turkish) text, the text of the core, and UTF-8, the text of
// the outside world (command line, JSON, file names on POSIX systems).
#ifndef TOLVAR_CORE_CP1254_H_
#define TOLVAR_CORE_CP1254_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvar {

// Every Windows-1254 code becomes its Unicode character; the unassigned codes
// (0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E) map to the C1 control of the same value.
std::string Cp1254ToUtf8(std::string_view text);
// The same, appended to `out`.
void AppendCp1254AsUtf8(std::string& out, std::string_view text);

// Characters that Windows-1254 cannot hold, and malformed UTF-8, become '?'. Malformed means
// anything but the well-formed sequences of Unicode: overlong forms (C0 80 is not NUL),
// surrogates, code points above U+10FFFF, stray or missing continuation octets. Each maximal
// ill-formed part becomes one '?' (E2 82 cut short is one '?', C0 80 two).
std::string Utf8ToCp1254(std::string_view text);
// The same, counting in `invalid` the '?' that stand for malformed parts (not those that stand
// for characters Windows-1254 lacks).
std::string Utf8ToCp1254(std::string_view text, std::size_t& invalid);

// Counts, by the rule above, the well-formed sequences of two to four octets and the maximal
// ill-formed parts (each one '?' in Utf8ToCp1254). ASCII octets count in neither. Stops once the
// two counts together reach `limit`.
void CountUtf8Sequences(std::string_view text, std::size_t& wellFormed, std::size_t& illFormed,
                        std::size_t limit = static_cast<std::size_t>(-1));

// True when the text is well-formed UTF-8 throughout, by the rule above.
bool IsValidUtf8(std::string_view text);

}  // namespace tolvar

#endif  // TOLVAR_CORE_CP1254_H_
