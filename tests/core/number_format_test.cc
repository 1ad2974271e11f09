/*
 * Checks the number formatting helpers against fixed cases. FormatGrouped prints a chosen count of
 * decimals with comma thousands groups. RoundToKurus turns a double into whole hundredths,
 * rounding half away from zero on the double's exact binary value. FormatKurus prints such
 * hundredths with two decimals. FormatGrouped runs twice, under the starting C locale and under a
 * Turkish one set by TurkishLocale, so its output must not follow the locale's separators.
 */
#include "core/number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>

namespace tolvar {
namespace {

// The C locale as Qt leaves it: the user's, here Turkish with "," for decimals and "." for
// thousands. Restored at the end.
class TurkishLocale {
 public:
  // The current locale name is copied into a string before switching, because setlocale with a
  // null name only queries, and a later setlocale call may overwrite the buffer it returned.
  TurkishLocale() : previous_(std::setlocale(LC_ALL, nullptr)) {
#ifdef _WIN32
    active_ = std::setlocale(LC_ALL, "Turkish_Turkey.1254") != nullptr;
#else
    active_ = std::setlocale(LC_ALL, "tr_TR.UTF-8") != nullptr;
#endif
  }
  // Restores the saved locale when the object goes out of scope, also when a failed assertion ends
  // the test early.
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
  // This first loop runs under the locale in effect when the test starts. 999.999 rounds up into a
  // new thousands group, "1,000.00", and 2.675 gives "2.67".
  for (const Case& c : cases) EXPECT_EQ(FormatGrouped(c.value, c.decimals), c.text) << c.value;

  // The Turkish locale is set only after the first loop, so the same cases run under both locales.
  // It stays set to the end of the test.
  const TurkishLocale turkish;
  ASSERT_TRUE(turkish.active()) << "the tr_TR.UTF-8 locale is missing: run tools/setup-debian.sh";
  for (const Case& c : cases) EXPECT_EQ(FormatGrouped(c.value, c.decimals), c.text) << c.value;
}

// The exact value of the double decides, not its shortest decimal form: 1.005 is stored a
// little below 1.005, 0.125 exactly, 0.005 a little above.
TEST(RoundToKurus, RoundsTheExactValueHalfAwayFromZero) {
  const struct {
    double value;
    std::int64_t kurus;
  } cases[] = {{0.125, 13},          {-0.125, -13},       {0.375, 38},   {1.005, 100},
               {0.005, 1},           {2.675, 267},        {0.115, 12},   {-2.675, -267},
               {3800.685, 380068},   {0, 0},              {-0.0, 0},     {0.0049999, 0},
               {1e-300, 0},          {4.9e-324, 0},       {9419.765, 941976},
               {12345678.9, 1234567890}, {0.285, 28},     {1.115, 111},
               {4503599627370495.5, 450359962737049550}};
  // The last case is 2^52 minus one half, exact in a double. Its hundredths, 450359962737049550,
  // are a whole number above 2^53.
  for (const auto& c : cases) EXPECT_EQ(RoundToKurus(c.value), c.kurus) << c.value;
  // NaN has no amount, and the expected result is 0.
  EXPECT_EQ(RoundToKurus(std::nan("")), 0);
}

TEST(FormatKurus, TwoDecimalsAndGroupedThousands) {
  const struct {
    std::int64_t kurus;
    const char* text;
  } cases[] = {{941977, "9,419.77"}, {0, "0.00"},     {5, "0.05"},       {-5, "-0.05"},
               {100, "1.00"},        {-123456789, "-1,234,567.89"}, {99999, "999.99"}};
  for (const auto& c : cases) EXPECT_EQ(FormatKurus(c.kurus), c.text) << c.kurus;
}

}  // namespace
}  // namespace tolvar
