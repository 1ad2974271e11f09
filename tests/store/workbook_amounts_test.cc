// Every price of the shipped price workbook gives, through ExtendedFloat, the very amounts the
// x87 unit gives.
#include <gtest/gtest.h>

#include "core/loss_tables.h"
#include "core/mem_table.h"
#include "core/pack_price.h"
#include "store/price_workbook_import.h"
#include "tests/core/x87_reference.h"

namespace tolvar {
namespace {

using test::Bits;

#if TOLVAR_HAVE_X87_LONG_DOUBLE
// Built only where long double is the x87 extended type, since the reference amounts come from
// that unit.
TEST(WorkbookAmounts, EveryPriceAgreesWithX87) {
  LossTables tables;
  MemTable& prices = tables.memFiyatListesi;
  ReadPriceWorkbook(std::filesystem::path(TOLVAR_SOURCE_DIR) / "data" / "dsf_fiyat_listesi.xls",
                    prices);
  // More than 5000 rows are required, so a read that stopped early fails here.
  ASSERT_GT(prices.RecordCount(), 5000);
  for (int r = 0; r < prices.RecordCount(); ++r) {
    const double price = prices.Float(r, price_field::kFiyat);
    const PackAmounts ours = AmountsForPrice(price);
    const test::X87Amounts x87 = test::X87AmountsForPrice(price);
    // ASSERT stops at the first disagreeing row and names its row and price.
    ASSERT_EQ(Bits(ours.loss), Bits(x87.loss)) << "row " << r << ", price " << price;
    ASSERT_EQ(Bits(ours.vat), Bits(x87.vat)) << "row " << r << ", price " << price;
    // Each side rounds its own loss, so the currency rounding must agree bit for bit as well.
    ASSERT_EQ(Bits(RoundCurrency(ours.loss)), Bits(test::X87RoundCurrency(x87.loss)))
        << "row " << r << ", price " << price;
  }
}
#endif

}  // namespace
}  // namespace tolvar
