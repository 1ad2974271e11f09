/*
 * Turns a price into VAT-inclusive amounts. The factor (100 + r) / 100 is built exactly by integer
 * long division into a 64-bit significand, and each rate from 0 to 100 is cached in a table made
 * once on first use. AmountsForPrice multiplies in that extended precision; LookUpPackPrice
 * locates the price row and hands its Fiyat to AmountsForPrice.
 */
#include "core/pack_price.h"

#include <vector>
#include <cstdint>
#include <string>

#include "core/error.h"
#include "core/extended_float.h"
#include "core/loss_tables.h"

namespace tolvar {

namespace {

// For rate 8: n=108 and d=100, the loop below does not run, exponent is 0 and remainder starts at
// 8. For rate 100: d doubles to 200, exponent is 1 and remainder is 0, giving exactly 2.
ExtendedFloat ComputeVatFactor(int vatRate) {
  // The binary digits of n / d by long division: n / d lies in [1, 4) for rates 0-100 (and a
  // little beyond), so the quotient's first digit is that of 2^exponent.
  const std::uint64_t n = static_cast<std::uint64_t>(100 + vatRate);
  std::uint64_t d = 100;
  int exponent = 0;
  // d doubles until n/d lies in [1, 2).
  while (n >= 2 * d) {
    d *= 2;
    ++exponent;
  }
  std::uint64_t remainder = n - d;  // the first digit, 1, taken
  std::uint64_t significand = 1;
  // Adds 63 more digits after the leading 1, filling all 64 bits.
  for (int i = 0; i < 63; ++i) {
    remainder *= 2;
    significand <<= 1;
    if (remainder >= d) {
      remainder -= d;
      significand |= 1;
    }
  }
  // Round to nearest, ties to even.
  remainder *= 2;
  if (remainder > d || (remainder == d && (significand & 1) != 0)) {
    ++significand;
    // An all-ones significand wraps to 0 when incremented, so it becomes 2^63 and the exponent
    // goes up by one.
    if (significand == 0) {
      significand = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  return ExtendedFloat::FromParts(false, exponent, significand);
}

}  // namespace

ExtendedFloat VatFactor(int vatRate) {
  if (vatRate < 0 || vatRate > 100) {
    throw Error(ErrorKind::kInvalidArgument,
                "KDV oran\xFD 0 ile 100 aras\xFDnda olmal\xFD: " + std::to_string(vatRate));
  }
  // A function-local static, so the table is built once, even when the first calls come from
  // several threads.
  static const std::vector<ExtendedFloat> factors = [] {
    std::vector<ExtendedFloat> all;
    all.reserve(101);
    for (int rate = 0; rate <= 100; ++rate) all.push_back(ComputeVatFactor(rate));
    return all;
  }();
  return factors[static_cast<std::size_t>(vatRate)];
}

PackAmounts AmountsForPrice(double price, int vatRate) {
  const ExtendedFloat f = ExtendedFloat::FromDouble(price);
  const ExtendedFloat withVat = f.Times(VatFactor(vatRate));
  PackAmounts amounts;
  amounts.found = true;
  amounts.loss = withVat.ToDouble();
  amounts.vatBase = price;
  // The VAT is taken from the unrounded extended product before that product is narrowed to a
  // double.
  amounts.vat = withVat.Minus(f).ToDouble();
  return amounts;
}

PackAmounts LookUpPackPrice(MemTable& priceTable, std::string_view barcode, int vatRate) {
  if (!priceTable.Active()) priceTable.Open();
  if (!priceTable.Locate({price_field::kBarkod}, {barcode})) return PackAmounts{};
  // After a successful Locate, CurrentRow is the row that was found.
  return AmountsForPrice(priceTable.Float(priceTable.CurrentRow(), price_field::kFiyat), vatRate);
}

}  // namespace tolvar
