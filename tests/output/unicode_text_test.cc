/*
 * Checks the window's CP1254 conversion both ways on the Turkish letters and the euro sign, and
 * that it matches the core's conversion for every byte value.
 */
#include "output/unicode_text.h"

#include <gtest/gtest.h>

#include "core/cp1254.h"

namespace tolvar {
namespace {

TEST(UnicodeText, TurkishLettersCrossBothWays) {
  const std::string cp1254 = "\xDE\xFE\xD0\xF0\xDD\xFD\xC7\xE7\xD6\xF6\xDC\xFC \x80";
  const QString unicode = QString::fromUtf8("ŞşĞğİıÇçÖöÜü €");
  EXPECT_EQ(FromCp1254(cp1254), unicode);
  EXPECT_EQ(ToCp1254(unicode), cp1254);
  EXPECT_EQ(ToCp1254(QString::fromUtf8("a\xE2\x86\x92z")), "a?z");  // an arrow has no code
}

TEST(UnicodeText, EveryCodeAsTheCoreConvertsIt) {
  std::string all;
  for (int code = 0; code < 256; ++code) all += static_cast<char>(code);
  EXPECT_EQ(FromCp1254(all), QString::fromUtf8(Cp1254ToUtf8(all)));
  // Each of the 256 codes becomes exactly one UTF-16 unit, so none is dropped or split.
  EXPECT_EQ(FromCp1254(all).size(), 256);
}

}  // namespace
}  // namespace tolvar
