#include "core/loss_pass.h"

#include <gtest/gtest.h>

#include <limits>
#include <new>
#include <random>
#include <vector>

#include "core/error.h"
#include "core/pack_price.h"
#include "reference_codes.h"
#include "reference_loss_pass.h"
#include "temp_dir.h"

namespace tolvar {
namespace {

// Codes from reference_codes.h; E has no price row here.
using test::kA;
using test::kB;
using test::kC;
using test::kD;
using test::kE;

const std::string kFiyatIndirimi = "Fiyat \xDDndirimi";
const std::string kKamuIndirimi = "Kamu \xDDndirimi";

ReferenceLists MakeLists() { return test::MakeReferenceLists(); }

std::string Line(std::string_view firm, std::string_view code, std::string_view serial,
                 std::string_view depot = "Liste Deposu") {
  const std::string_view drug = code.substr(std::min<std::size_t>(9, code.size()));
  return "\"Fiyat\";\"8680000000000\";\"" + std::string(firm) + "\";\"0" + std::string(code) +
         "\";\"ILAC " + std::string(drug) + "\";\"" + std::string(serial) +
         "\";\"8681111111111\";\"" + std::string(depot) + "\";";
}

class RecordingProgress : public PassProgress {
 public:
  void SetMaximum(int max) override { maximum = max; }
  void SetPosition(int position) override { positions.push_back(position); }
  void ProcessEvents() override {
    ++pumps;
    if (onPump) onPump(pumps);
  }
  int maximum = -100;
  std::vector<int> positions;
  int pumps = 0;
  std::function<void(int)> onPump;
};

class TypedInputs : public RowInputs {
 public:
  std::string RegistryNumber() const override { return registry; }
  std::string WarehouseName() const override { return warehouse; }
  std::string registry = "SGK-1";
  std::string warehouse = "Yaz\xFDlan Depo";
};

class LossPassTest : public ::testing::Test {
 protected:
  LossPassTest() {
    AddPrice(kA, 10);
    AddPrice(kB, 6.67355);
    AddPrice(kC, 0);
    AddPrice(kD, 5);
    AddPrice(kB, 99);  // a later row for the same code never decides
  }

  void AddPrice(std::string_view code, double price) {
    tables.memFiyatListesi.Append();
    tables.memFiyatListesi.SetText(price_field::kBarkod, code);
    tables.memFiyatListesi.SetFloat(price_field::kFiyat, price);
    tables.memFiyatListesi.Post();
  }

  // What the calculation does around its passes, for the lists given (empty: not chosen).
  void Run(const std::string& priceCutList, const std::string& kkiList) {
    tables.memFiyatKKI.Close();
    tables.memFiyatKKI.Open();
    tables.memRapor.Close();
    tables.memRapor.Open();
    tables.memDepoFatura.Close();
    tables.memDepoFatura.Open();
    tables.memFiyatDusen.Close();
    tables.memKKIArtan.Close();
    tables.memStokZarar.Close();
    tables.memStokZarar.Open();
    counter = 1;
    PassContext context{tables, lists, !priceCutList.empty(), progress, inputs, pharmacy,
                        counter};
    if (!priceCutList.empty()) {
      RunLossPass(PassKind::kPriceCut, dir.Write("fiyat.csv", priceCutList), context);
    }
    if (!kkiList.empty()) RunLossPass(PassKind::kKki, dir.Write("kki.csv", kkiList), context);
  }

  std::string DetailText(int row, int field) { return tables.memStokZarar.Text(row, field); }

  // Tables for the step-by-step reference: the same prices, opened as a run opens them.
  void PrepareReference(LossTables& expected) {
    for (int r = 0; r < tables.memFiyatListesi.RecordCount(); ++r) {
      expected.memFiyatListesi.Append();
      expected.memFiyatListesi.SetText(price_field::kBarkod,
                                       tables.memFiyatListesi.Text(r, price_field::kBarkod));
      expected.memFiyatListesi.SetFloat(price_field::kFiyat,
                                        tables.memFiyatListesi.Float(r, price_field::kFiyat));
      expected.memFiyatListesi.Post();
    }
    expected.memFiyatKKI.Open();
    expected.memStokZarar.Open();
  }

