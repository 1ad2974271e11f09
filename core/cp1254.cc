#include "core/cp1254.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace tolvar {
namespace {

// Unicode code points of the codes 0x80..0xFF.
constexpr std::array<char32_t, 128> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,  // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,  // F8
};

// The UTF-8 form of each code 0x80..0xFF, made once from the table above.
struct Utf8Form {
  char bytes[3];
  std::uint8_t length;
};

constexpr std::array<Utf8Form, 128> MakeUtf8Forms() {
  std::array<Utf8Form, 128> forms{};
  for (std::size_t i = 0; i < forms.size(); ++i) {
    const char32_t c = kHighHalf[i];
    if (c < 0x800) {
      forms[i] = {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0},
                  2};
    } else {
      forms[i] = {{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                   static_cast<char>(0x80 | (c & 0x3F))},
                  3};
    }
  }
  return forms;
}

constexpr std::array<Utf8Form, 128> kUtf8Forms = MakeUtf8Forms();

char EncodeCp1254(char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
    if (kHighHalf[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

void AppendCp1254AsUtf8(std::string& out, std::string_view text) {
  // ASCII runs are copied whole; each other octet becomes its two or three octets.
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end) {
    const char* const run = p;
    while (p != end && static_cast<unsigned char>(*p) < 0x80) ++p;
    out.append(run, static_cast<std::size_t>(p - run));
    if (p == end) break;
    const Utf8Form& form = kUtf8Forms[static_cast<unsigned char>(*p) - 0x80];
    out.append(form.bytes, form.length);
    ++p;
  }
}

std::string Cp1254ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  AppendCp1254AsUtf8(out, text);
  return out;
}

namespace {

// Decodes the sequence at text[i]: on success sets c and returns its length; on failure
// returns 0 and sets `skip` to the length of the maximal ill-formed part (at least 1).
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& c, std::size_t& skip) {
  const std::size_t n = text.size();
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = at(i);
  if (b < 0x80) {
    c = b;
    return 1;
  }
  // The well-formed sequences of Unicode (table 3-7): the second octet's range depends on the
  // first, which rules out overlong forms, surrogates and code points above U+10FFFF.
  std::size_t extra = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    extra = 1;
    c = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    extra = 2;
    c = b & 0x0F;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    extra = 3;
    c = b & 0x07;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    skip = 1;  // a continuation octet out of place, C0, C1 or F5..FF
    return 0;
  }
  for (std::size_t k = 1; k <= extra; ++k) {
    const unsigned char lo = k == 1 ? low : 0x80;
    const unsigned char hi = k == 1 ? high : 0xBF;
    if (i + k >= n || at(i + k) < lo || at(i + k) > hi) {
      skip = k;
      return 0;
    }
    c = (c << 6) | (at(i + k) & 0x3F);
  }
  return extra + 1;
}

}  // namespace

std::string Utf8ToCp1254(std::string_view text) {
  std::size_t invalid = 0;
  return Utf8ToCp1254(text, invalid);
}

std::string Utf8ToCp1254(std::string_view text, std::size_t& invalid) {
  std::string out;
  out.reserve(text.size());
  invalid = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t c = 0;
    std::size_t skip = 0;
    const std::size_t length = DecodeUtf8(text, i, c, skip);
    if (length == 0) {
      out += '?';
      ++invalid;
      i += skip;
    } else {
      out += EncodeCp1254(c);
      i += length;
    }
  }
  return out;
}

namespace {

// The position of the first non-ASCII octet at or after `i` in a run of whole eight-octet words
// (ASCII runs are the common case); the caller looks at what remains octet by octet.
std::size_t SkipAsciiRun(std::string_view text, std::size_t i) {
  while (i + 8 <= text.size()) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    if ((word & 0x8080808080808080ull) != 0) break;
    i += 8;
  }
  return i;
}

}  // namespace

void CountUtf8Sequences(std::string_view text, std::size_t& wellFormed, std::size_t& illFormed,
                        std::size_t limit) {
  wellFormed = 0;
  illFormed = 0;
  std::size_t i = 0;
  while (i < text.size() && wellFormed + illFormed < limit) {
    i = SkipAsciiRun(text, i);
    if (i >= text.size()) break;
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t c = 0;
    std::size_t skip = 0;
    const std::size_t length = DecodeUtf8(text, i, c, skip);
    if (length == 0) {
      ++illFormed;
      i += skip;
    } else {
      ++wellFormed;
      i += length;
    }
  }
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    i = SkipAsciiRun(text, i);
    if (i >= text.size()) break;
    char32_t c = 0;
    std::size_t skip = 0;
    const std::size_t length = DecodeUtf8(text, i, c, skip);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace tolvar
