// The price lookup of one pack and the amounts derived from the price.
#ifndef TOLVAR_CORE_PACK_PRICE_H_
#define TOLVAR_CORE_PACK_PRICE_H_

#include <string_view>

#include "core/mem_table.h"

namespace tolvar {

// found: the barcode has a row in the price table; otherwise every amount is 0.
// With F the row's Fiyat: loss = F × 1.08 (VAT included), vatBase = F, vat = F × 1.08 − F.
struct PackAmounts {
  bool found = false;
  double loss = 0.0;
  double vatBase = 0.0;
  double vat = 0.0;
};

// Amounts for a price. F × 1.08 is formed in extended precision (64-bit mantissa) with the
// constant 1.08 rounded to that precision; the loss is that product stored as a double, and the
// VAT is formed from the unrounded product before it is stored. So loss and vatBase + vat may
// differ in the last place of the double.
PackAmounts AmountsForPrice(double price);

// Finds the first row in table order whose Barkod equals the barcode (opening the price table
// when it is closed) and gives its amounts.
PackAmounts LookUpPackPrice(MemTable& priceTable, std::string_view barcode);

}  // namespace tolvar

#endif  // TOLVAR_CORE_PACK_PRICE_H_
