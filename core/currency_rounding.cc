#include "core/currency_rounding.h"

#include <cmath>

#include "core/extended_float.h"

namespace tolvar {

double RoundCurrency(double value) {
  // Most amounts are decided by the product rounded to double: unless it lies near a half, the
  // exact product (at most half a unit in the last place away) rounds to the same whole number.
  const double product = value * 10000.0;
  if (std::fabs(product) < 0x1p40) {  // a unit in the last place is then at most 2^-12
    const double whole = std::floor(product);
    const double part = product - whole;  // exact
    if (std::fabs(part - 0.5) > 0x1p-10) {
      const double rounded = part < 0.5 ? whole : whole + 1.0;
      // A zero keeps the sign of the value, as the extended rounding gives it.
      return (rounded == 0.0 ? std::copysign(0.0, value) : rounded) / 10000.0;
    }
  }
  // The product is formed in extended precision, where value × 10000 is exact, so the rounding
  // decides on the exact value and not on a product already rounded to double.
  const ExtendedFloat scaled =
      ExtendedFloat::FromDouble(value).Times(ExtendedFloat::FromDouble(10000.0));
  return scaled.RoundedToInteger().ToDouble() / 10000.0;
}

}  // namespace tolvar
