/*
 * Checks how a price workbook is read into the price MemTable. The tests cover the parsing of
 * price text, the conversion of numeric cells to barcodes, the shipped workbook's exact row count
 * and values, and fixture workbooks compared row by row against JSON. They also cover errors that
 * leave the table empty. Finally, ImportPriceWorkbook is shown to write the embedded workbook out,
 * append its rows on every call, and report progress through a WaitIndicator.
 */
#include "store/price_workbook_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/error.h"
#include "core/loss_tables.h"
#include "core/wait_indicator.h"
#include "store/embedded_store.h"
#include "store/price_cell.h"
#include "tests/core/temp_dir.h"

namespace tolvar {
namespace {

using test::FileBytes;

const std::filesystem::path kSource = TOLVAR_SOURCE_DIR;

// A comma is the decimal mark and a point groups thousands, so "6.5" gives 65 and "1.234,5TL"
// gives 1234.5 after the TL suffix. Words such as "fiyat" in any case, and blank text, give the
// value 0. NULL and the empty text give no value. TL alone, a doubled suffix and two commas are
// invalid.
TEST(ParsePriceText, UsesTheImportsOwnSeparators) {
  using Kind = PriceText::Kind;
  struct Case {
    const char* text;
    Kind kind;
    double value;
  } cases[] = {
      {"6,5", Kind::kValue, 6.5},
      {"6.5", Kind::kValue, 65},
      {"12.5", Kind::kValue, 125},
      {"1.234,5TL", Kind::kValue, 1234.5},
      {",5", Kind::kValue, 0.5},
      {"fiyat", Kind::kValue, 0},
      {"FIYAT", Kind::kValue, 0},
      {"Fi.yat", Kind::kValue, 0},
      {"   ", Kind::kValue, 0},
      {"NULL", Kind::kNoValue, 0},
      {"null", Kind::kNoValue, 0},
      {"", Kind::kNoValue, 0},
      {"abc", Kind::kInvalid, 0},
      {"1,2,3", Kind::kInvalid, 0},
      {"TL", Kind::kInvalid, 0},
      {"-3,25", Kind::kValue, -3.25},
      {"948,0016", Kind::kValue, 948.0016},
      {"5TLTL", Kind::kInvalid, 0},
  };
  for (const Case& c : cases) {
    const PriceText got = ParsePriceText(c.text);
    EXPECT_EQ(got.kind, c.kind) << c.text;
    // The value is checked only for kValue, since the other kinds carry none.
    if (c.kind == Kind::kValue) {
      EXPECT_EQ(got.value, c.value) << c.text;
    }
  }
}

// Whole numbers up to 15 digits print as plain digits with no exponent or fraction. A fraction is
// kept, as in 12.5.
TEST(BarcodeFromNumber, WholeNumbersBecomeTheirDigits) {
  EXPECT_EQ(BarcodeFromNumber(8697929010313.0), "8697929010313");
  EXPECT_EQ(BarcodeFromNumber(999999999999999.0), "999999999999999");
  EXPECT_EQ(BarcodeFromNumber(0), "0");
  EXPECT_EQ(BarcodeFromNumber(12.5), "12.5");
}

// The shipped list must give 5092 rows with the header row left out. Every price must be present,
// 228 of them zero, the highest 948.0016, and every code 13 characters.
TEST(ReadPriceWorkbook, TheShippedWorkbookGivesEveryDataRow) {
  LossTables tables;
  MemTable& prices = tables.memFiyatListesi;
  ReadPriceWorkbook(kSource / "data" / "dsf_fiyat_listesi.xls", prices);
  ASSERT_EQ(prices.RecordCount(), 5092);
  EXPECT_EQ(prices.Text(0, price_field::kBarkod), "8697929010313");
  EXPECT_EQ(prices.Float(0, price_field::kFiyat), 6.67355);
  EXPECT_FALSE(prices.Locate({price_field::kBarkod}, {"GTIN"}));
  int zeros = 0;
  double highest = 0;
  for (int r = 0; r < prices.RecordCount(); ++r) {
    ASSERT_FALSE(prices.IsNull(r, price_field::kFiyat));
    zeros += prices.Float(r, price_field::kFiyat) == 0.0;
    highest = std::max(highest, prices.Float(r, price_field::kFiyat));
    ASSERT_EQ(prices.Text(r, price_field::kBarkod).size(), 13u) << r;
  }
  EXPECT_EQ(zeros, 228);
  EXPECT_EQ(highest, 948.0016);
}

class FixtureWorkbook : public ::testing::TestWithParam<const char*> {};

TEST_P(FixtureWorkbook, GivesTheExpectedRows) {
  const auto dir = std::filesystem::path(TOLVAR_TEST_DATA_DIR);
  const std::string name = GetParam();
  const auto expected = nlohmann::json::parse(FileBytes(dir / (name + ".expected.json")));
  LossTables tables;
  MemTable& prices = tables.memFiyatListesi;
  ReadPriceWorkbook(dir / (name + ".xls"), prices);

  int row = 0;
  // Each JSON entry is [code, price]. A price of "skipped" means no row is expected, and null
  // expects a null field. Rows are matched in order, and the count must match exactly.
  for (const auto& entry : expected) {
    if (entry[1] == "skipped") continue;
    ASSERT_LT(row, prices.RecordCount());
    if (entry[0].is_null()) {
      EXPECT_TRUE(prices.IsNull(row, price_field::kBarkod)) << row;
    } else {
      EXPECT_EQ(prices.Text(row, price_field::kBarkod), entry[0].get<std::string>()) << row;
    }
    if (entry[1].is_null()) {
      EXPECT_TRUE(prices.IsNull(row, price_field::kFiyat)) << row;
    } else {
      EXPECT_EQ(prices.Float(row, price_field::kFiyat), entry[1].get<double>()) << row;
    }
    ++row;
  }
  EXPECT_EQ(row, prices.RecordCount());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureWorkbook,
                         ::testing::Values("prices_text", "first_sheet_not_prices", "no_header"));

TEST(ReadPriceWorkbook, AnUnreadableWorkbookIsAnErrorNamingIt) {
  const auto dir = std::filesystem::path(TOLVAR_TEST_DATA_DIR);
  test::TempDir temp;
  for (const auto& path :
       {dir / "damaged.xls", dir / "not_a_workbook.xls", temp.path() / "yok.xls"}) {
    LossTables tables;
    MemTable& prices = tables.memFiyatListesi;
    try {
      ReadPriceWorkbook(path, prices);
      ADD_FAILURE() << path << " was read";
    } catch (const Error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("Fiyat listesi okunamad\xFD"), std::string::npos) << message;
      EXPECT_NE(message.find(path.filename().string() + "\""), std::string::npos) << message;
    }
    EXPECT_EQ(prices.RecordCount(), 0);
  }
}

// Counts the calls, so the test can check that each import brackets its work with exactly one
// Begin and one End.
struct CountingWait : WaitIndicator {
  void Begin() override { ++begun; }
  void End() override { ++ended; }
  int begun = 0;
  int ended = 0;
};

TEST(ImportPriceWorkbook, WritesTheWorkbookAndAppendsItsRowsEachTime) {
  test::TempDir work;
  std::filesystem::create_directory(work.path() / "Rapor");
  const auto file = work.path() / "Rapor" / "dsf_fiyat_listesi.xls";
  // The import must truncate the longer file, leaving exactly the embedded bytes.
  std::ofstream(file) << std::string(400000, 'x');  // an older, longer file is replaced whole
  LossTables tables;
  // The table is closed first, and the import still fills it.
  tables.memFiyatListesi.Close();
  CountingWait wait;
  ImportPriceWorkbook(EmbeddedStore(), file, tables.memFiyatListesi, &wait);
  EXPECT_EQ(FileBytes(file), FileBytes(kSource / "data" / "dsf_fiyat_listesi.xls"));
  EXPECT_EQ(tables.memFiyatListesi.RecordCount(), 5092);
  EXPECT_EQ(tables.memFiyatListesi.CurrentRow(), 0);
  EXPECT_EQ(wait.begun, 1);
  EXPECT_EQ(wait.ended, 1);
  // A second import, given no indicator, appends the same rows again: 2 × 5092 = 10184.
  ImportPriceWorkbook(EmbeddedStore(), file, tables.memFiyatListesi);
  EXPECT_EQ(tables.memFiyatListesi.RecordCount(), 10184);
}

TEST(ImportPriceWorkbook, AMissingFolderStopsItBeforeAnyRow) {
  test::TempDir work;
  LossTables tables;
  try {
    // The Rapor folder does not exist, so the write fails with kFileNotFound before any row is
    // added.
    ImportPriceWorkbook(EmbeddedStore(), work.path() / "Rapor" / "dsf_fiyat_listesi.xls",
                        tables.memFiyatListesi);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kFileNotFound) << e.what();
    EXPECT_NE(e.message().find("Rapor/dsf_fiyat_listesi.xls\" dosyas\xFD"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(tables.memFiyatListesi.RecordCount(), 0);
}

}  // namespace
}  // namespace tolvar
