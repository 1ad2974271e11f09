/*
 * Checks and normalizes 13-digit drug codes and formats their problems and quoted inputs for
 * messages.
 */
#include "store/gtin_code.h"

#include "core/cp1254.h"

namespace tolvar {

GtinProblem NormalizeGtin(std::string_view text, std::string& code) {
  // Only a 14-digit text with a leading 0 is shortened; any other length fails below.
  if (text.size() == 14 && text.front() == '0') text.remove_prefix(1);
  if (text.size() != 13) return GtinProblem::kNotThirteenDigits;
  int sum = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return GtinProblem::kNotThirteenDigits;
    // Weights alternate 1 and 3 from the left over the first 12 digits; 123456789012 sums to 92,
    // giving check digit 8, so 1234567890128 passes.
    if (i < 12) sum += (text[i] - '0') * (i % 2 == 0 ? 1 : 3);
  }
  // The outer % 10 turns a sum already divisible by 10 into check digit 0, not 10.
  if ((10 - sum % 10) % 10 != text[12] - '0') return GtinProblem::kBadCheckDigit;
  // `code` is only assigned on success and keeps its value otherwise.
  code.assign(text);
  return GtinProblem::kNone;
}

std::string GtinProblemText(GtinProblem problem) {
  switch (problem) {
    case GtinProblem::kNotThirteenDigits:
      return Utf8ToCp1254("barkod 13 haneli değil");
    case GtinProblem::kBadCheckDigit:
      return Utf8ToCp1254("barkodun kontrol hanesi yanlış");
    case GtinProblem::kNone:
      break;
  }
  return std::string();
}

std::string QuotedForMessage(std::string_view text) {
  std::string out = "\"";
  // The loop stops at 40 octets, and "..." marks a cut text.
  for (std::size_t i = 0; i < text.size() && i < 40; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    out += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
  }
  if (text.size() > 40) out += "...";
  return out + "\"";
}

}  // namespace tolvar