  test::TempDir dir;
  LossTables tables;
  ReferenceLists lists = MakeLists();
  RecordingProgress progress;
  TypedInputs inputs;
  PharmacyInfo pharmacy{"2012.0.0.0", "Merkez Eczanesi", "8680000000999"};
  int counter = 1;
};

TEST(PackAmounts, AreFormedInExtendedPrecision) {
  const PackAmounts ten = AmountsForPrice(10);
  EXPECT_EQ(ten.loss, 10.8);
  EXPECT_EQ(ten.vatBase, 10.0);
  EXPECT_EQ(ten.vat, 0.8);  // in double arithmetic 10 * 1.08 - 10 would be 0.8000000000000007
  const PackAmounts zero = AmountsForPrice(0);
  EXPECT_TRUE(zero.found);
  EXPECT_EQ(zero.loss, 0.0);
  EXPECT_EQ(zero.vat, 0.0);
  const PackAmounts odd = AmountsForPrice(6.67355);
  EXPECT_NEAR(odd.loss, 7.207434, 1e-15);
  EXPECT_EQ(RoundCurrency(odd.loss), 7.2074);
}

TEST_F(LossPassTest, LookUpTakesTheFirstRowAndOpensAClosedTable) {
  EXPECT_EQ(LookUpPackPrice(tables.memFiyatListesi, kB).vatBase, 6.67355);
  EXPECT_FALSE(LookUpPackPrice(tables.memFiyatListesi, kE).found);
  EXPECT_FALSE(LookUpPackPrice(tables.memFiyatListesi, std::string("0") + kA).found);
  tables.memFiyatListesi.Close();
  EXPECT_FALSE(LookUpPackPrice(tables.memFiyatListesi, kA).found);
  EXPECT_TRUE(tables.memFiyatListesi.Active());
}

TEST(ClassifyPack, FollowsTheTableForBothPasses) {
  const ReferenceLists lists = MakeLists();
  using C = std::optional<Category>;
  struct Case {
    PassKind pass;
    bool priceCutChosen;
    const char* code;
    C expected;
  } cases[] = {
      {PassKind::kPriceCut, true, kA, Category::kPriceCutOnly},
      {PassKind::kPriceCut, true, kB, Category::kBothCauses},
      {PassKind::kPriceCut, true, kC, std::nullopt},
      {PassKind::kPriceCut, true, kD, std::nullopt},
      {PassKind::kPriceCut, true, "GTIN", Category::kPriceCutOnly},
      {PassKind::kPriceCut, true, "", std::nullopt},
      {PassKind::kKki, true, kA, std::nullopt},
      {PassKind::kKki, true, kB, std::nullopt},
      {PassKind::kKki, true, kC, Category::kKkiOnly},
      {PassKind::kKki, true, kD, std::nullopt},
      {PassKind::kKki, false, kA, std::nullopt},
      {PassKind::kKki, false, kB, Category::kBothCauses},
      {PassKind::kKki, false, kC, Category::kKkiOnly},
      {PassKind::kKki, false, "GTIN", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyPack(c.pass, c.code, lists, c.priceCutChosen), c.expected)
        << (c.pass == PassKind::kPriceCut ? "price-cut " : "kki ") << c.priceCutChosen << " "
        << c.code;
  }
}

TEST_F(LossPassTest, BothListsCountEachDrugFromOneListOnly) {
  const std::string header = std::string(kStockLossHeader) + "\r\n";
  Run(header + Line("Firma1", kA, "s1") + "\r\n" + Line("Firma1", kB, "s2") + "\r\n" +
          Line("Firma2", kD, "s3") + "\r\n",
      header + Line("Firma1", kB, "s2") + "\r\n" + Line("Firma2", kC, "k1") + "\r\n" +
          Line("Firma2", kE, "k2") + "\r\n");

  ASSERT_EQ(tables.memFiyatDusen.RecordCount(), 1);
  EXPECT_EQ(tables.memFiyatDusen.Float(0, firm_field::kTutar), 10.8);
  ASSERT_EQ(tables.memFiyatKKI.RecordCount(), 1);
  EXPECT_EQ(tables.memFiyatKKI.Float(0, firm_field::kTutar), AmountsForPrice(6.67355).loss);
  ASSERT_EQ(tables.memKKIArtan.RecordCount(), 1);  // C is priced at 0, E has no price row
  EXPECT_EQ(tables.memKKIArtan.Integer(0, firm_field::kAdet), 1);
  EXPECT_EQ(tables.memKKIArtan.Float(0, firm_field::kTutar), 0.0);

  ASSERT_EQ(tables.memStokZarar.RecordCount(), 4);
  using namespace detail_field;
  EXPECT_EQ(DetailText(0, kZararTipi), kFiyatIndirimi);
  EXPECT_EQ(DetailText(1, kZararTipi), "Fiyat/Kamu");
  EXPECT_EQ(DetailText(2, kZararTipi), kKamuIndirimi);
  EXPECT_EQ(DetailText(3, kBarkod), std::string("0") + kE);
  EXPECT_EQ(tables.memStokZarar.Float(3, kFiyat), 0.0);
  EXPECT_EQ(DetailText(2, kSeriNo), "k1");  // from the KKI list's own line
  for (int r = 0; r < 4; ++r) EXPECT_EQ(tables.memStokZarar.Integer(r, kSiraNo), r + 1);

  ASSERT_EQ(tables.memRapor.RecordCount(), 2);
  EXPECT_EQ(tables.memRapor.Integer(0, invoice_field::kAdet), 2);
  EXPECT_EQ(tables.memRapor.Float(0, invoice_field::kTutar),
            10.8 + AmountsForPrice(6.67355).loss);
  EXPECT_EQ(tables.memStokZarar.Float(1, detail_field::kFiyat), 7.2074);
  EXPECT_EQ(tables.memRapor.Integer(1, invoice_field::kAdet), 1);
  EXPECT_EQ(tables.memRapor.Text(1, invoice_field::kEczaneAdi), "Merkez Eczanesi");
  EXPECT_EQ(tables.memRapor.Text(1, invoice_field::kGLNNO), "8680000000999");
}

TEST_F(LossPassTest, OnlyTheKkiListCountsBothCausesAsFiyatKamu) {
  Run("", Line("Firma1", kB, "s2") + "\r\n" + Line("Firma1", kC, "s3") + "\r\n");
  EXPECT_FALSE(tables.memFiyatDusen.Active());
  ASSERT_EQ(tables.memFiyatKKI.RecordCount(), 1);
  ASSERT_EQ(tables.memKKIArtan.RecordCount(), 1);
  EXPECT_EQ(DetailText(0, detail_field::kZararTipi), "Fiyat/Kamu");
}

TEST_F(LossPassTest, OnlyThePriceCutListLeavesTheKkiTableClosed) {
  Run(Line("Firma1", kC, "s1") + "\r\n" + Line("Firma1", kA, "s2") + "\r\n", "");
  EXPECT_FALSE(tables.memKKIArtan.Active());
  ASSERT_EQ(tables.memStokZarar.RecordCount(), 1);
  EXPECT_EQ(DetailText(0, detail_field::kZararTipi), kFiyatIndirimi);
}

TEST_F(LossPassTest, ARepeatedPackIsCountedOnce) {
  const std::string line = Line("Firma1", kA, "s1");
  Run(line + "\r\n" + line + "\r\n" + Line("Firma1", kA, "s2") + "\r\n" + line + "\r\n", "");
  EXPECT_EQ(tables.memFiyatDusen.Integer(0, firm_field::kAdet), 2);
  EXPECT_EQ(tables.memFiyatDusen.Float(0, firm_field::kTutar), 10.8 + 10.8);
  EXPECT_EQ(tables.memRapor.Integer(0, invoice_field::kAdet), 2);
  ASSERT_EQ(tables.memStokZarar.RecordCount(), 2);
  EXPECT_EQ(tables.memStokZarar.Integer(1, detail_field::kSiraNo), 2);
}

TEST_F(LossPassTest, FirmNamesDifferingInCaseAreTwoFirms) {
  Run(Line("Abdi", kA, "s1") + "\r\n" + Line("ABDI", kA, "s1") + "\r\n", "");
  EXPECT_EQ(tables.memFiyatDusen.RecordCount(), 2);
  EXPECT_EQ(tables.memRapor.RecordCount(), 2);
  EXPECT_EQ(tables.memStokZarar.RecordCount(), 2);
}

// A list that is not wholly UTF-8 is taken octet for octet: a header saved in UTF-8 above a
// Windows-1254 line is no header, and becomes an unpriced price-cut pack.
TEST_F(LossPassTest, UnrecognisedHeaderIsAnUnpricedPriceCutPack) {
  // The Windows-1254 letters of the data line outnumber the header's two UTF-8 ones: the list
  // is Windows-1254, and its header's UTF-8 octets are not the header's letters.
  Run("\"STOKZARARIT\xC4\xB0P\xC4\xB0\";\"FIRMA GLN\";\"FIRMA ADI\";\"GTIN\";\"ADI\";\"SN\";"
      "\"DEPO GLN\";\"DEPO ADI\";\r\n" +
          Line("\xDE" "ifa \xDDla\xE7", kD, "s1") + "\r\n",
      "");
  ASSERT_EQ(tables.memStokZarar.RecordCount(), 1);
  EXPECT_EQ(DetailText(0, detail_field::kZararTipi), kFiyatIndirimi);
  EXPECT_EQ(DetailText(0, detail_field::kBarkod), "0GTIN");
  EXPECT_EQ(tables.memFiyatDusen.RecordCount(), 0);
  EXPECT_EQ(tables.memRapor.RecordCount(), 0);
}

// A list saved as UTF-8, with or without the byte order mark, is read as UTF-8: its header is
// a header and its Turkish names are the same Windows-1254 names as in the ITS original.
TEST_F(LossPassTest, AListSavedAsUtf8IsReadAsUtf8) {
  const std::string utf8Header =
      "\"STOKZARARIT\xC4\xB0P\xC4\xB0\";\"FIRMA GLN\";\"FIRMA ADI\";\"GTIN\";\"ADI\";\"SN\";"
      "\"DEPO GLN\";\"DEPO ADI\"\r\n";
  const std::string utf8Line =
      Line("Abdi \xC4\xB0" "brahim \xC5\x9E" "ifa", kA, "s1", "\xC3\x87" "ank\xC4\xB1ri Depo");
  for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
    SCOPED_TRACE(bom.empty() ? "without BOM" : "with BOM");
    Run(bom + utf8Header + utf8Line + "\r\n", "");
    ASSERT_EQ(tables.memStokZarar.RecordCount(), 1);
    EXPECT_EQ(DetailText(0, detail_field::kFirmaAdi), "Abdi \xDD" "brahim \xDE" "ifa");
    ASSERT_EQ(tables.memRapor.RecordCount(), 1);
    EXPECT_EQ(tables.memRapor.Text(0, invoice_field::kFirmaAdi), "Abdi \xDD" "brahim \xDE" "ifa");
    EXPECT_EQ(tables.memRapor.Text(0, invoice_field::kDepoAdi), "\xC7" "ank\xFDri Depo");
  }
  // A BOM before text that is not UTF-8 still says UTF-8: what cannot be read becomes '?'.
  Run("\xEF\xBB\xBF" + std::string(kStockLossHeader) + "\r\n" + Line("\xDE" "ifa", kA, "s1"), "");
  ASSERT_EQ(tables.memStokZarar.RecordCount(), 2);  // the Windows-1254 header is a pack now
  EXPECT_EQ(DetailText(1, detail_field::kFirmaAdi), "?ifa");
}

TEST(DetectListEncoding, Utf8WhenItsSequencesOutnumberTheIllFormedParts) {
  EXPECT_EQ(DetectListEncoding("\xEF\xBB\xBF\"a\""), ListEncoding::kUtf8WithBom);
  EXPECT_EQ(DetectListEncoding("\"\xC5\x9E\""), ListEncoding::kUtf8);
  EXPECT_EQ(DetectListEncoding("\"ASCII\";\"only\""), ListEncoding::kCp1254);
  EXPECT_EQ(DetectListEncoding("\"\xDE" "ifa\""), ListEncoding::kCp1254);
  EXPECT_EQ(DetectListEncoding("\"\xC5\x9E\"\r\n\"\xDE\""), ListEncoding::kCp1254);  // mixed
  // Windows-1254 pairs that happen to form UTF-8 stay Windows-1254 unless the whole file is.
  EXPECT_EQ(DetectListEncoding("\xC3\x87 \xFD"), ListEncoding::kCp1254);
  // UTF-8 damaged in a place or two is still UTF-8: its letters outnumber the damage.
  EXPECT_EQ(DetectListEncoding("\"Anadolu \xC4\xB0la\xC3\xA7\";\"\xFF\""), ListEncoding::kUtf8);
  EXPECT_EQ(DetectListEncoding("\xC5\x9E\xC5\x9F\xC3\xA7\xE2\x82"), ListEncoding::kUtf8);
  // Windows-1254 text with a stray pair that forms UTF-8 stays Windows-1254.
  EXPECT_EQ(DetectListEncoding("\"\xDE" "ifa \xDDla\xE7 \xC3\x87\""), ListEncoding::kCp1254);
  // The first few thousand non-ASCII parts decide; what comes after them does not count.
  std::string utf8Then1254;
  for (int i = 0; i < 3000; ++i) utf8Then1254 += "\xC4\xB0 ";
  for (int i = 0; i < 5000; ++i) utf8Then1254 += "\xDD ";
  EXPECT_EQ(DetectListEncoding(utf8Then1254), ListEncoding::kUtf8);
  std::string cp1254ThenUtf8;
  for (int i = 0; i < 3000; ++i) cp1254ThenUtf8 += "\xDD ";
  for (int i = 0; i < 5000; ++i) cp1254ThenUtf8 += "\xC4\xB0 ";
  EXPECT_EQ(DetectListEncoding(cp1254ThenUtf8), ListEncoding::kCp1254);
}

// Read in pieces, a sequence split between two pieces counts once, whole.
TEST(Utf8Survey, ASequenceSplitBetweenPiecesCountsWhole) {
  const std::string text = "\"\xC4\xB0la\xC3\xA7 \xE2\x82\xAC \xF0\x9F\x98\x80\"\xFF";
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    for (std::size_t second = cut; second <= text.size(); ++second) {
      Utf8Survey survey;
      survey.Feed(std::string_view(text).substr(0, cut));
      survey.Feed(std::string_view(text).substr(cut, second - cut));
      survey.Feed(std::string_view(text).substr(second));
      EXPECT_EQ(survey.Encoding(), ListEncoding::kUtf8) << cut << " " << second;
    }
  }
  Utf8Survey cutShort;  // a sequence the end cuts short is ill-formed
  cutShort.Feed("\xC3\xA7\xE2\x82");
  EXPECT_EQ(cutShort.Encoding(), ListEncoding::kCp1254);
}

