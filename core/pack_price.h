// The price lookup of one pack and the amounts derived from the price.
#ifndef TOLVAR_CORE_PACK_PRICE_H_
#define TOLVAR_CORE_PACK_PRICE_H_

#include <string_view>

#include "core/extended_float.h"
#include "core/mem_table.h"

namespace tolvar {

// The VAT rate of the data the program carries, in whole percent.
inline constexpr int kDefaultVatRate = 8;

// found: the barcode has a row in the price table; otherwise every amount is 0.
// With F the row's Fiyat and r the VAT rate: loss = F × (100 + r) / 100 (VAT included),
// vatBase = F, vat = F × (100 + r) / 100 − F.
struct PackAmounts {
  bool found = false;
  double loss = 0.0;
  double vatBase = 0.0;
  double vat = 0.0;
};

// Amounts for a price at `vatRate` percent (0-100). The factor (100 + r) / 100 is rounded once
// to the extended format's 64-bit significand (1.08 for 8 %); F × factor is formed in that
// precision; the loss is that product stored as a double, and the VAT is formed from the
// unrounded product before it is stored. So loss and vatBase + vat may differ in the last place
// of the double.
PackAmounts AmountsForPrice(double price, int vatRate = kDefaultVatRate);

// (100 + vatRate) / 100 rounded to nearest (ties to even) in the extended format's 64 bits.
ExtendedFloat VatFactor(int vatRate);

// Finds the first row in table order whose Barkod equals the barcode (opening the price table
// when it is closed) and gives its amounts.
PackAmounts LookUpPackPrice(MemTable& priceTable, std::string_view barcode,
                            int vatRate = kDefaultVatRate);

}  // namespace tolvar

#endif  // TOLVAR_CORE_PACK_PRICE_H_
