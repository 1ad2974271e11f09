/*
 * Tests how rows built by AccumulateWarehouseInvoice are grouped and ordered by warehouse, how
 * warehouse names become distinct file names, how the summary picks a warehouse name, and how one
 * warehouse's invoice and detail rows are drawn from the loss tables. Each test builds its tables
 * through LossTables and reads them back only through the functions under test.
 */
#include "core/warehouse_invoices.h"

#include <gtest/gtest.h>

#include "core/loss_tables.h"

namespace tolvar {
namespace {

// Makes one call per pack, splitting amount evenly with a VAT base at 8%: for 2 packs of 10, each
// call carries 5, a base of 5 / 1.08 ≈ 4.63 and VAT ≈ 0.37. The same row variable, starting at -1,
// goes to every call.
void AddRow(MemTable& t, const std::string& warehouse, const std::string& firm, int packs,
            double amount) {
  int row = -1;
  for (int i = 0; i < packs; ++i) {
    AccumulateWarehouseInvoice(t, warehouse, firm, amount / packs, amount / packs / 1.08,
                               amount / packs - amount / packs / 1.08, row);
  }
}

std::vector<std::string> Names(const std::vector<WarehouseInvoice>& invoices) {
  std::vector<std::string> names;
  for (const WarehouseInvoice& invoice : invoices) names.push_back(invoice.name);
  return names;
}

// Turkish order of the names, the lines without one last; in each warehouse its firms in
// Turkish order; a name longer than the field is the name the field keeps.
TEST(WarehouseInvoices, ComeInTurkishOrderWithTheUnnamedLast) {
  LossTables t;
  AddRow(t.memDepoFatura, "Zeytin Deposu", "\xDEifa", 2, 10);
  AddRow(t.memDepoFatura, "", "Abdi", 1, 3);
  AddRow(t.memDepoFatura, "\xC7" "anak Deposu", "Bayer", 1, 4);  // Çanak
  AddRow(t.memDepoFatura, "\xDDzmir Deposu", "Zeta", 1, 5);       // İzmir
  AddRow(t.memDepoFatura, "Izgara Deposu", "Zeta", 1, 5);         // I (dotless) before İ
  AddRow(t.memDepoFatura, "Zeytin Deposu", "\xC7" "ekmece", 1, 1);
  AddRow(t.memDepoFatura, "Zeytin Deposu", "Abdi", 1, 2);
  // The two names differ only after the 100th letter, so the field stores the same 100 X's for
  // both.
  AddRow(t.memDepoFatura, std::string(100, 'X') + "1", "Abdi", 1, 1);
  AddRow(t.memDepoFatura, std::string(100, 'X') + "2", "Abdi", 1, 1);  // the same 100

  const std::vector<WarehouseInvoice> invoices = WarehouseInvoices(t.memDepoFatura);
  EXPECT_EQ(Names(invoices),
            (std::vector<std::string>{"\xC7" "anak Deposu", "Izgara Deposu", "\xDDzmir Deposu",
                                      std::string(100, 'X'), "Zeytin Deposu", ""}));
  // Both cut names fall into one invoice with one row, and its pack count of 2 is the sum of the
  // two AddRow calls.
  ASSERT_EQ(invoices[3].rows.size(), 1u);
  EXPECT_EQ(t.memDepoFatura.Integer(invoices[3].rows[0], warehouse_field::kAdet), 2);
  std::vector<std::string> firms;
  // Index 4 is Zeytin Deposu, whose firms were added with Şifa first yet come back sorted.
  for (const int row : invoices[4].rows) {
    firms.push_back(t.memDepoFatura.Text(row, warehouse_field::kFirmaAdi));
  }
  EXPECT_EQ(firms, (std::vector<std::string>{"Abdi", "\xC7" "ekmece", "\xDEifa"}));
  EXPECT_EQ(WarehouseDisplayName(""), "(depo ad\xFD yok)");
  EXPECT_EQ(WarehouseDisplayName("Merkez"), "Merkez");
}

TEST(WarehouseInvoices, FileNamesAreSafeAndDistinct) {
  const std::vector<WarehouseInvoice> invoices = {
      {"A/B: \"C\"", {}}, {"A_B_ _C_", {}}, {"A|B* \"C\"", {}}, {"Tab\tDepo?", {}},
      {"A_B_ _C_ (2)", {}}, {"", {}}};
  // Path characters and the tab become underscores, and a repeat gets (2) or (3). The given A_B_
  // _C_ (2) is already taken by then, so it gets a further (2).
  EXPECT_EQ(WarehouseFileNames(invoices),
            (std::vector<std::string>{"A_B_ _C_", "A_B_ _C_ (2)", "A_B_ _C_ (3)",
                                      "Tab_Depo_", "A_B_ _C_ (2) (2)",
                                      "(depo ad\xFD yok)"}));
}

// Windows takes names that differ only in case for one file: the second would replace the
// first warehouse's invoice. Turkish letters compare as Windows upper-cases them: i and the
// dotless \xFD are both I, the dotted \xDD is a letter of its own.
TEST(WarehouseInvoices, FileNamesThatDifferOnlyInCaseAreNumbered) {
  const std::vector<WarehouseInvoice> invoices = {
      {"Marmara Deposu", {}},       {"MARMARA DEPOSU", {}},     {"\xC7ukurova \xDE\xFEk", {}},
      {"\xE7ukurova \xFE\xDEK", {}}, {"Ilgaz", {}},              {"\xFDlgaz", {}},
      {"ilgaz", {}},                {"\xDDzmir", {}},            {"Izmir", {}}};
  // The number counts the earlier names that fold to the same upper case, so ilgaz is the third
  // I-name and gets (3).
  EXPECT_EQ(WarehouseFileNames(invoices),
            (std::vector<std::string>{"Marmara Deposu", "MARMARA DEPOSU (2)",
                                      "\xC7ukurova \xDE\xFEk", "\xE7ukurova \xFE\xDEK (2)",
                                      "Ilgaz", "\xFDlgaz (2)", "ilgaz (3)", "\xDDzmir", "Izmir"}));
}

TEST(WarehouseInvoices, TheSummaryNamesTheTypedWarehouseOrTheOnlyOne) {
  const std::vector<WarehouseInvoice> one = {{"Marmara", {}}};
  const std::vector<WarehouseInvoice> two = {{"Marmara", {}}, {"Akdeniz", {}}};
  // A typed name always wins. Without one, a name is taken only when exactly one warehouse exists.
  EXPECT_EQ(SummaryWarehouseName("Merkez", two), "Merkez");
  EXPECT_EQ(SummaryWarehouseName("Merkez", one), "Merkez");
  EXPECT_EQ(SummaryWarehouseName("", one), "Marmara");
  EXPECT_EQ(SummaryWarehouseName("", two), "");
  EXPECT_EQ(SummaryWarehouseName("", {}), "");
}

// A warehouse's invoice table: its firms with their own amounts, the pharmacy's fields of the
// invoice table, the warehouse's name in the title field.
TEST(WarehouseInvoices, FillTheInvoiceTableOfOneWarehouse) {
  LossTables t;
  // Fills the pharmacy fields (registry number, pharmacy name, GLN) that the output row must copy.
  // Its warehouse name, Marmara, is not kept by the output.
  AccumulateInvoice(t.memRapor, "Abdi", 10.8, 10, 0.8, "SGK-1", "Marmara", "Eczane", "868");
  AddRow(t.memDepoFatura, "", "Abdi", 1, 10.8);
  const std::vector<WarehouseInvoice> invoices = WarehouseInvoices(t.memDepoFatura);
  MemTable out("memRapor", t.memRapor.Fields());
  out.Open();
  FillWarehouseInvoiceTable(t.memRapor, t.memDepoFatura, invoices.at(0), out);
  ASSERT_EQ(out.RecordCount(), 1);
  EXPECT_EQ(out.Text(0, invoice_field::kDepoAdi), "(depo ad\xFD yok)");
  EXPECT_EQ(out.Text(0, invoice_field::kSGKSicilNo), "SGK-1");
  EXPECT_EQ(out.Text(0, invoice_field::kEczaneAdi), "Eczane");
  EXPECT_EQ(out.Text(0, invoice_field::kGLNNO), "868");
  EXPECT_EQ(out.Integer(0, invoice_field::kAdet), 1);
  // The count and the amount come from the warehouse table's row: 1 pack of 10.8.
  EXPECT_EQ(out.Float(0, invoice_field::kTutar), 10.8);
  EXPECT_EQ(out.CurrentRow(), 0);
}

TEST(WarehouseInvoices, DetailRowsOfAWarehouseFollowTheStoredName) {
  LossTables t;
  t.memStokZarar.Open();
  int counter = 1;
  const std::string longName = std::string(100, 'L') + "uzun";
  AppendDetailRow(t.memStokZarar, "Kamu", "F", "8690000000011", "I", "S1", "", longName, 1,
                  counter);
  AppendDetailRow(t.memStokZarar, "Kamu", "F", "8690000000011", "I", "S2", "", "", 1, counter);
  AppendDetailRow(t.memStokZarar, "Kamu", "F", "8690000000011", "I", "S3", "", longName, 1,
                  counter);
  // The stored names are the field's 100 letters. Rows 0 and 2 were appended with the 104-letter
  // name and row 1 with none.
  const std::vector<WarehouseInvoice> stored = {{std::string(100, 'L'), {}}, {"", {}}};
  EXPECT_EQ(WarehouseDetailRows(t.memStokZarar, stored),
            (std::vector<std::vector<int>>{{0, 2}, {1}}));
  // Asking with the full long name finds the same rows, so names are compared as the field keeps
  // them.
  const std::vector<WarehouseInvoice> given = {{longName, {}}};
  EXPECT_EQ(WarehouseDetailRows(t.memStokZarar, given), (std::vector<std::vector<int>>{{0, 2}}));
}

}  // namespace
}  // namespace tolvar