TEST_F(LossPassTest, AFileThatIsNotTextIsRefusedNamingIt) {
  Run("", "");
  PassContext context{tables, lists, true, progress, inputs, pharmacy, counter};
  const auto binary = dir.Write("ikili.csv", Line("Firma", kA, "s1") + "\r\n" +
                                                 std::string("\x00\x01\x02", 3));
  try {
    RunLossPass(PassKind::kPriceCut, binary, context);
    FAIL() << "accepted";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kNotText);
    EXPECT_EQ(e.message().rfind("\"" + binary.string() + "\" dosyas\xFD okunamad\xFD: metin", 0),
              0u)
        << e.message();
  }
  EXPECT_EQ(tables.memStokZarar.RecordCount(), 0);
  EXPECT_THROW(CheckStockLossListFile(binary), Error);
  EXPECT_NO_THROW(CheckStockLossListFile(dir.Write("iyi.csv", Line("Firma", kA, "s1"))));
  EXPECT_NO_THROW(CheckStockLossListFile(dir.path() / "yok.csv"));  // reading will tell
  std::vector<std::filesystem::path> notLists = {dir.path()};
#ifndef _WIN32
  notLists.push_back("/dev/zero");  // a device: endless, and no text
#endif
  for (const std::filesystem::path& notAList : notLists) {
    try {
      CheckStockLossListFile(notAList);
      FAIL() << notAList;
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), notAList == dir.path() ? ErrorKind::kIsFolder : ErrorKind::kNotText);
      EXPECT_NE(e.message().find(notAList.string()), std::string::npos);
    }
  }
}

