#include "output/unicode_text.h"

#include <gtest/gtest.h>

namespace tolvar {
namespace {

TEST(UnicodeText, TurkishLettersCrossBothWays) {
  const std::string cp1254 = "\xDE\xFE\xD0\xF0\xDD\xFD\xC7\xE7\xD6\xF6\xDC\xFC \x80";
  const QString unicode = QString::fromUtf8("ŞşĞğİıÇçÖöÜü €");
  EXPECT_EQ(FromCp1254(cp1254), unicode);
  EXPECT_EQ(ToCp1254(unicode), cp1254);
  EXPECT_EQ(ToCp1254(QString::fromUtf8("a\xE2\x86\x92z")), "a?z");  // an arrow has no code
}

}  // namespace
}  // namespace tolvar
