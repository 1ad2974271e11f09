/*
 * Tests DetailFilterModel over a LossTableModel of the memStokZarar table. It must sort firm names
 * by Turkish collation and prices by value, and filter on a column's displayed value. Footers are
 * recomputed over the visible rows, and rows appended later pass the same filters. The fixture
 * posts five rows whose firm names are Windows-1254 bytes before it attaches the proxy.
 */
#include <gtest/gtest.h>

#include "core/loss_tables.h"
#include "ui/detail_filter_model.h"
#include "ui/loss_table_model.h"
#include "ui/table_roles.h"

namespace tolvar::test {
namespace {

class DetailView : public ::testing::Test {
 protected:
  DetailView() {
    tables_.memStokZarar.Open();
    // Windows-1254: Ç C7, İ DD, Ş DE.
    Add(1, "Zeta", 5.5);
    Add(2, "\xC7" "am", 100);
    Add(3, "Cam", 20.25);
    Add(4, "\xDDlk", 5.5);
    Add(5, "Cam", 3);
    proxy_.setSourceModel(&model_);
  }

  void Add(int number, const char* firm, double price) {
    MemTable& t = tables_.memStokZarar;
    t.Append();
    t.SetInteger(detail_field::kSiraNo, number);
    t.SetText(detail_field::kFirmaAdi, firm);
    t.SetCurrency(detail_field::kFiyat, price);
    t.Post();
  }

  QStringList Column(int column) const {
    QStringList texts;
    for (int row = 0; row < proxy_.rowCount(); ++row) {
      texts << proxy_.index(row, column).data().toString();
    }
    return texts;
  }

  static constexpr int kSiraNo = 0;
  static constexpr int kFirma = 2;
  static constexpr int kFiyat = 7;
  LossTables tables_;
  LossTableModel model_{tables_.memStokZarar, DetailColumns(),
                        MoneyFormat::ForLocale(QLocale(QLocale::Turkish, QLocale::Turkey))};
  DetailFilterModel proxy_;
};

TEST_F(DetailView, SortsTextByTurkishCollationAndNumbersAsNumbers) {
  proxy_.sort(kFirma, Qt::AscendingOrder);
  EXPECT_EQ(Column(kFirma), (QStringList{"Cam", "Cam", "Çam", "İlk", "Zeta"}));
  // The two "Cam" rows tie, and they keep table order: 3 before 5.
  EXPECT_EQ(Column(kSiraNo), (QStringList{"3", "5", "2", "4", "1"}));  // ties keep table order
  proxy_.sort(kFiyat, Qt::AscendingOrder);
  // The prices are 3, 5.5, 5.5, 20.25 and 100, giving 5, 1, 4, 3, 2; the tied 5.5 rows keep 1
  // before 4.
  EXPECT_EQ(Column(kSiraNo), (QStringList{"5", "1", "4", "3", "2"}));
  proxy_.sort(kFiyat, Qt::DescendingOrder);
  EXPECT_EQ(Column(kFiyat).front(), QStringLiteral("100.00 TL"));
}

TEST_F(DetailView, FiltersByAColumnsValueAndFootsTheRowsShown) {
  EXPECT_EQ(proxy_.DistinctValues(kFirma), (QStringList{"Cam", "Çam", "İlk", "Zeta"}));
  EXPECT_EQ(proxy_.DistinctValues(kFiyat),
            (QStringList{"3.00 TL", "5.50 TL", "20.25 TL", "100.00 TL"}));
  proxy_.SetColumnFilter(kFirma, QStringLiteral("Cam"));
  EXPECT_EQ(Column(kSiraNo), (QStringList{"3", "5"}));
  EXPECT_EQ(proxy_.headerData(kSiraNo, Qt::Horizontal, kFooterRole), QVariant(2));
  // 20.25 + 3 = 23.25, the sum over the two "Cam" rows only.
  EXPECT_DOUBLE_EQ(proxy_.headerData(kFiyat, Qt::Horizontal, kFooterRole).toDouble(), 23.25);
  // Other columns offer the values left by this filter.
  EXPECT_EQ(proxy_.DistinctValues(kFiyat), (QStringList{"3.00 TL", "20.25 TL"}));
  proxy_.SetColumnFilter(kFiyat, QStringLiteral("3.00 TL"));
  EXPECT_EQ(Column(kSiraNo), (QStringList{"5"}));

  // Rows appended while filtered are filtered too.
  Add(6, "Cam", 3);
  Add(7, "Zeta", 3);
  // Row 7 costs 3.00 TL too, but the firm filter still drops it.
  EXPECT_EQ(Column(kSiraNo), (QStringList{"5", "6"}));

  proxy_.ClearFilters();
  EXPECT_EQ(proxy_.rowCount(), 7);
  EXPECT_EQ(proxy_.headerData(kSiraNo, Qt::Horizontal, kFooterRole), QVariant(7));
}

}  // namespace
}  // namespace tolvar::test