// Running out of memory during a pass is an error naming the list, not a bare bad_alloc.
TEST_F(LossPassTest, NotEnoughMemoryNamesTheList) {
  Run("", "");  // the tables as the calculation leaves them before its passes
  progress.onPump = [](int) { throw std::bad_alloc(); };
  PassContext context{tables, lists, true, progress, inputs, pharmacy, counter};
  const auto list = dir.Write("buyuk.csv", Line("Firma", kA, "s1") + "\r\n");
  try {
    RunLossPass(PassKind::kPriceCut, list, context);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kOutOfMemory) << e.what();
    EXPECT_NE(e.message().find(list.string()), std::string::npos);
    EXPECT_NE(e.message().find("yeterli bellek yok"), std::string::npos);
  }
}

TEST(ProgressScale, CountsBeyondTwoToTheThirtyFirstAreScaledIntoTheBar) {
  const ProgressScale empty(0);
  EXPECT_EQ(empty.maximum(), -1);
  const ProgressScale small(3);
  EXPECT_EQ(small.maximum(), 2);
  EXPECT_EQ(small.Position(2), 2);
  const ProgressScale edge(std::uint64_t{1} << 31);  // indexes 0 .. INT_MAX
  EXPECT_EQ(edge.maximum(), std::numeric_limits<int>::max());
  EXPECT_EQ(edge.Position((std::uint64_t{1} << 31) - 1), std::numeric_limits<int>::max());
  const std::uint64_t lines = 5'000'000'000;  // a 5 GB file of line feeds
  const ProgressScale big(lines);
  EXPECT_EQ(big.maximum(), std::numeric_limits<int>::max());
  EXPECT_EQ(big.Position(0), 0);
  EXPECT_EQ(big.Position(lines - 1), big.maximum());
  int previous = 0;
  for (std::uint64_t index = 0; index < lines; index += lines / 97) {
    const int position = big.Position(index);
    EXPECT_GE(position, previous);
    EXPECT_LE(position, big.maximum());
    previous = position;
  }
  EXPECT_NEAR(big.Position(lines / 2), big.maximum() / 2, 2);
}

