// The amounts as the x87 unit forms them with `long double`, to check ExtendedFloat against.
// Only where long double is the 80-bit x87 format (x86 and x86-64 with GCC, Clang or MinGW).
#ifndef TOLVAR_TESTS_CORE_X87_REFERENCE_H_
#define TOLVAR_TESTS_CORE_X87_REFERENCE_H_

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#if LDBL_MANT_DIG == 64
#define TOLVAR_HAVE_X87_LONG_DOUBLE 1
#else
#define TOLVAR_HAVE_X87_LONG_DOUBLE 0
#endif

namespace tolvar::test {

inline std::uint64_t Bits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline double FromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

#if TOLVAR_HAVE_X87_LONG_DOUBLE
struct X87Amounts {
  double loss;
  double vat;
};

// Kept out of line so the compiler cannot fold the long double steps into double ones.
[[gnu::noinline]] inline X87Amounts X87AmountsForPrice(double price) {
  const long double withVat = static_cast<long double>(price) * 1.08L;
  return {static_cast<double>(withVat), static_cast<double>(withVat - static_cast<long double>(price))};
}

// The same at any VAT rate: the factor (100 + rate) / 100 is one x87 division, rounded once.
[[gnu::noinline]] inline X87Amounts X87AmountsForPrice(double price, int rate) {
  volatile long double hundred = 100.0L;  // no folding at compile time
  const long double factor = static_cast<long double>(100 + rate) / hundred;
  const long double withVat = static_cast<long double>(price) * factor;
  return {static_cast<double>(withVat), static_cast<double>(withVat - static_cast<long double>(price))};
}

[[gnu::noinline]] inline double X87RoundCurrency(double value) {
  const long double scaled = std::nearbyint(static_cast<long double>(value) * 10000.0L);
  return static_cast<double>(scaled) / 10000.0;
}
#endif

}  // namespace tolvar::test

#endif  // TOLVAR_TESTS_CORE_X87_REFERENCE_H_
