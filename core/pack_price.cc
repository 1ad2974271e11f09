#include "core/pack_price.h"

#include "core/extended_float.h"
#include "core/loss_tables.h"

namespace tolvar {

PackAmounts AmountsForPrice(double price) {
  // 1.08 rounded to the 64-bit significand of the extended format.
  constexpr ExtendedFloat kWithVat = ExtendedFloat::FromParts(false, 0, 0x8A3D70A3D70A3D71u);
  const ExtendedFloat f = ExtendedFloat::FromDouble(price);
  const ExtendedFloat withVat = f.Times(kWithVat);
  PackAmounts amounts;
  amounts.found = true;
  amounts.loss = withVat.ToDouble();
  amounts.vatBase = price;
  amounts.vat = withVat.Minus(f).ToDouble();
  return amounts;
}

PackAmounts LookUpPackPrice(MemTable& priceTable, std::string_view barcode) {
  if (!priceTable.Active()) priceTable.Open();
  if (!priceTable.Locate({price_field::kBarkod}, {barcode})) return PackAmounts{};
  return AmountsForPrice(priceTable.Float(priceTable.CurrentRow(), price_field::kFiyat));
}

}  // namespace tolvar