TEST_F(LossPassTest, HeaderOnlyAndEmptyListsRecordNothing) {
  Run(std::string(kStockLossHeader) + "\r\n", "");
  EXPECT_EQ(progress.maximum, 0);
  EXPECT_EQ(progress.positions, std::vector<int>{0});
  EXPECT_EQ(tables.memStokZarar.RecordCount(), 0);
  Run("", "");
  progress.positions.clear();
  PassContext context{tables, lists, false, progress, inputs, pharmacy, counter};
  RunLossPass(PassKind::kKki, dir.Write("empty.csv", ""), context);
  EXPECT_EQ(progress.maximum, -1);
  EXPECT_TRUE(progress.positions.empty());
  EXPECT_TRUE(tables.memKKIArtan.Active());
  EXPECT_EQ(tables.memStokZarar.RecordCount(), 0);
}

// The registry number is asked for each invoice row the pass starts; the warehouse, which every
// detail row repeats, once as the pass starts.
TEST_F(LossPassTest, TheRegistryIsReadForEachInvoiceRowTheWarehouseOnce) {
  // The user edits the boxes while the pass runs: after the first line's events are handled.
  progress.onPump = [&](int pump) {
    if (pump == 1) {
      inputs.registry = "SGK-2";
      inputs.warehouse = "Yeni Depo";
    }
  };
  Run(Line("Firma1", kA, "s1") + "\r\n" + Line("Firma2", kA, "s2") + "\r\n", "");
  EXPECT_EQ(tables.memRapor.Text(0, invoice_field::kSGKSicilNo), "SGK-1");
  EXPECT_EQ(tables.memRapor.Text(1, invoice_field::kSGKSicilNo), "SGK-2");
  EXPECT_EQ(tables.memRapor.Text(0, invoice_field::kDepoAdi), "Liste Deposu");
  EXPECT_EQ(DetailText(0, detail_field::kDepoAdi), "Yaz\xFDlan Depo");
  EXPECT_EQ(DetailText(1, detail_field::kDepoAdi), "Yaz\xFDlan Depo");
  EXPECT_EQ(progress.positions, (std::vector<int>{0, 1}));
  EXPECT_EQ(progress.maximum, 1);
}

