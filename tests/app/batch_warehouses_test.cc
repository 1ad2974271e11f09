// The invoices per warehouse end to end: random lists that name more warehouses than the pass
// keeps apart, lines without a warehouse, names longer than the field and packs repeated under
// another warehouse, through tolvar-batch --json --out; the JSON against a computation of its
// own, every warehouse's files read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/cp1254.h"
#include "core/loss_tables.h"
#include "core/pack_price.h"
#include "store/price_workbook_import.h"
#include "tests/app/batch_fixture.h"
#include "tests/output/xls_readers.h"

namespace tolvar::test {
namespace {

// The capitals of the Turkish alphabet, in its order (Windows-1254).
const std::vector<std::string>& Alphabet() {
  static const std::vector<std::string> letters = {
      "A", "B", "C", "\xC7", "D", "E", "F", "G", "\xD0", "H", "I", "\xDD", "J", "K", "L",
      "M", "N", "O", "\xD6", "P", "R", "S", "\xDE", "T", "U", "\xDC", "V", "Y", "Z"};
  return letters;
}

std::string PdfText(const std::filesystem::path& pdf) {
  return CommandOutput("pdftotext " + Quote(pdf.string()) + " -");
}

struct Sums {
  std::int64_t packs = 0;
  double loss = 0;
  double vatBase = 0;
  double vat = 0;
};

// One warehouse as expected: its position in the Turkish order, its name as the invoice
// table keeps it (Windows-1254, cut to the field), the name its files carry (UTF-8), and its
// firms' sums by the firm's position in the alphabet.
struct ExpectedWarehouse {
  std::tuple<int, int> order;
  std::string name;
  std::string fileName;
  std::map<int, Sums> firms;
  int detailRows = 0;  // packs recorded under it, priced or not
};

TEST_F(Batch, RandomListsOfManyWarehousesGiveEachItsExactInvoiceAndFiles) {
  const Codes& c = ShippedCodes();
  LossTables prices;
  ReadPriceWorkbook(std::filesystem::path(TOLVAR_SOURCE_DIR) / "data/dsf_fiyat_listesi.xls",
                    prices.memFiyatListesi);
  std::map<std::string, PackAmounts> amounts;
  for (const std::string& code : {c.priceCutOnly, c.bothCauses, c.kkiOnly, c.kkiWithoutPrice}) {
    const PackAmounts price = LookUpPackPrice(prices.memFiyatListesi, code);
    amounts[code] = price.found ? AmountsForPrice(price.vatBase) : PackAmounts{};
  }
  ASSERT_FALSE(amounts[c.kkiWithoutPrice].found);
  ASSERT_TRUE(amounts[c.kkiOnly].found);

  // The warehouses: "<letter> Deposu <n>" for every letter but A and V (twice, and three
  // times for the first ten), one whose name holds characters no Windows file name may, two
  // names that differ only after the field's 100 characters (one warehouse), and none.
  struct Named {
    std::string line;  // as the list line gives it
    std::tuple<int, int> order;
    std::string kept;  // as the invoice table keeps it
    std::string fileName;
  };
  std::vector<Named> named;
  const auto& letters = Alphabet();
  for (int l = 0; l < static_cast<int>(letters.size()); ++l) {
    if (letters[l] == "A" || letters[l] == "V") continue;
    for (int n = 0; n < (named.size() < 30 ? 3 : 2); ++n) {
      const std::string name = letters[l] + " Deposu " + std::to_string(n);
      named.push_back({name, {l, n}, name, Cp1254ToUtf8(name)});
    }
  }
  named.push_back({"A/B: \"Depo\"?", {0, 0}, "A/B: \"Depo\"?", "A_B_ _Depo__"});
  const std::string longName = "Vadi " + std::string(95, 'a');
  named.push_back({longName + "1", {26, 0}, longName, longName});
  named.push_back({longName + "2 Ltd.", {26, 0}, longName, longName});
  named.push_back({"", {1000, 0}, "", "(depo adı yok)"});
  ASSERT_GT(named.size(), 64u);

  // The lists: firms "<letter> İlaç", codes of every kind, serial numbers that repeat, and now
  // and then a pack listed again under another warehouse.
  struct Line {
    int firm;
    std::string code;
    std::string serial;
    int warehouse;
  };
  std::mt19937 random(20261213);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const auto makeList = [&](const std::vector<std::string>& codes, int count) {
    std::vector<Line> lines;
    for (int i = 0; i < count; ++i) {
      if (i > 10 && pick(8) == 0) {
        Line again = lines[static_cast<std::size_t>(pick(i))];
        again.warehouse = pick(static_cast<int>(named.size()));
        lines.push_back(again);
        continue;
      }
      lines.push_back({pick(static_cast<int>(letters.size())), codes[static_cast<std::size_t>(pick(static_cast<int>(codes.size())))],
                       std::to_string(pick(300)), pick(static_cast<int>(named.size()))});
    }
    return lines;
  };
  const std::vector<Line> priceCutLines =
      makeList({c.priceCutOnly, c.bothCauses, c.kkiOnly, c.inNoList}, 1500);
  const std::vector<Line> kkiLines =
      makeList({c.kkiOnly, c.bothCauses, c.kkiWithoutPrice, c.priceCutOnly}, 1100);
  const auto firmName = [&](int firm) { return letters[firm] + " \xDDla\xE7"; };
  const auto text = [&](const std::vector<Line>& lines) {
    std::vector<std::string> out;
    for (const Line& line : lines) {
      out.push_back(ListLine(firmName(line.firm), line.code, line.serial,
                             named[line.warehouse].line));
    }
    return ListWithHeader(out);
  };

  // What the invoices must hold: the first line of each pack that its pass counts, priced, adds
  // to its warehouse's row for its firm, in the order of the lines.
  std::map<std::string, ExpectedWarehouse> expected;
  for (const Named& n : named) {
    ExpectedWarehouse& w = expected[n.kept];
    w.order = n.order;
    w.name = n.kept;
    w.fileName = n.fileName;
  }
  std::map<std::tuple<int, std::string, std::string>, bool> recorded;
  const auto record = [&](const std::vector<Line>& lines, bool priceCutPass) {
    for (const Line& line : lines) {
      const bool counted = priceCutPass
                               ? line.code == c.priceCutOnly || line.code == c.bothCauses
                               : line.code == c.kkiOnly || line.code == c.kkiWithoutPrice;
      if (!counted || !recorded.emplace(std::tuple(line.firm, line.code, line.serial), true).second) {
        continue;
      }
      ExpectedWarehouse& w = expected[named[line.warehouse].kept];
      ++w.detailRows;
      const PackAmounts& a = amounts[line.code];
      if (!a.found) continue;
      Sums& sums = w.firms[line.firm];
      ++sums.packs;
      sums.loss += a.loss;
      sums.vatBase += a.vatBase;
      sums.vat += a.vat;
    }
  };
  record(priceCutLines, true);
  record(kkiLines, false);
  std::vector<const ExpectedWarehouse*> invoiced;
  for (const auto& [name, w] : expected) {
    if (!w.firms.empty()) invoiced.push_back(&w);
  }
  std::sort(invoiced.begin(), invoiced.end(),
            [](const auto* a, const auto* b) { return a->order < b->order; });
  ASSERT_GT(invoiced.size(), 64u);

  const auto out = lists_.path() / "cikti";
  const Result r = RunBatch({"--fiyat", List("fiyat.csv", text(priceCutLines)), "--kki",
                             List("kki.csv", text(kkiLines)), "--sicil", "1", "--json", "--out",
                             out.string(), "--formats", "pdf"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto json = nlohmann::json::parse(r.out);
  const auto& warehouses = json["warehouseInvoices"];
  ASSERT_EQ(warehouses.size(), invoiced.size());
  for (std::size_t i = 0; i < invoiced.size(); ++i) {
    const ExpectedWarehouse& w = *invoiced[i];
    SCOPED_TRACE(w.fileName);
    EXPECT_EQ(warehouses[i]["DepoAdi"], Cp1254ToUtf8(w.name));
    const auto& rows = warehouses[i]["rows"];
    ASSERT_EQ(rows.size(), w.firms.size());
    std::size_t k = 0;
    for (const auto& [firm, sums] : w.firms) {  // in the alphabet's order
      const auto& row = rows[k++];
      EXPECT_EQ(row["FirmaAdi"], Cp1254ToUtf8(firmName(firm)));
      EXPECT_EQ(row["Adet"].get<std::int64_t>(), sums.packs);
      // Bit for bit: the same additions in the same order.
      EXPECT_EQ(row["Tutar"].get<double>(), sums.loss);
      EXPECT_EQ(row["KDVMatrahi"].get<double>(), sums.vatBase);
      EXPECT_EQ(row["KDV"].get<double>(), sums.vat);
    }

    // Its invoice names it and lists its firms; its detail list holds its packs.
    const auto depots = out / "depolar";
    const std::string pdf = PdfText(depots / ("stok_zarari_faturasi - " + w.fileName + ".pdf"));
    const std::string shown = w.name.empty() ? w.fileName : Cp1254ToUtf8(w.name);
    EXPECT_NE(pdf.find(shown), std::string::npos) << pdf;
    for (const auto& [firm, sums] : w.firms) {
      EXPECT_NE(pdf.find(Cp1254ToUtf8(firmName(firm))), std::string::npos) << firm;
    }
    const auto xls = depots / ("stok_zarar_listesi - " + w.fileName + ".xls");
    const ReadWorkbook detail = i % 16 == 0 ? ReadWithXlrd(xls) : ReadWithFreeXl(xls);
    ASSERT_EQ(detail.error, "");
    const auto& sheet = detail.sheets.at(0).rows;
    ASSERT_EQ(sheet.size(), static_cast<std::size_t>(w.detailRows) + 2);  // captions, footer
    EXPECT_EQ(sheet.back()[0], NumberCell(w.detailRows));
  }
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(out / "depolar")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2 * invoiced.size());
}

}  // namespace
}  // namespace tolvar::test
