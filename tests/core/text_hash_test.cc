#include "core/text_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace tolvar {
namespace {

// The hash written the plain way, with the tail copied byte by byte into a zeroed word: the
// table indexes and text pools depend only on the values, which must stay these.
std::uint64_t PlainHash(std::string_view text, std::uint64_t seed) {
  const char* p = text.data();
  std::size_t n = text.size();
  std::uint64_t h = seed ^ 0x9E3779B97F4A7C15ULL;
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word = 0;
    for (int i = 0; i < 8; ++i) word |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    h = (h ^ word) * 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 29;
  }
  std::uint64_t tail = 0;
  for (std::size_t i = 0; i < n; ++i) tail |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
  h = (h ^ tail ^ (static_cast<std::uint64_t>(text.size()) << 56)) * 0x94D049BB133111EBULL;
  return MixHash(h);
}

TEST(TextHashTest, EveryLengthAndOffsetHashesAsTheBytesSay) {
  std::mt19937 random(7);
  std::string buffer(96, '\0');
  for (char& c : buffer) c = static_cast<char>(random());  // octets above 0x7F too
  for (std::size_t offset = 0; offset < 9; ++offset) {
    for (std::size_t length = 0; length + offset <= 80; ++length) {
      const std::string_view text(buffer.data() + offset, length);
      for (const std::uint64_t seed : {std::uint64_t{0}, std::uint64_t{0xFEDCBA9876543210ULL}}) {
        EXPECT_EQ(HashText(text, seed), PlainHash(text, seed))
            << "offset " << offset << ", length " << length;
      }
    }
  }
}

TEST(TextHashTest, TheBytesAfterTheTextDoNotCount) {
  // A text's hash must not depend on what follows it in memory.
  std::string a = "Firma 158 \xDDla\xE7 A.\xDE.XXXXXXXX", b = "Firma 158 \xDDla\xE7 A.\xDE.YYYYYYYY";
  for (std::size_t length = 0; length <= 19; ++length) {
    EXPECT_EQ(HashText(std::string_view(a.data(), length)),
              HashText(std::string_view(b.data(), length)));
  }
}

TEST(TextHashTest, EqualTextAgreesWithComparisonAtEveryLengthAndPosition) {
  const std::string base = "8699546724567-NOROPAX 20 MG 30 TABLET \xDD\xDE\xF0";
  for (std::size_t length = 0; length <= base.size(); ++length) {
    const std::string a = base.substr(0, length);
    EXPECT_TRUE(EqualText(a, std::string(a)));
    for (std::size_t at = 0; at < length; ++at) {
      std::string b = a;
      b[at] = static_cast<char>(b[at] ^ 0x80);
      EXPECT_FALSE(EqualText(a, b)) << "length " << length << ", differing at " << at;
    }
    if (length > 0) {
      EXPECT_FALSE(EqualText(a, a.substr(0, length - 1)));
    }
  }
}

}  // namespace
}  // namespace tolvar