TEST_F(LossPassTest, AMissingListKeepsEarlierRowsAndFreezesNoView) {
  Run(Line("Firma1", kA, "s1") + "\r\n", "");
  tables.memFiyatKKI.DisableControls();  // as the calculation does before its passes
  PassContext context{tables, lists, true, progress, inputs, pharmacy, counter};
  EXPECT_THROW(RunLossPass(PassKind::kPriceCut, dir.path() / "yok.csv", context), Error);
  EXPECT_FALSE(tables.memFiyatDusen.ControlsDisabled());
  EXPECT_FALSE(tables.memFiyatKKI.ControlsDisabled());
  EXPECT_EQ(tables.memStokZarar.RecordCount(), 1);
}

// The calculation opens the detail table before its passes; a pass without it records nothing.
TEST_F(LossPassTest, AClosedDetailTableIsRefusedBeforeAnyPackIsRecorded) {
  tables.memFiyatKKI.Open();
  tables.memRapor.Open();
  tables.memStokZarar.Close();
  tables.memFiyatKKI.DisableControls();
  PassContext context{tables, lists, true, progress, inputs, pharmacy, counter};
  const auto list = dir.Write("fiyat.csv", Line("Firma1", kA, "s1") + "\r\n");
  try {
    RunLossPass(PassKind::kPriceCut, list, context);
    FAIL() << "a pass over a closed detail table ran";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kOther);
    EXPECT_NE(e.message().find("memStokZarar"), std::string::npos) << e.message();
  }
  EXPECT_EQ(tables.memFiyatDusen.RecordCount(), 0);
  EXPECT_EQ(tables.memRapor.RecordCount(), 0);
  EXPECT_FALSE(tables.memFiyatDusen.ControlsDisabled());
  EXPECT_FALSE(tables.memFiyatKKI.ControlsDisabled());
  EXPECT_EQ(progress.maximum, -100);  // the list was not read
}

