#include "core/cp1254.h"

#include <gtest/gtest.h>

namespace tolvar {
namespace {

TEST(Cp1254, TurkishLettersRoundTripThroughUtf8) {
  const std::string cp = "\xC7\xE7\xD0\xF0\xDD\xFD\xD6\xF6\xDE\xFE\xDC\xFC \x80 abc";
  const std::string utf8 = "\xC3\x87\xC3\xA7\xC4\x9E\xC4\x9F\xC4\xB0\xC4\xB1\xC3\x96\xC3\xB6"
                           "\xC5\x9E\xC5\x9F\xC3\x9C\xC3\xBC \xE2\x82\xAC abc";
  EXPECT_EQ(Cp1254ToUtf8(cp), utf8);
  EXPECT_EQ(Utf8ToCp1254(utf8), cp);
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(Utf8ToCp1254(Cp1254ToUtf8(all)), all);
}

TEST(Cp1254, UnencodableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp1254("\xE2\x98\x83x"), "?x");   // a snowman
  EXPECT_EQ(Utf8ToCp1254("\xC4"), "?");             // cut short
  EXPECT_EQ(Utf8ToCp1254("\xFF\x41"), "?A");
}

// Only well-formed UTF-8 is decoded: overlong forms, surrogates and code points beyond
// U+10FFFF are malformed, and each maximal ill-formed part becomes one '?'.
TEST(Cp1254, OverlongAndOtherIllFormedSequencesAreNotDecoded) {
  const struct {
    std::string utf8;
    std::string cp1254;
  } cases[] = {
      {std::string("a\xC0\x80z"), "a??z"},            // overlong NUL
      {"\xC1\xBF", "??"},                             // overlong DEL
      {"\xE0\x80\xAF", "???"},                       // overlong '/'
      {"\xE0\x9F\xBF", "???"},                       // overlong U+07FF
      {"\xF0\x80\x80\xAF", "????"},                 // overlong '/' in four octets
      {"\xED\xA0\x80", "???"},                       // a surrogate
      {"\xF4\x90\x80\x80", "????"},                 // above U+10FFFF
      {"\xF5\x80", "??"},
      {"\xE2\x82", "?"},                              // cut short: one part
      {"\xE2\x82x", "?x"},
      {"\x80\x80", "??"},                             // stray continuations
      {"\xC4\xB0\xE2\x82\xAC\xF0\x9F\x98\x80", "\xDD\x80?"},  // well-formed: İ, €, an emoji
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp1254(c.utf8), c.cp1254) << c.cp1254;
    EXPECT_EQ(Utf8ToCp1254(c.utf8).find('\0'), std::string::npos);
  }
  EXPECT_TRUE(IsValidUtf8("plain ASCII, and \xC4\xB0stanbul \xF0\x9F\x98\x80"));
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_FALSE(IsValidUtf8("abcdefghij\xC0\x80"));
  EXPECT_FALSE(IsValidUtf8("\xDDstanbul"));  // Windows-1254 İ
  EXPECT_FALSE(IsValidUtf8("abc\xE2\x82"));
}

}  // namespace
}  // namespace tolvar
