/*
 * Tests the stock loss list reader. It cuts one line into firm name, barcode, drug name, serial
 * number and warehouse name, recognises the header line, splits a file into lines, and reports
 * files it cannot read. Cutting is checked in two ways: a table of hand-made lines, and a random
 * comparison of CutStockLossLine with CutByTheRule. CutByTheRule is a direct transcription of the
 * rule, built on find, remove and take. The rule cuts at the first quote-semicolon-quote or
 * semicolon it meets, so a semicolon inside a field shifts the later fields, and the cases pin
 * that down.
 */
#include "core/stock_loss_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/error.h"
#include "core/file_open.h"
#include "temp_dir.h"

namespace tolvar {
namespace {

struct CutCase {
  const char* what;
  std::string line;
  StockLossLine expected;
};

// A std::string copy of the header, so that size, substr, find and replace can be used on it.
const std::string kHeader = std::string(kStockLossHeader);

// Lets gtest print a failing parameter by its description instead of its bytes.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.what; }

class CutLine : public ::testing::TestWithParam<CutCase> {};

// Fields are compared one at a time, so a failure names the field that differs.
TEST_P(CutLine, GivesTheFieldsOfTheCuttingRule) {
  const CutCase& c = GetParam();
  const StockLossLine got = ParseStockLossLine(c.line);
  EXPECT_EQ(got.firmName, c.expected.firmName);
  EXPECT_EQ(got.barcode, c.expected.barcode);
  EXPECT_EQ(got.drugName, c.expected.drugName);
  EXPECT_EQ(got.serialNumber, c.expected.serialNumber);
  EXPECT_EQ(got.warehouseName, c.expected.warehouseName);
}

// Among the cases, only the first of two leading zeros is taken off the barcode. A line without
// quote-semicolon-quote gives five empty fields. A missing final semicolon leaves the warehouse
// empty.
INSTANTIATE_TEST_SUITE_P(
    Lines, CutLine,
    ::testing::Values(
        CutCase{"regular",
                "\"Fiyat\";\"8680001000019\";\"Anadolu \xDDla\xE7 A.\xDE.\";\"08699514010019\";"
                "\"PAROL 500 MG\";\"SN123\";\"8680002000018\";\"Merkez Depo\";",
                {"Anadolu \xDDla\xE7 A.\xDE.", "8699514010019", "PAROL 500 MG", "SN123",
                 "Merkez Depo"}},
        CutCase{"no final semicolon",
                "\"K\";\"1\";\"Firma\";\"08699514010019\";\"ILAC\";\"S1\";\"2\";\"Depo\"",
                {"Firma", "8699514010019", "ILAC", "S1", ""}},
        CutCase{"empty line", "", {"", "", "", "", ""}},
        CutCase{"no separator", "abcdef;ghi", {"", "", "", "", ""}},
        CutCase{"13-digit GTIN",
                "\"K\";\"1\";\"Firma\";\"8699514010019\";\"ILAC\";\"S1\";\"2\";\"Depo\";",
                {"Firma", "8699514010019", "ILAC", "S1", "Depo"}},
        CutCase{"two leading zeros",
                "\"K\";\"1\";\"Firma\";\"00699514010019\";\"ILAC\";\"S1\";\"2\";\"Depo\";",
                {"Firma", "0699514010019", "ILAC", "S1", "Depo"}},
        CutCase{"semicolon in firm name",
                "\"K\";\"1\";\"Fir;ma\";\"08699514010019\";\"ILAC\";\"S1\";\"2\";\"Depo\";",
                // Step 4 cuts at the firm's semicolon: the barcode is the rest of the name
                // after it and the character behind it, and the later fields shift.
                {"Fir;ma", "a", "08699514010019", "ILAC", "2"}},
        CutCase{"semicolon in drug name",
                "\"K\";\"1\";\"Firma\";\"08699514010019\";\"IL;AC\";\"S1\";\"2\";\"Depo\";",
                {"Firma", "8699514010019", "IL;AC", "C", "2"}},
        CutCase{"blanks kept",
                "\"K\";\"1\";\" Firma \";\"08699514010019\";\" ILAC\";\"S1 \";\"2\";\" Depo\";",
                {" Firma ", "8699514010019", " ILAC", "S1 ", " Depo"}},
        CutCase{"header in UTF-8",
                "\"STOKZARARIT\xC4\xB0P\xC4\xB0\";\"FIRMA GLN\";\"FIRMA ADI\";\"GTIN\";\"ADI\";"
                "\"SN\";\"DEPO GLN\";\"DEPO ADI\"",
                {"FIRMA ADI", "GTIN", "ADI", "SN", ""}}),
    [](const auto& param) {
      // Test names may hold only letters, digits and underscores, so every other character of the
      // description becomes an underscore.
      std::string name;
      for (char ch : std::string(param.param.what)) name += std::isalnum(ch) ? ch : '_';
      return name;
    });

TEST(StockLossHeader, IsFoundAnywhereInTheLineButOnlyWhole) {
  // The header is exactly 80 bytes. With its last byte gone it is no longer recognised, so the
  // whole header must appear, though anywhere in the line.
  EXPECT_EQ(kHeader.size(), 80u);
  EXPECT_TRUE(IsStockLossHeader(kHeader));
  EXPECT_TRUE(IsStockLossHeader("xx " + kHeader + ";  yy"));
  EXPECT_FALSE(IsStockLossHeader(kHeader.substr(0, 79)));
  std::string utf8 = kHeader;
  // Replacing the \xDD byte with a two-byte UTF-8 sequence stops the match, so the comparison is
  // on the exact bytes.
  utf8.replace(utf8.find('\xDD'), 1, "\xC4\xB0");
  EXPECT_FALSE(IsStockLossHeader(utf8));
  std::string lower = kHeader;
  // A single letter changed to lower case also stops the match.
  lower[1] = 's';
  EXPECT_FALSE(IsStockLossHeader(lower));
}

TEST(ReadStockLossList, SplitsAtEveryKindOfLineBreak) {
  test::TempDir dir;
  // CRLF, a lone CR and a lone LF each end a line, and a last line with no break is still
  // returned.
  EXPECT_EQ(ReadStockLossList(dir.Write("a.csv", "a\r\nb\rc\nd")),
            (std::vector<std::string>{"a", "b", "c", "d"}));
  // An empty line between two breaks is kept, but a final break starts no further line. So a file
  // holding one newline gives one empty line, and an empty file gives none.
  EXPECT_EQ(ReadStockLossList(dir.Write("b.csv", "a\r\n\r\nb\r\n")),
            (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(ReadStockLossList(dir.Write("c.csv", "\n")), (std::vector<std::string>{""}));
  EXPECT_TRUE(ReadStockLossList(dir.Write("empty.csv", "")).empty());
}

TEST(ReadStockLossList, FilesThatCannotBeReadAreTurkishErrorsNamingThem) {
  test::TempDir dir;
  const std::filesystem::path folder = dir.path() / PathFromUtf8("klas\xC3\xB6r.csv");
  std::filesystem::create_directory(folder);  // "klasör.csv"
  // The folder's name goes into the expected message as its own bytes, not through the path, so
  // the separator before it is added by hand.
  const std::string separator(1, static_cast<char>(std::filesystem::path::preferred_separator));
  const struct {
    std::filesystem::path path;
    ErrorKind kind;
    std::string message;
  } cases[] = {
      {dir.path() / "yok.csv", ErrorKind::kFileNotFound,
       "\"" + (dir.path() / "yok.csv").string() +
           "\" dosyas\xFD a\xE7\xFDlamad\xFD: dosya ya da klas\xF6r bulunamad\xFD."},
      {folder, ErrorKind::kIsFolder,
       "\"" + dir.path().string() + separator + "klas\xF6r.csv" +
           "\" dosyas\xFD a\xE7\xFDlamad\xFD: bu adda bir klas\xF6r var, dosya de\xF0il."},
  };
  for (const auto& c : cases) {
    try {
      ReadStockLossList(c.path);
      // FAIL() returns from the test body, so a case that throws nothing ends the whole test here.
      FAIL() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), c.kind);
      EXPECT_EQ(e.message(), c.message);
    }
  }
}

// The cutting rule written out with its three primitives, as plainly as it is stated, against
// which the reader's one-sweep cutting is checked on lines of random quotes, semicolons and text.
StockLossLine CutByTheRule(std::string_view line) {
  // find gives the 1-based position of t, or 0 when t is absent. So find - 1 is the length before
  // t, and find + 2 for the three-byte separator lands just past it. For r = "ab\";\"c", find(r,
  // sep) is 3 and take(r, 2) gives "ab".
  const auto find = [](std::string_view r, std::string_view t) -> long {
    const auto pos = r.find(t);
    return pos == std::string_view::npos ? 0 : static_cast<long>(pos) + 1;
  };
  const auto remove = [](std::string_view& r, long n) {
    // remove does nothing for a count of zero or less and stops at the end of r, so it never runs
    // past the text.
    if (n > 0) r.remove_prefix(std::min(static_cast<std::size_t>(n), r.size()));
  };
  const auto take = [](std::string_view r, long n) {
    return n <= 0 ? std::string() : std::string(r.substr(0, static_cast<std::size_t>(n)));
  };
  const std::string_view sep = "\";\"";
  StockLossLine out;
  std::string_view r = line;
  // These two steps drop the first two quoted fields. For "\"K\";\"1\";\"Firma...", the first step
  // removes 5 bytes and the second 4, leaving r at "Firma". When no separator is left, each step
  // still drops 2 bytes.
  remove(r, find(r, sep) + 2);
  remove(r, find(r, sep) + 2);
  out.firmName = take(r, find(r, sep) - 1);
  // The cut after the firm name is at the next plain semicolon, so a semicolon inside the name is
  // where the barcode starts.
  remove(r, find(r, ";") + 1);
  out.barcode = take(r, find(r, sep) - 1);
  remove(r, find(r, ";") + 1);
  // The zero is dropped after the barcode is cut, and only one zero is dropped.
  if (!out.barcode.empty() && out.barcode[0] == '0') out.barcode.erase(0, 1);
  out.drugName = take(r, find(r, sep) - 1);
  remove(r, find(r, ";") + 1);
  out.serialNumber = take(r, find(r, sep) - 1);
  remove(r, find(r, ";") + 1);
  // The first remove skips past the serial number's semicolon, and this one skips the warehouse
  // GLN field.
  remove(r, find(r, ";") + 1);
  // The warehouse name ends at the next quote-semicolon, so a line without a final semicolon gives
  // an empty name.
  out.warehouseName = take(r, find(r, "\";") - 1);
  return out;
}

TEST(CutStockLossLine, AgreesWithTheRuleOnRandomLines) {
  std::mt19937 rng(7);
  // Quote and semicolon appear twice each, so separators are frequent, and the \xDD byte adds a
  // value above 127.
  const char alphabet[] = {'"', ';', '"', ';', 'a', '0', '1', ' ', '\xDD'};
  for (int i = 0; i < 20000; ++i) {
    std::string line;
    // Now and then a long line, with more semicolons than the cutting keeps track of.
    const std::size_t length = rng() % (i % 10 == 0 ? 400 : 60);
    for (std::size_t k = 0; k < length; ++k) line += alphabet[rng() % sizeof alphabet];
    // Every third line is wrapped so that its firm field holds the random text and its barcode
    // field holds the same text after a "0", which exercises the leading-zero rule.
    if (i % 3 == 0) line = "\"a\";\"b\";\"" + line + "\";\"0" + line + "\";";
    const StockLossLine expected = CutByTheRule(line);
    const StockLossFields got = CutStockLossLine(line);
    ASSERT_EQ(got.firmName, expected.firmName) << line;
    ASSERT_EQ(got.barcode, expected.barcode) << line;
    ASSERT_EQ(got.drugName, expected.drugName) << line;
    ASSERT_EQ(got.serialNumber, expected.serialNumber) << line;
    ASSERT_EQ(got.warehouseName, expected.warehouseName) << line;
  }
}

}  // namespace
}  // namespace tolvar