void ExpectSameTable(const MemTable& expected, const MemTable& actual) {
  ASSERT_EQ(expected.Active(), actual.Active()) << expected.Name();
  ASSERT_EQ(expected.RecordCount(), actual.RecordCount()) << expected.Name();
  for (int r = 0; r < expected.RecordCount(); ++r) {
    ASSERT_EQ(expected.Row(r), actual.Row(r)) << expected.Name() << " row " << r;
  }
}

// Lines of every kind the cutting rule meets, drawn from a fixed seed.
std::string MixedList(unsigned seed, int lines) {
  std::mt19937 rng(seed);
  const char* codes[] = {kA, kB, kC, kD, kE, "8690000000066"};
  const char* breaks[] = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
  std::string text;
  for (int i = 0; i < lines; ++i) {
    const std::string code = codes[rng() % std::size(codes)];
    const std::string firm = "Firma " + std::to_string(rng() % 7);
    const std::string serial = "S" + std::to_string(rng() % (lines / 2 + 1));
    switch (rng() % 16) {
      case 0:
        text += std::string(kStockLossHeader);
        break;
      case 1:
        text += "onde " + std::string(kStockLossHeader) + " arka";
        break;
      case 2:
        text += "";  // an empty line
        break;
      case 3:
        text += Line(firm + ";ek", code, serial);  // a semicolon in the firm name
        break;
      case 4:
        text += Line(std::string(120, 'U') + firm, code, serial);  // longer than both widths
        break;
      case 5:
        text += Line(firm, code.substr(0, 12), serial);  // 13 digits with the 0: 12 after it
        break;
      case 6:
        text += Line(firm, "0" + code, serial);  // two leading zeros
        break;
      case 7:
        text += Line(firm, "GTIN", serial);
        break;
      case 8:
        text += "\"a\";\"b\";\"" + firm + "\";\"" + code + "\"";  // cut short
        break;
      case 9: {
        std::string noFinal = Line(firm, code, serial);
        noFinal.pop_back();  // no semicolon after the last field
        text += noFinal;
        break;
      }
      case 10:
        text += Line(firm, code.substr(3, 6), serial);  // a shorter run of digits
        break;
      case 11:
        // Firms whose names differ only in the middle: same length, same first and last
        // eight characters.
        text += Line("Ecza Dep" + firm.substr(6) + "o Ltd. Sti.", code, serial);
        break;
      default: {
        // Warehouses: named, unnamed, longer than the field, alike in their first 100
        // characters; a pack repeated under another warehouse keeps its first one.
        const std::string depots[] = {"Depo 0", "Depo 1", "Ýzmir Deposu", "",
                                      std::string(100, 'D') + "a", std::string(100, 'D') + "b"};
        text += Line(firm, code, serial, depots[rng() % std::size(depots)]);
        break;
      }
    }
    text += breaks[rng() % std::size(breaks)];
  }
  if (rng() % 2 == 0) text += Line("Son", kA, "son");  // a last line without a break
  return text;
}

