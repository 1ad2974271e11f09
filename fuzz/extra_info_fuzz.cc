// The ExtraInfo settings text: the GLN lookup agrees with a plain reading of the rule.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pharmacydb/extra_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tolvar::pharmacydb;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string value = ExtraInfoValue(text, kGlnEntry);
  // The value, when there is one, is the rest of a line after "WS_GLN=" in some letter case.
  std::string expected;
  for (std::string_view line : SplitLines(text)) {
    if (line.find_first_of("\r\n") != std::string_view::npos) std::abort();
    const std::size_t equals = line.find('=');
    if (equals != kGlnEntry.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < equals; ++i) {
      const char c = line[i] >= 'a' && line[i] <= 'z' ? static_cast<char>(line[i] - 32) : line[i];
      same = same && c == kGlnEntry[i];
    }
    if (same) {
      expected = std::string(line.substr(equals + 1));
      break;
    }
  }
  if (value != expected) std::abort();
  return 0;
}
