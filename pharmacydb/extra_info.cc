/*
 * Splits the settings text into views of its lines without copying it, and finds a name=value
 * entry by its name with ASCII case ignored.
 */
#include "pharmacydb/extra_info.h"

#include "pharmacydb/ascii_case.h"

namespace tolvar::pharmacydb {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // Empty text gives no lines, and a line end at the very end leaves the loop without an empty
  // last line.
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    // A CR followed by an LF counts as one line end. "a\r\n\r\nb" gives "a", "" and "b".
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

std::string ExtraInfoValue(std::string_view text, std::string_view name) {
  for (std::string_view line : SplitLines(text)) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    if (EqualIgnoringAsciiCase(line.substr(0, equals), name)) {
      // Only the first '=' splits, so "WS_GLN=a=b" gives "a=b".
      return std::string(line.substr(equals + 1));
    }
  }
  return std::string();
}

}  // namespace tolvar::pharmacydb
