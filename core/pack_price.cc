#include "core/pack_price.h"

#include "core/loss_tables.h"

namespace tolvar {

#if defined(__x86_64__) || defined(__i386__)
static_assert(sizeof(long double) > sizeof(double),
              "the amounts need the x87 extended precision of long double");
#endif

PackAmounts AmountsForPrice(double price) {
  const long double withVat = static_cast<long double>(price) * 1.08L;
  PackAmounts amounts;
  amounts.found = true;
  amounts.loss = static_cast<double>(withVat);
  amounts.vatBase = price;
  amounts.vat = static_cast<double>(withVat - static_cast<long double>(price));
  return amounts;
}

PackAmounts LookUpPackPrice(MemTable& priceTable, std::string_view barcode) {
  if (!priceTable.Active()) priceTable.Open();
  if (!priceTable.Locate({price_field::kBarkod}, {barcode})) return PackAmounts{};
  return AmountsForPrice(priceTable.Float(priceTable.CurrentRow(), price_field::kFiyat));
}

}  // namespace tolvar
