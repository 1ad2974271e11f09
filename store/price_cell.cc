/*
 * Turns cells of the price workbook into field values of the price table. ParsePriceText sorts a
 * price text into a number, no value or invalid. It strips every "." and the first "TL",
 * recognises the Fiyat and NULL words, then hands the rest to ReadDecimal. ReadDecimal rewrites
 * the comma form into the plain form that std::from_chars takes, so the C locale never affects the
 * result. BarcodeFromNumber renders a numeric code cell as its digits.
 */
#include "store/price_cell.h"

#include <charconv>
#include <cmath>

namespace tolvar {
namespace {

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Only ASCII letters are folded, and `word` is compared unchanged, so it must already be lower
    // case.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number: optional sign, digits with at most one "," among them (at least one digit),
// optional exponent. Blanks around it are allowed.
std::optional<double> ReadDecimal(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string plain;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    // A '+' is dropped rather than copied, since std::from_chars does not accept a leading '+'.
    if (text[i] == '-') plain += '-';
    ++i;
  }
  bool digits = false;
  bool separator = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      digits = true;
      plain += text[i];
    } else if (text[i] == ',' && !separator) {
      separator = true;
      plain += '.';
    } else {
      break;
    }
  }
  if (!digits) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    const std::size_t exponentStart = i;
    while (i < text.size() && IsDigit(text[i])) plain += text[i++];
    // An 'e' with no exponent digits, as in "3e" or "3e+", makes the text invalid rather than
    // reading as 3.
    if (i == exponentStart) return std::nullopt;
  }
  // Any leftover character, such as a letter, an inner blank or a second sign, makes the whole
  // text invalid.
  if (i != text.size()) return std::nullopt;
  double value = 0.0;
  const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // A value out of range, such as "1e999", reports an error here and so gives no value.
  if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string BarcodeFromNumber(double number) {
  // 8699504012345.0 passes and gives "8699504012345". A fraction or a magnitude of 1e15 or more
  // goes to to_chars instead; the bound keeps the cast within long long.
  if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15) {
    return std::to_string(static_cast<long long>(number));
  }
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

PriceText ParsePriceText(std::string_view text) {
  using Kind = PriceText::Kind;
  if (text.empty()) return {Kind::kNoValue};
  // Blanks only give 0, unlike the empty text above, which gives no value.
  if (text.find_first_not_of(' ') == std::string_view::npos || EqualsIgnoringCase(text, "fiyat")) {
    return {Kind::kValue, 0.0};
  }
  std::string rest;
  for (char c : text) {
    // Every '.' counts as a thousands separator: "1.234,50" becomes "1234,50" and reads as 1234.5.
    if (c != '.') rest += c;
  }
  // Only the first "TL" is removed, in upper case only. "12,5 TL" becomes "12,5 ", and ReadDecimal
  // trims the trailing blank.
  if (const auto tl = rest.find("TL"); tl != std::string::npos) rest.erase(tl, 2);
  if (EqualsIgnoringCase(rest, "fiyat")) return {Kind::kValue, 0.0};
  if (EqualsIgnoringCase(rest, "null")) return {Kind::kNoValue};
  // ",75" becomes "0,75" and reads as 0.75.
  if (!rest.empty() && rest.front() == ',') rest = "0" + rest;
  if (const auto value = ReadDecimal(rest)) return {Kind::kValue, *value};
  return {Kind::kInvalid};
}

}  // namespace tolvar
