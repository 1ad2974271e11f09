#include "core/number_format.h"

#include <charconv>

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

}  // namespace tolvar
