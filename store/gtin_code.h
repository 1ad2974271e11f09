// The 13-digit drug codes (GTIN-13) of the data sets' price and reference lists.
#ifndef TOLVAR_STORE_GTIN_CODE_H_
#define TOLVAR_STORE_GTIN_CODE_H_

#include <string>
#include <string_view>

namespace tolvar {

enum class GtinProblem {
  kNone,
  kNotThirteenDigits,  // not 13 digits (nor 14 with a leading 0)
  kBadCheckDigit,      // 13 digits whose last is not the GS1 check digit of the others
};

// Checks `text` as a code and, when it is one, sets `code` to its 13 digits. A 14-digit text
// whose first digit is 0 (a GTIN-14 of a single pack) is the 13-digit code after that 0.
GtinProblem NormalizeGtin(std::string_view text, std::string& code);

// The reason for a problem, for messages (Windows-1254), e.g. "kontrol hanesi yanlış".
std::string GtinProblemText(GtinProblem problem);

// `text` as it can be quoted in a message: at most 40 octets, control characters as '?'.
std::string QuotedForMessage(std::string_view text);

}  // namespace tolvar

#endif  // TOLVAR_STORE_GTIN_CODE_H_
