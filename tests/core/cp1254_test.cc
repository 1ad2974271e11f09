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

}  // namespace
}  // namespace tolvar