// Whatever the lines, the pass fills the tables exactly as the step-by-step reference does.
TEST_F(LossPassTest, FillsTheTablesExactlyAsTheStepByStepOperations) {
  AddPrice("869000000", 3);    // a price row that only a short barcode finds
  AddPrice("GTIN", 2);         // and one the header word finds
  AddPrice(kE, 0.125);         // and a code given a price after its first appearance
  for (unsigned seed = 1; seed <= 6; ++seed) {
    const std::string priceCut = MixedList(seed, 400);
    const std::string kki = seed % 3 == 0 ? std::string() : MixedList(seed + 100, 300);
    Run(priceCut, kki);
    const int maximum = progress.maximum;

    LossTables expected;
    PrepareReference(expected);
    int expectedCounter = 1;
    PassContext context{expected, lists, !priceCut.empty(), progress, inputs, pharmacy,
                        expectedCounter};
    test::RecordListStepByStep(PassKind::kPriceCut, priceCut, context);
    if (!kki.empty()) test::RecordListStepByStep(PassKind::kKki, kki, context);

    SCOPED_TRACE(seed);
    EXPECT_GT(tables.memStokZarar.RecordCount(), 100);
    EXPECT_GT(tables.memRapor.RecordCount(), 5);
    ExpectSameTable(expected.memFiyatDusen, tables.memFiyatDusen);
    ExpectSameTable(expected.memFiyatKKI, tables.memFiyatKKI);
    ExpectSameTable(expected.memKKIArtan, tables.memKKIArtan);
    ExpectSameTable(expected.memRapor, tables.memRapor);
    ExpectSameTable(expected.memDepoFatura, tables.memDepoFatura);
    ExpectSameTable(expected.memStokZarar, tables.memStokZarar);
    // Each firm's warehouse rows add up to its invoice row.
    EXPECT_GT(tables.memDepoFatura.RecordCount(), tables.memRapor.RecordCount());
    for (int r = 0; r < tables.memRapor.RecordCount(); ++r) {
      const std::string firm = tables.memRapor.Text(r, invoice_field::kFirmaAdi);
      int packs = 0;
      double amount = 0;
      for (int w = 0; w < tables.memDepoFatura.RecordCount(); ++w) {
        if (tables.memDepoFatura.Text(w, warehouse_field::kFirmaAdi) != firm) continue;
        packs += tables.memDepoFatura.Integer(w, warehouse_field::kAdet);
        amount += tables.memDepoFatura.Float(w, warehouse_field::kTutar);
      }
      EXPECT_EQ(packs, tables.memRapor.Integer(r, invoice_field::kAdet)) << firm;
      EXPECT_NEAR(amount, tables.memRapor.Float(r, invoice_field::kTutar), 1e-9) << firm;
    }
    EXPECT_EQ(counter, expectedCounter);
    EXPECT_EQ(maximum, static_cast<int>(SplitLines(kki.empty() ? priceCut : kki).size()) - 1);
  }
}

// Thousands of firms share the pass's memory of where each firm's rows are: rows remembered
// for one firm are never taken for another's, whatever the order of the packs.
TEST_F(LossPassTest, ManyFirmsAndWarehousesFillTheTablesAsTheReference) {
  std::mt19937 rng(5);
  const char* codes[] = {kA, kB, kD};
  std::string list;
  for (int i = 0; i < 30000; ++i) {
    list += Line("F" + std::to_string(rng() % 6000), codes[rng() % 3], std::to_string(i),
                 "Depo " + std::to_string(rng() % 5)) +
            "\r\n";
  }
  Run(list, list);
  LossTables expected;
  PrepareReference(expected);
  int expectedCounter = 1;
  PassContext context{expected, lists, true, progress, inputs, pharmacy, expectedCounter};
  test::RecordListStepByStep(PassKind::kPriceCut, list, context);
  test::RecordListStepByStep(PassKind::kKki, list, context);
  EXPECT_GT(tables.memDepoFatura.RecordCount(), 10000);
  ExpectSameTable(expected.memRapor, tables.memRapor);
  ExpectSameTable(expected.memDepoFatura, tables.memDepoFatura);
  ExpectSameTable(expected.memStokZarar, tables.memStokZarar);
}

}  // namespace
}  // namespace tolvar
