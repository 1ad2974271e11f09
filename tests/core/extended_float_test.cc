#include "core/extended_float.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "core/error.h"
#include "core/mem_table.h"
#include "core/pack_price.h"
#include "tests/core/x87_reference.h"

namespace tolvar {
namespace {

using test::Bits;
using test::FromBits;

// Prices where a slip in the rounding shows: zeros, the ends of the double range (subnormals,
// overflow of × 1.08), exact halves of 1/10000 and their neighbours, cents, specials.
std::vector<double> EdgeValues() {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> v = {0.0,
                           -0.0,
                           std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::denorm_min(),
                           3 * std::numeric_limits<double>::denorm_min(),
                           FromBits(0x000FFFFFFFFFFFFFu),  // largest subnormal
                           DBL_MIN,
                           DBL_MIN * 0.93,
                           1e-300,
                           1e-5,
                           5e-5,
                           1.5e-4,
                           0.01,
                           0.5,
                           1.0,
                           1.5,
                           2.5,
                           6.67355,
                           12.34,
                           99.99,
                           1234.5678,
                           1e15,
                           1e300,
                           DBL_MAX,
                           DBL_MAX / 1.08,
                           -DBL_MAX,
                           9007199254740993.0,
                           inf,
                           -inf,
                           std::numeric_limits<double>::quiet_NaN(),
                           FromBits(0x7FF0000000000001u),  // signalling NaN
                           FromBits(0xFFF8000000000123u)};
  // value × 10000 exactly halfway between two whole numbers: (2j + 1) / 32.
  for (int j = 0; j < 64; ++j) {
    const double half = (2.0 * j + 1.0) / 32.0;
    for (double x : {half, -half, std::nextafter(half, 0.0), std::nextafter(half, 1e9)}) {
      v.push_back(x);
    }
  }
  // Products that fall just inside and just outside the band around a half that the rounding
  // decides in extended precision, and near the largest product it decides in double.
  for (const double whole : {0.0, 1.0, 937.0, 123456789.0, 109951162776.0}) {
    for (const double off : {0x1p-10, 0x1p-11, 0x1p-9, 0x1p-10 + 0x1p-30, 0x1p-10 - 0x1p-30}) {
      for (const double product : {whole + 0.5 + off, whole + 0.5 - off}) {
        const double x = product / 10000.0;
        v.push_back(x);
        v.push_back(std::nextafter(x, 0.0));
        v.push_back(std::nextafter(x, 1e300));
      }
    }
  }
  for (const double product : {0x1p40, 0x1p40 - 0.5, 0x1p40 + 1.5}) {
    v.push_back(product / 10000.0);
    v.push_back(std::nextafter(product / 10000.0, 0.0));
  }
  // Four decimals and their neighbours.
  for (int k = 1; k < 2000; k += 7) {
    const double x = k / 10000.0 + 0.00005;
    v.push_back(x);
    v.push_back(std::nextafter(x, 0.0));
    v.push_back(std::nextafter(x, 1.0));
  }
  return v;
}

#if TOLVAR_HAVE_X87_LONG_DOUBLE

// Checks one value against the x87 unit; returns false (after a failure message) on a mismatch.
bool AgreesWithX87(double price) {
  const PackAmounts ours = AmountsForPrice(price);
  const test::X87Amounts x87 = test::X87AmountsForPrice(price);
  if (Bits(ours.loss) != Bits(x87.loss) || Bits(ours.vat) != Bits(x87.vat) ||
      Bits(RoundCurrency(price)) != Bits(test::X87RoundCurrency(price)) ||
      Bits(RoundCurrency(ours.loss)) != Bits(test::X87RoundCurrency(x87.loss))) {
    ADD_FAILURE() << "price bits " << std::hex << Bits(price) << " (" << price << "): loss "
                  << Bits(ours.loss) << " vs " << Bits(x87.loss) << ", vat " << Bits(ours.vat)
                  << " vs " << Bits(x87.vat) << ", rounded " << Bits(RoundCurrency(price))
                  << " vs " << Bits(test::X87RoundCurrency(price));
    return false;
  }
  return true;
}

TEST(ExtendedFloat, AmountsAgreeWithX87OnEdgeValues) {
  for (double price : EdgeValues()) {
    AgreesWithX87(price);
    AgreesWithX87(-price);
  }
}

// Tens of millions of prices of the kinds that occur (cents, four decimals, any fraction) and
// of any bit pattern at all; stops at the first mismatch.
TEST(ExtendedFloat, AmountsAgreeWithX87OnRandomPrices) {
  std::mt19937_64 random(20260101);
  std::uniform_int_distribution<std::int64_t> cents(0, 100'000'000);
  std::uniform_real_distribution<double> fraction(0.0, 10000.0);
  constexpr int kRounds = 5'000'000;
  for (int i = 0; i < kRounds; ++i) {
    const std::uint64_t bits = random();
    const double prices[] = {
        static_cast<double>(cents(random)) / 100.0,
        static_cast<double>(cents(random)) / 10000.0,
        fraction(random),
        FromBits(bits),
    };
    for (double price : prices) {
      if (!AgreesWithX87(price)) return;
    }
  }
}

// The operations themselves on any significand and a wide range of exponents, compared with
// the unit's 80-bit results.
ExtendedFloat FromLongDouble(long double x) {
  int exponent = 0;
  const long double m = std::frexp(std::fabs(x), &exponent);  // m in [0.5, 1)
  if (m == 0) return ExtendedFloat::FromParts(std::signbit(x), 0, 0);
  const auto significand = static_cast<std::uint64_t>(std::ldexp(m, 64));
  return ExtendedFloat::FromParts(std::signbit(x), exponent - 1, significand);
}

::testing::AssertionResult SameExtended(const ExtendedFloat& ours, long double x87) {
  const ExtendedFloat expected = FromLongDouble(x87);
  if (ours.negative() == expected.negative() && ours.significand() == expected.significand() &&
      (ours.significand() == 0 || ours.exponent() == expected.exponent())) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << std::hex << "ours " << ours.negative() << " " << ours.significand() << " e"
         << std::dec << ours.exponent() << ", x87 " << expected.negative() << " " << std::hex
         << expected.significand() << " e" << std::dec << expected.exponent();
}

TEST(ExtendedFloat, OperationsAgreeWithX87OnRandomOperands) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> near(-70, 70);
  std::uniform_int_distribution<int> wide(-1150, 1100);
  auto operand = [&](int exponent) {
    const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
    const bool negative = (random() & 1) != 0;
    const long double x = std::ldexp(static_cast<long double>(significand), exponent - 63);
    return std::pair{ExtendedFloat::FromParts(negative, exponent, significand), negative ? -x : x};
  };
  for (int i = 0; i < 1'000'000; ++i) {
    const auto [a, ax] = operand(near(random));
    const int other = (random() & 3) == 0 ? near(random) + near(random) : near(random) / 8;
    const auto [b, bx] = operand(a.exponent() + other);
    ASSERT_TRUE(SameExtended(a.Times(b), ax * bx)) << i;
    ASSERT_TRUE(SameExtended(a.Minus(b), ax - bx)) << i;
    ASSERT_TRUE(SameExtended(a.Plus(b), ax + bx)) << i;
    ASSERT_TRUE(SameExtended(a.RoundedToInteger(), std::nearbyint(ax))) << i;
    ASSERT_TRUE(SameExtended(a.Minus(a), ax - ax)) << i;

    const auto [c, cx] = operand(wide(random));  // normal, subnormal, overflowing doubles
    ASSERT_EQ(Bits(c.ToDouble()), Bits(static_cast<double>(cx))) << i;
  }
}

// Every VAT rate's factor is (100 + rate) / 100 rounded once to 64 bits, as one x87 division
// rounds it; 8 % is the constant the program has always used. The amounts at each rate agree
// with the unit's bit for bit.
TEST(ExtendedFloat, VatFactorsAndAmountsAgreeWithX87AtEveryRate) {
  const ExtendedFloat eight = VatFactor(8);
  EXPECT_EQ(eight.significand(), 0x8A3D70A3D70A3D71u);
  EXPECT_EQ(eight.exponent(), 0);
  for (int rate = 0; rate <= 100; ++rate) {
    volatile long double hundred = 100.0L;
    EXPECT_TRUE(SameExtended(VatFactor(rate), static_cast<long double>(100 + rate) / hundred))
        << rate;
  }
  EXPECT_THROW(VatFactor(-1), Error);
  EXPECT_THROW(VatFactor(101), Error);
  std::mt19937_64 random(24);
  std::uniform_int_distribution<std::int64_t> cents(0, 100'000'000);
  for (int rate : {0, 1, 8, 10, 18, 20, 100}) {
    for (int i = 0; i < 200'000; ++i) {
      const double price = static_cast<double>(cents(random)) / (i % 2 == 0 ? 100.0 : 10000.0);
      const PackAmounts ours = AmountsForPrice(price, rate);
      const test::X87Amounts x87 = test::X87AmountsForPrice(price, rate);
      ASSERT_EQ(Bits(ours.loss), Bits(x87.loss)) << rate << " " << price;
      ASSERT_EQ(Bits(ours.vat), Bits(x87.vat)) << rate << " " << price;
      ASSERT_EQ(ours.vatBase, price);
    }
  }
  EXPECT_EQ(Bits(AmountsForPrice(10, 8).loss), Bits(AmountsForPrice(10).loss));
}

#endif  // TOLVAR_HAVE_X87_LONG_DOUBLE

// Results taken from the x87 unit, so that builds without an 80-bit long double (MSVC, ARM64)
// are checked too.
TEST(ExtendedFloat, AmountsMatchRecordedX87Results) {
  struct Case {
    double price;
    std::uint64_t loss;
    std::uint64_t vat;
    std::uint64_t rounded;  // RoundCurrency(loss)
  } cases[] = {
#include "tests/core/x87_recorded_amounts.inc"
  };
  for (const Case& c : cases) {
    const PackAmounts amounts = AmountsForPrice(c.price);
    EXPECT_EQ(Bits(amounts.loss), c.loss) << c.price;
    EXPECT_EQ(Bits(amounts.vat), c.vat) << c.price;
    EXPECT_EQ(Bits(RoundCurrency(amounts.loss)), c.rounded) << c.price;
  }
}

TEST(ExtendedFloat, RoundsHalvesToEven) {
  EXPECT_EQ(RoundCurrency(1.0 / 32), 0.0312);   // 312.5 → 312
  EXPECT_EQ(RoundCurrency(3.0 / 32), 0.0938);   // 937.5 → 938
  EXPECT_EQ(RoundCurrency(-1.0 / 32), -0.0312);
  EXPECT_EQ(Bits(RoundCurrency(-0.00001)), Bits(-0.0));
  EXPECT_EQ(RoundCurrency(6.67355 * 1.08), 7.2074);
}

}  // namespace
}  // namespace tolvar
