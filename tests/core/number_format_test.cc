#include "core/number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace tolvar {
namespace {

// The C locale as Qt leaves it: the user's, here Turkish with "," for decimals and "." for
// thousands. Restored at the end.
class TurkishLocale {
 public:
  TurkishLocale() : previous_(std::setlocale(LC_ALL, nullptr)) {
#ifdef _WIN32
    active_ = std::setlocale(LC_ALL, "Turkish_Turkey.1254") != nullptr;
#else
    active_ = std::setlocale(LC_ALL, "tr_TR.UTF-8") != nullptr;
#endif
  }
  ~TurkishLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  bool active() const { return active_; }

 private:
  std::string previous_;
  bool active_ = false;
};

TEST(FormatGrouped, GroupsThousandsWithCommasWhateverTheLocale) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {{1234.5, 2, "1,234.50"},       {0, 2, "0.00"},        {999.999, 2, "1,000.00"},
               {-1234567.891, 2, "-1,234,567.89"}, {12, 0, "12"},  {1000000, 0, "1,000,000"},
               {0.8, 2, "0.80"},               {-0.001, 2, "-0.00"}, {2.675, 2, "2.67"}};
  for (const Case& c : cases) EXPECT_EQ(FormatGrouped(c.value, c.decimals), c.text) << c.value;

  const TurkishLocale turkish;
  ASSERT_TRUE(turkish.active()) << "the tr_TR.UTF-8 locale is missing: run tools/setup-debian.sh";
  for (const Case& c : cases) EXPECT_EQ(FormatGrouped(c.value, c.decimals), c.text) << c.value;
}

}  // namespace
}  // namespace tolvar
