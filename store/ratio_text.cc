#include "store/ratio_text.h"

#include <charconv>

namespace tolvar {

std::string RatioText(std::int64_t compressed, std::int64_t uncompressed) {
  if (uncompressed == 0) return "100%";
  const double percent =
      static_cast<double>(compressed) / static_cast<double>(uncompressed) * 100.0;
  // to_chars ignores the C locale, so the separator stays '.' even where the platform's
  // regional settings say otherwise.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, percent, std::chars_format::fixed, 2);
  return std::string(text, result.ptr) + "%";
}

}  // namespace tolvar
