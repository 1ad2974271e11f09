#include "core/number_format.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tolvar {

std::string FormatGrouped(double value, int decimals) {
  // to_chars ignores the C locale, which Qt sets to the user's at start-up: under a Turkish
  // locale printf would write "1234,50".
  char buffer[512];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string plain(buffer, result.ec == std::errc() ? result.ptr : buffer);
  const bool negative = !plain.empty() && plain.front() == '-';
  if (negative) plain.erase(0, 1);
  const std::size_t point = plain.find('.');
  const std::string whole = plain.substr(0, point);
  std::string out;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  if (point != std::string::npos) out += plain.substr(point);
  return negative ? "-" + out : out;
}

std::int64_t RoundToKurus(double value) {
  if (std::isnan(value)) return 0;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const double magnitude = std::fabs(value);
  // |value| = mantissa * 2^shift exactly, with a mantissa of at most 53 bits.
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);
  std::uint64_t kurus = 0;
  if (magnitude == 0) {
    kurus = 0;
  } else if (exponent > 55 || std::isinf(value)) {
    kurus = static_cast<std::uint64_t>(kMax);  // far beyond any amount
  } else {
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = exponent - 53;
    const std::uint64_t hundredfold = mantissa * 100;  // below 2^60
    if (shift >= 0) {
      kurus = hundredfold << shift;  // shift is at most 2
    } else if (-shift >= 62) {
      kurus = 0;  // less than half a kuruş: hundredfold < 2^60 <= 2^(-shift - 1)
    } else {
      const int s = -shift;
      const std::uint64_t rest = hundredfold & ((std::uint64_t{1} << s) - 1);
      kurus = (hundredfold >> s) + (rest >= (std::uint64_t{1} << (s - 1)) ? 1 : 0);
    }
  }
  const auto signedKurus = static_cast<std::int64_t>(kurus);
  return value < 0 ? -signedKurus : signedKurus;
}

std::string FormatKurus(std::int64_t kurus) {
  const bool negative = kurus < 0;
  // The magnitude as unsigned, so that the most negative value has one too.
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(kurus)
               : static_cast<std::uint64_t>(kurus);
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, magnitude / 100);
  const std::string whole(digits, result.ptr);
  std::string out = negative ? "-" : "";
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  const auto cents = static_cast<unsigned>(magnitude % 100);
  out += '.';
  out += static_cast<char>('0' + cents / 10);
  out += static_cast<char>('0' + cents % 10);
  return out;
}

}  // namespace tolvar
