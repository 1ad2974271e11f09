// The conversions between Windows-1254 and UTF-8: every Windows-1254 text survives the round
// trip, UTF-8 decoding never yields NUL from anything but NUL, and the survey of a file read
// in pieces agrees with the survey of the whole.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/cp1254.h"
#include "core/list_encoding.h"
#include "fuzz/fuzz_check.h"

using tolvar::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tolvar;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const std::string utf8 = Cp1254ToUtf8(input);
  Check(IsValidUtf8(utf8));
  Check(Utf8ToCp1254(utf8) == input);

  const std::string back = Utf8ToCp1254(input);
  Check(std::count(back.begin(), back.end(), '\0') == std::count(input.begin(), input.end(), '\0'));
  Check(back.size() <= input.size());
  if (IsValidUtf8(input)) Check(Cp1254ToUtf8(back).size() <= input.size() * 3);

  // Pieces cut at the positions the first octet gives.
  const std::size_t step = size == 0 ? 1 : 1 + static_cast<std::uint8_t>(input[0]) % 7;
  Utf8Survey pieces;
  for (std::size_t at = 0; at < size; at += step) pieces.Feed(input.substr(at, step));
  Utf8Survey whole;
  whole.Feed(input);
  Check(pieces.Encoding() == whole.Encoding());
  return 0;
}
