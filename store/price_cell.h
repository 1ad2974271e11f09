// How a cell of the price workbook becomes a field value of the price table.
#ifndef TOLVAR_STORE_PRICE_CELL_H_
#define TOLVAR_STORE_PRICE_CELL_H_

#include <optional>
#include <string>
#include <string_view>

namespace tolvar {

// A GTIN number cell as text: a whole number of up to 15 digits gives exactly its digits (no
// decimal point, exponent, leading zeros or grouping); any other number its shortest decimal
// form.
std::string BarcodeFromNumber(double number);

// The outcome of reading a price text.
struct PriceText {
  enum class Kind { kValue, kNoValue, kInvalid } kind;
  double value = 0.0;
};

// A price text read with the import's own separators, whatever the user's regional settings:
//  1. blanks only, or the field name Fiyat in any letter case: 0;
//  2. every "." (thousands separator) removed, then the first "TL";
//  3. what remains equal to Fiyat in any letter case: 0; to NULL in any letter case: no value;
//  4. otherwise a decimal number with "," as the decimal separator (a leading "," reads as
//     "0,"); anything else is invalid and leaves its row out.
// An empty text is no value.
PriceText ParsePriceText(std::string_view text);

}  // namespace tolvar

#endif  // TOLVAR_STORE_PRICE_CELL_H_
