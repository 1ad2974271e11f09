#include "store/ratio_text.h"

#include <gtest/gtest.h>

namespace tolvar {
namespace {

TEST(StoreRatioText, TwoDecimalsPointAndPercent) {
  struct Case {
    std::int64_t compressed;
    std::int64_t uncompressed;
    const char* text;
  };
  const Case cases[] = {
      {95078, 312320, "30.44%"},   // the price workbook
      {238533, 971333, "24.56%"},  // a whole store
      {0, 0, "100%"},              // nothing to compress
      {17, 0, "100%"},
      {0, 10, "0.00%"},
      {1, 3, "33.33%"},
      {2, 3, "66.67%"},
      {7, 7, "100.00%"},
      {12345678, 1000, "1234567.80%"},  // no digit grouping
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RatioText(c.compressed, c.uncompressed), c.text)
        << c.compressed << " / " << c.uncompressed;
  }
}

}  // namespace
}  // namespace tolvar
