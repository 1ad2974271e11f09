#include "core/number_format.h"

#include <gtest/gtest.h>

namespace tolvar {
namespace {

TEST(FormatGrouped, GroupsThousandsWithCommasWhateverTheLocale) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {{1234.5, 2, "1,234.50"},       {0, 2, "0.00"},        {999.999, 2, "1,000.00"},
               {-1234567.891, 2, "-1,234,567.89"}, {12, 0, "12"},  {1000000, 0, "1,000,000"},
               {0.8, 2, "0.80"}};
  for (const Case& c : cases) EXPECT_EQ(FormatGrouped(c.value, c.decimals), c.text) << c.value;
}

}  // namespace
}  // namespace tolvar
