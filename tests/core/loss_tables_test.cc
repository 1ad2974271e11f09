/*
 * These tests check how the loss tables start out and how each accumulating helper fills them. A
 * fresh LossTables has only the price list and report tables open, so each test opens the others
 * itself. Firm totals and invoice rows merge by their stored firm name, count packs and sum
 * amounts. Detail rows get a barcode padded to fourteen digits and a rounded price, skip repeats,
 * and take an advancing sequence number from a shared counter. Keys built ahead of time with
 * PrepareDetailTexts must match the ones the plain append stores, whichever path made the row.
 */
#include "core/loss_tables.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace tolvar {
namespace {

TEST(LossTables, StartAsAFreshWindowHasThem) {
  LossTables t;
  EXPECT_TRUE(t.memFiyatListesi.Active());
  EXPECT_TRUE(t.memRapor.Active());
  EXPECT_FALSE(t.memFiyatDusen.Active());
  EXPECT_FALSE(t.memFiyatKKI.Active());
  EXPECT_FALSE(t.memKKIArtan.Active());
  EXPECT_FALSE(t.memStokZarar.Active());
}

TEST(AccumulateFirmTotal, OneRowPerStoredFirmNameCaseSensitive) {
  LossTables t;
  t.memFiyatKKI.Open();
  AccumulateFirmTotal(t.memFiyatKKI, "Abdi", 1.5);
  AccumulateFirmTotal(t.memFiyatKKI, "ABDI", 2.0);
  AccumulateFirmTotal(t.memFiyatKKI, "Abdi", 0.25);
  ASSERT_EQ(t.memFiyatKKI.RecordCount(), 2);
  EXPECT_EQ(t.memFiyatKKI.Text(0, firm_field::kFirmaAdi), "Abdi");
  EXPECT_EQ(t.memFiyatKKI.Integer(0, firm_field::kAdet), 2);
  EXPECT_EQ(t.memFiyatKKI.Float(0, firm_field::kTutar), 1.75);
  EXPECT_EQ(t.memFiyatKKI.Integer(1, firm_field::kAdet), 1);
}

// The two names differ only in their 101st character, so once cut to the stored width they are the
// same name and fall into one row.
TEST(AccumulateFirmTotal, LongFirmNamesShareTheRowOfTheirStoredName) {
  LossTables t;
  t.memFiyatKKI.Open();
  const std::string base(100, 'F');
  AccumulateFirmTotal(t.memFiyatKKI, base + "1", 1.0);
  AccumulateFirmTotal(t.memFiyatKKI, base + "2", 1.0);
  ASSERT_EQ(t.memFiyatKKI.RecordCount(), 1);
  EXPECT_EQ(t.memFiyatKKI.Integer(0, firm_field::kAdet), 2);
}

// Only the first call's registry, warehouse, pharmacy and GLN texts stay; the second call's values
// are ignored while its count and amounts are added, e.g. a VAT base of 10 + 1 = 11.
TEST(AccumulateInvoice, KeepsTheFirstPacksTextsAndAddsTheAmounts) {
  LossTables t;
  const std::string firm(60, 'x');
  AccumulateInvoice(t.memRapor, firm, 10.8, 10, 0.8, "1234567890123456789", "Depo 1",
                    "\xDE" "ifa Eczanesi", "8680000000001");
  AccumulateInvoice(t.memRapor, firm, 1.08, 1, 0.08, "other", "Depo 2", "other", "other");
  ASSERT_EQ(t.memRapor.RecordCount(), 1);
  using namespace invoice_field;
  EXPECT_EQ(t.memRapor.Text(0, kFirmaAdi), firm);  // 100 wide: stored whole
  EXPECT_EQ(t.memRapor.Integer(0, kAdet), 2);
  EXPECT_EQ(t.memRapor.Float(0, kTutar), 10.8 + 1.08);
  EXPECT_EQ(t.memRapor.Float(0, kKDVMatrahi), 11.0);
  EXPECT_EQ(t.memRapor.Float(0, kKDV), 0.8 + 0.08);
  // The 19-digit registry number is kept as its first 15 characters.
  EXPECT_EQ(t.memRapor.Text(0, kSGKSicilNo), "123456789012345");  // cut to 15
  EXPECT_EQ(t.memRapor.Text(0, kDepoAdi), "Depo 1");
  EXPECT_EQ(t.memRapor.Text(0, kEczaneAdi), "\xDE" "ifa Eczanesi");
  EXPECT_EQ(t.memRapor.Text(0, kGLNNO), "8680000000001");
}

TEST(AppendDetailRow, StoresTheFourteenDigitBarcodeAndSkipsRepeats) {
  LossTables t;
  t.memStokZarar.Open();
  int counter = 1;
  const std::string firm(60, 'f');
  // The 13-digit code is stored with a leading 0 as "08697929010313", and the price 7.207434 is
  // stored rounded to 7.2074.
  EXPECT_TRUE(AppendDetailRow(t.memStokZarar, "Fiyat/Kamu", firm, "8697929010313", "ILAC",
                              "SN1", "Depom", "", 7.207434, counter));
  // A 0 before the other twelve digits makes this a different barcode from the first row, so it is
  // appended rather than taken as a repeat.
  EXPECT_TRUE(AppendDetailRow(t.memStokZarar, "Fiyat/Kamu", firm, "0697929010313", "ILAC",
                              "SN1", "Depom", "", 0, counter));
  // Same stored firm name (cut to 50), barcode and serial number: a repeat.
  EXPECT_FALSE(AppendDetailRow(t.memStokZarar, "Kamu", firm + "zz", "8697929010313", "ILAC",
                               "SN1", "Depom", "", 5, counter));
  // Only the two appended rows advanced the counter from 1 to 3; the refused repeat left it alone.
  EXPECT_EQ(counter, 3);
  using namespace detail_field;
  ASSERT_EQ(t.memStokZarar.RecordCount(), 2);
  EXPECT_EQ(t.memStokZarar.Text(0, kBarkod), "08697929010313");
  EXPECT_EQ(t.memStokZarar.Text(1, kBarkod), "0697929010313");
  EXPECT_EQ(t.memStokZarar.Text(0, kFirmaAdi), std::string(50, 'f'));
  EXPECT_EQ(t.memStokZarar.Float(0, kFiyat), 7.2074);
  EXPECT_EQ(t.memStokZarar.Integer(0, kSiraNo), 1);
  EXPECT_EQ(t.memStokZarar.Integer(1, kSiraNo), 2);
}

// The prepared detail texts find the rows the plain steps made, and the other way round.
TEST(PrepareDetailTexts, GiveTheKeyThePlainStepsStore) {
  LossTables t;
  t.memStokZarar.Open();
  const DetailTextWidths widths = DetailWidths(t.memStokZarar);
  EXPECT_EQ(widths.firmName, 50);
  EXPECT_EQ(widths.barcode, 20);
  const std::string firm(60, 'f');
  const std::string longBarcode(25, '8');
  const std::string barcodes[] = {"8697929010313", "0697929010313", "", longBarcode};
  const std::string serials[] = {"SN0", "SN1", "SN2", "SN3"};
  // Room for every barcode at once: the views handed out earlier must stay valid.
  std::string room;
  // Reserving the whole room first keeps the string from reallocating, which would leave the views
  // in the earlier prepared entries dangling.
  room.reserve(std::size(barcodes) * static_cast<std::size_t>(widths.barcode));
  std::vector<PreparedDetailTexts> prepared(std::size(barcodes));
  for (std::size_t i = 0; i < std::size(barcodes); ++i) {
    PrepareDetailTexts(widths, firm, barcodes[i], serials[i], "ILAC", room, prepared[i]);
  }
  int counter = 1;
  for (std::size_t i = 0; i < std::size(barcodes); ++i) {
    SCOPED_TRACE(barcodes[i]);
    // The prepared barcode is the detail barcode cut to the width of 20.
    EXPECT_EQ(prepared[i].barcode.text, DetailBarcode(barcodes[i]).substr(0, 20));
    // Even entries are made by the plain steps and odd ones by the prepared path, so each path is
    // checked against keys the other stored.
    if (i % 2 == 0) {
      // Made by the plain steps: the prepared key finds it.
      ASSERT_TRUE(AppendDetailRow(t.memStokZarar, "Kamu", firm, barcodes[i], "ILAC", serials[i],
                                  "Depom", "", 1.5, counter));
      EXPECT_FALSE(StartDetailRow(t.memStokZarar, prepared[i]));
    } else {
      // Made with the prepared texts: the plain steps find it.
      ASSERT_TRUE(StartDetailRow(t.memStokZarar, prepared[i]));
      FinishDetailRow(t.memStokZarar, "Kamu", prepared[i], "Depom", {}, 1.5, counter);
      EXPECT_TRUE(HasDetailRow(t.memStokZarar, firm, barcodes[i], serials[i]));
      std::string scratch;
      // The plain start also sees the row made from prepared texts and refuses it as a repeat.
      EXPECT_FALSE(StartDetailRow(t.memStokZarar, firm, barcodes[i], serials[i], scratch));
    }
  }
  ASSERT_EQ(t.memStokZarar.RecordCount(), 4);
  using namespace detail_field;
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(t.memStokZarar.Text(row, kFirmaAdi), std::string(50, 'f'));
    EXPECT_EQ(t.memStokZarar.Text(row, kUrunAdi), "ILAC");
    EXPECT_EQ(t.memStokZarar.Integer(row, kSiraNo), row + 1);
  }
  // Twenty-five eights get a leading 0, and the 26 characters are then cut to 20: a 0 and nineteen
  // eights.
  EXPECT_EQ(t.memStokZarar.Text(3, kBarkod), "0" + std::string(19, '8'));
}

}  // namespace
}  // namespace tolvar
