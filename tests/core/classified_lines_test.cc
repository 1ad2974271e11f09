#include "core/classified_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/loss_tables.h"
#include "core/text_hash.h"
#include "reference_codes.h"
#include "temp_dir.h"

namespace tolvar {
namespace {

// A price cut only, B both causes, C KKI only, D in no list.
using test::MakeReferenceLists;

std::string Line(const std::string& firm, const std::string& barcode, const std::string& drug) {
  return "\"Fiyat\";\"8680000000000\";\"" + firm + "\";\"" + barcode + "\";\"" + drug +
         "\";\"S1\";\"8681111111111\";\"Depo\";";
}

// Many batches' worth of lines: a header, codes in and out of the lists, barcodes that are not
// the usual code, empty lines and one line longer than a whole batch.
std::string MixedList() {
  std::string text = "\"Durum\";\"GLN\";\"Firma\";\"Barkod\";\"Ilac\";\"Seri\"\r\n";
  const std::string barcodes[] = {std::string("0") + test::kA,
                                  std::string("0") + test::kB,
                                  std::string("0") + test::kC,
                                  std::string("0") + test::kD,
                                  "ABC" + std::string(test::kA),
                                  test::kB,
                                  ""};
  for (int i = 0; i < 9000; ++i) {
    const std::string drug = i == 1234 ? std::string(600 * 1024, 'X') : "ILAC " + std::to_string(i);
    text += Line("Firma " + std::to_string(i % 7), barcodes[i % 7], drug);
    text += i % 97 == 0 ? "\r\n\r\n" : "\r\n";
  }
  return text;
}

// Every line comes out once, in order, cut and classified as the pass would one by one.
TEST(ClassifiedLines, HandsOutEveryLineInOrderAsTheSteppedRulesSay) {
  test::TempDir dir;
  const std::string text = MixedList();
  const auto path = dir.Write("liste.csv", text);
  const ReferenceLists lists = MakeReferenceLists();
  LossTables tables;
  const PackCatalog catalog(lists, tables.memFiyatListesi);
  const std::vector<std::string> expected = SplitLines(text);
  for (const PassKind kind : {PassKind::kPriceCut, PassKind::kKki}) {
    for (const bool chosen : {true, false}) {
      SCOPED_TRACE(::testing::Message()
                   << "kind " << static_cast<int>(kind) << " chosen " << chosen);
      LineReader reader(path);
      reader.CountLines();
      ClassifiedLines lines(reader, kind, catalog, lists, chosen,
                            DetailWidths(tables.memStokZarar));
      std::size_t i = 0;
      int classified = 0;
      while (const ClassifiedLine* line = lines.Next()) {
        ASSERT_LT(i, expected.size());
        ASSERT_EQ(line->raw, expected[i]) << "line " << i;
        EXPECT_EQ(line->header, IsStockLossHeader(expected[i])) << "line " << i;
        if (!line->header) {
          const StockLossFields fields = CutStockLossLine(expected[i]);
          EXPECT_EQ(line->fields.barcode, fields.barcode) << "line " << i;
          EXPECT_EQ(line->fields.firmName, fields.firmName) << "line " << i;
          EXPECT_EQ(line->fields.drugName, fields.drugName) << "line " << i;
          EXPECT_EQ(line->category, ClassifyPack(kind, fields.barcode, lists, chosen))
              << "line " << i << " " << fields.barcode;
          if (line->category) {
            ++classified;
            // The detail texts as the detail table would cut and hash them.
            ASSERT_TRUE(line->prepared) << "line " << i;
            const PreparedDetailTexts& texts = line->detailTexts;
            const std::pair<MemTable::PreparedText, std::string> wanted[] = {
                {texts.firmName, std::string(fields.firmName.substr(0, 50))},
                {texts.barcode, DetailBarcode(fields.barcode).substr(0, 20)},
                {texts.serialNumber, std::string(fields.serialNumber.substr(0, 20))},
                {texts.drugName, std::string(fields.drugName.substr(0, 50))}};
            for (const auto& [preparedText, value] : wanted) {
              EXPECT_EQ(preparedText.text, value) << "line " << i;
              EXPECT_EQ(preparedText.hash, HashText(value)) << "line " << i;
            }
          } else {
            EXPECT_FALSE(line->prepared) << "line " << i;
          }
        }
        ++i;
      }
      EXPECT_EQ(i, expected.size());
      EXPECT_GT(classified, 0);
      EXPECT_EQ(lines.Next(), nullptr);  // and stays at the end
    }
  }
}

// A pass that stops early (Ctrl-C, an error) ends the helper, which may be waiting for room.
TEST(ClassifiedLines, StoppingEarlyEndsTheHelper) {
  test::TempDir dir;
  const auto path = dir.Write("liste.csv", MixedList());
  const ReferenceLists lists = MakeReferenceLists();
  LossTables tables;
  const PackCatalog catalog(lists, tables.memFiyatListesi);
  for (int taken : {0, 1, 600}) {
    LineReader reader(path);
    reader.CountLines();
    ClassifiedLines lines(reader, PassKind::kPriceCut, catalog, lists, true);
    for (int i = 0; i < taken; ++i) ASSERT_NE(lines.Next(), nullptr);
  }
}

}  // namespace
}  // namespace tolvar
