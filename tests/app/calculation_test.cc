/*
 * Runs a Calculation end to end through the CalculationTest fixture. Lists are written to a
 * temporary folder, TestView supplies the paths, registry and warehouse, and RecordingMessages
 * captures warnings and questions. RunBothLists makes a baseline run that leaves rows in every
 * table. Later tests use it to show which refusals keep earlier results and which failures clear
 * them. Reference data is wrapped to detect the first working-file write, or overridden to supply
 * an unreadable price workbook. Each test checks the outcome, the messages, table counts and
 * fields, progress positions, and the working folder's files before and after.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>

#include "core/cp1254.h"
#include "core/error.h"
#include "core/pack_price.h"
#include "core/stock_loss_list.h"
#include "store/embedded_reference_data.h"
#include "store/embedded_store.h"
#include "tests/app/calculation_fixture.h"

namespace tolvar::test {
namespace {

const std::string kDefaultFolder = "Rapor";

// Reference data that tells when the run first writes a working file.
class ObservedReferenceData : public ReferenceData {
 public:
  // Wraps another ReferenceData and calls onWrite before delegating each write, so the callback
  // fires even when the wrapped write then fails.
  ObservedReferenceData(ReferenceData& data, std::function<void()> onWrite)
      : data_(data), onWrite_(std::move(onWrite)) {}
  void ImportPrices(MemTable& priceTable, const std::filesystem::path& workbook) override {
    onWrite_();
    data_.ImportPrices(priceTable, workbook);
  }
  void WriteReferenceList(ReferenceListKind kind, const std::filesystem::path& file) override {
    onWrite_();
    data_.WriteReferenceList(kind, file);
  }

 private:
  ReferenceData& data_;
  std::function<void()> onWrite_;
};

class CalculationRun : public CalculationTest {
 protected:
  // A run over both lists that leaves results in every table.
  void RunBothLists() {
    // The price list holds one priceCutOnly pack and one bothCauses pack. The kki list repeats
    // that bothCauses pack (same firm and serial, s2) and adds a kkiOnly pack for a second firm.
    // The run therefore gives three detail rows and two invoice rows.
    const Codes& c = ShippedCodes();
    view_.priceCutList = List("fiyat.csv", ListWithHeader({ListLine("Abdi", c.priceCutOnly, "s1"),
                                                          ListLine("Abdi", c.bothCauses, "s2")}));
    view_.kkiList = List("kki.csv", ListWithHeader({ListLine("Abdi", c.bothCauses, "s2"),
                                                    ListLine("Bayer", c.kkiOnly, "k1")}));
    // An ASSERT inside a helper returns only from the helper, so a test that calls it keeps
    // running after a failed run.
    ASSERT_EQ(Run(), CalculationOutcome::kCompleted);
  }
};

TEST_F(CalculationRun, CountsBothListsAndCleansUpAfterItself) {
  const auto before = WorkingFolderFiles();
  RunBothLists();
  EXPECT_EQ(pharmacy_.pharmacyName, "\xDE" "ifa Eczanesi");
  EXPECT_EQ(messages_.shown, std::vector<std::string>{std::string(kCompletedMessage)});
  EXPECT_TRUE(messages_.asked.empty());

  EXPECT_EQ(tables_.memFiyatDusen.RecordCount(), 1);
  EXPECT_EQ(tables_.memFiyatKKI.RecordCount(), 1);
  EXPECT_EQ(tables_.memKKIArtan.RecordCount(), 1);
  // Three rows for four lines: the pack Abdi/bothCauses/s2 appears in both lists but is recorded
  // once.
  ASSERT_EQ(tables_.memStokZarar.RecordCount(), 3);  // the both-causes pack once
  EXPECT_EQ(tables_.memStokZarar.Text(1, detail_field::kZararTipi), "Fiyat/Kamu");
  EXPECT_EQ(tables_.memStokZarar.Float(1, detail_field::kFiyat), 7.2074);
  // Row 2 is Bayer's kkiOnly pack. In these rows the detail warehouse comes from the view's box,
  // while the invoice row checked below carries the list's "Liste Deposu".
  EXPECT_EQ(tables_.memStokZarar.Text(2, detail_field::kDepoAdi), "Se\xE7ilen Depo");
  ASSERT_EQ(tables_.memRapor.RecordCount(), 2);
  EXPECT_EQ(tables_.memRapor.Text(0, invoice_field::kEczaneAdi), "\xDE" "ifa Eczanesi");
  EXPECT_EQ(tables_.memRapor.Text(0, invoice_field::kGLNNO), "8680001234567");
  EXPECT_EQ(tables_.memRapor.Text(0, invoice_field::kSGKSicilNo), "3400001");
  EXPECT_EQ(tables_.memRapor.Text(0, invoice_field::kDepoAdi), "Liste Deposu");

  // The closing steps: views refresh, the price table is empty, the working files are gone.
  for (const MemTable* t : {&tables_.memRapor, &tables_.memFiyatKKI, &tables_.memStokZarar,
                            &tables_.memFiyatDusen, &tables_.memKKIArtan}) {
    EXPECT_FALSE(t->ControlsDisabled()) << t->Name();
  }
  EXPECT_EQ(tables_.memFiyatListesi.RecordCount(), 0);
  EXPECT_EQ(WorkingFolderFiles(), before);
  // The kki list has two data lines, so the maximum and the last position are both 2.
  EXPECT_EQ(view_.kkiProgress.maximum, 2);
  EXPECT_EQ(view_.kkiProgress.last, 2);
}

TEST_F(CalculationRun, ASecondRunStartsAfresh) {
  RunBothLists();
  const int rows = tables_.memStokZarar.RecordCount();
  const double total = tables_.memRapor.Float(0, invoice_field::kTutar);
  // If the tables were appended to, the row count, the first SiraNo and the total would all
  // differ.
  RunBothLists();
  EXPECT_EQ(tables_.memStokZarar.RecordCount(), rows);
  EXPECT_EQ(tables_.memStokZarar.Integer(0, detail_field::kSiraNo), 1);
  EXPECT_EQ(tables_.memRapor.Float(0, invoice_field::kTutar), total);
}

TEST_F(CalculationRun, OtherDataVersionsAreRefusedBeforeAnythingChanges) {
  RunBothLists();
  // Each version differs from the fixture's "2012.0.0.0": one by its last digit, one as a bare
  // prefix, one empty. All three are refused.
  for (const char* version : {"2012.0.0.1", "2012", ""}) {
    SetVersion(version);
    messages_.shown.clear();
    EXPECT_EQ(Run(), CalculationOutcome::kWrongVersion) << version;
    EXPECT_EQ(messages_.shown, std::vector<std::string>{std::string(kVersionMessage)});
    // A version refusal keeps the previous run's three rows, unlike the failures below, which
    // empty the tables.
    EXPECT_EQ(tables_.memStokZarar.RecordCount(), 3);
    EXPECT_EQ(tables_.memFiyatListesi.RecordCount(), 0);
  }
  // With no VINFO row at all, the run is still refused and the pharmacy's data version is left
  // empty.
  database_.Execute({"delete from VINFO"});
  EXPECT_EQ(Run(), CalculationOutcome::kWrongVersion);
  EXPECT_EQ(pharmacy_.dataVersion, "");
}

TEST_F(CalculationRun, WithoutAListNothingHappens) {
  EXPECT_EQ(Run(), CalculationOutcome::kNoList);
  EXPECT_EQ(messages_.shown, std::vector<std::string>{std::string(kNoListMessage)});
  // With no list, the detail table is never even opened.
  EXPECT_FALSE(tables_.memStokZarar.Active());
  // Once the quotes are stripped this names nothing, so it is treated like an empty box.
  view_.priceCutList = "\"\"";  // a box holding only quotes names no list either
  EXPECT_EQ(Run(), CalculationOutcome::kNoList);
}

TEST_F(CalculationRun, QuotesAroundAListPathAreDropped) {
  const Codes& c = ShippedCodes();
  // The quotes around the path are stripped before the file is opened; the list's single priced
  // line becomes a single row.
  view_.priceCutList = "\"" + List("fiyat.csv", ListWithHeader({ListLine("A", c.priceCutOnly, "1")})) + "\"";
  ASSERT_EQ(Run(), CalculationOutcome::kCompleted);
  EXPECT_EQ(tables_.memStokZarar.RecordCount(), 1);
}

TEST_F(CalculationRun, AnEmptyRegistryNumberConfirmedGivesEmptyInvoiceRegistries) {
  view_.registry = "";
  messages_.answerYes = true;
  // RunBothLists asks the question only because the registry box is empty; Yes lets the run
  // finish.
  RunBothLists();
  EXPECT_EQ(messages_.asked, std::vector<std::string>{std::string(kNoRegistryQuestion)});
  EXPECT_EQ(tables_.memRapor.Text(0, invoice_field::kSGKSicilNo), "");
}

TEST_F(CalculationRun, AnEmptyRegistryNumberNotConfirmedChangesNothing) {
  RunBothLists();
  const auto files = WorkingFolderFiles();
  view_.registry = "";
  messages_.answerYes = false;
  messages_.shown.clear();
  // No ends the run before anything is cleared. This test checks that previous rows, the empty
  // price table and the folder all stay as they were.
  EXPECT_EQ(Run(), CalculationOutcome::kRegistryNotConfirmed);
  EXPECT_EQ(messages_.asked.size(), 1u);
  EXPECT_TRUE(messages_.shown.empty());
  // The previous results, the price table and the working folder are as they were.
  EXPECT_EQ(tables_.memStokZarar.RecordCount(), 3);
  EXPECT_EQ(tables_.memRapor.RecordCount(), 2);
  EXPECT_EQ(tables_.memFiyatListesi.RecordCount(), 0);
  EXPECT_EQ(WorkingFolderFiles(), files);
}

TEST_F(CalculationRun, OnlyTheKkiListCountsBothCausesFromIt) {
  const Codes& c = ShippedCodes();
  // Four kki lines, one per code kind. priceCutOnly is not counted by this pass, which leaves
  // three detail rows.
  view_.kkiList = List("kki.csv", ListWithHeader({ListLine("Abdi", c.bothCauses, "s2"),
                                                  ListLine("Abdi", c.kkiOnly, "k1"),
                                                  ListLine("Abdi", c.kkiWithoutPrice, "k2"),
                                                  ListLine("Abdi", c.priceCutOnly, "k3")}));
  ASSERT_EQ(Run(), CalculationOutcome::kCompleted);
  // No price-cut list was given, so its table is never opened.
  EXPECT_FALSE(tables_.memFiyatDusen.Active());
  EXPECT_EQ(tables_.memFiyatKKI.RecordCount(), 1);
  // The kki-only firm row counts the kkiOnly pack. kkiWithoutPrice is in the detail list but not
  // in this count.
  EXPECT_EQ(tables_.memKKIArtan.Integer(0, firm_field::kAdet), 1);
  ASSERT_EQ(tables_.memStokZarar.RecordCount(), 3);
  EXPECT_EQ(tables_.memStokZarar.Text(0, detail_field::kZararTipi), "Fiyat/Kamu");
  EXPECT_EQ(tables_.memStokZarar.Float(2, detail_field::kFiyat), 0.0);  // no price row
  // Adet counts only priced packs: bothCauses and kkiOnly, not kkiWithoutPrice.
  EXPECT_EQ(tables_.memRapor.Integer(0, invoice_field::kAdet), 2);
}

TEST_F(CalculationRun, OnlyThePriceCutListLeavesTheKkiTableClosed) {
  const Codes& c = ShippedCodes();
  // Of the three codes, the price-cut pass counts only priceCutOnly. kkiOnly and inNoList give no
  // row here.
  view_.priceCutList = List("fiyat.csv", ListWithHeader({ListLine("Abdi", c.kkiOnly, "1"),
                                                        ListLine("Abdi", c.inNoList, "2"),
                                                        ListLine("Abdi", c.priceCutOnly, "3")}));
  ASSERT_EQ(Run(), CalculationOutcome::kCompleted);
  EXPECT_FALSE(tables_.memKKIArtan.Active());
  ASSERT_EQ(tables_.memStokZarar.RecordCount(), 1);
  EXPECT_EQ(tables_.memStokZarar.Text(0, detail_field::kZararTipi), "Fiyat \xDDndirimi");
}

// A run is all or nothing: a missing second list is found before anything is written or
// counted, and the run leaves no result behind, not even the previous run's.
TEST_F(CalculationRun, AMissingListEndsTheRunWithNothingComputed) {
  const Codes& c = ShippedCodes();
  RunBothLists();
  messages_.shown.clear();
  const auto files = WorkingFolderFiles();
  bool imported = false;
  // observed wraps the embedded data, so imported turns true at the first working-file write.
  EmbeddedReferenceData embedded(EmbeddedStore());
  ObservedReferenceData observed(embedded, [&] { imported = true; });
  view_.priceCutList = List("fiyat.csv", ListWithHeader({ListLine("Abdi", c.priceCutOnly, "1")}));
  // A path in the lists folder that was never written.
  view_.kkiList = (lists_.path() / "yok.csv").string();
  try {
    MakeCalculation(observed).Run();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kFileNotFound);
    EXPECT_NE(std::string(e.what()).find("yok.csv"), std::string::npos) << e.what();
    // The cause comes first, and the nothing-computed text follows on its own line.
    EXPECT_NE(e.message().find("\n" + std::string(kNothingComputedMessage)), std::string::npos)
        << e.message();
  }
  EXPECT_FALSE(imported);  // the lists are opened before any working file is written
  EXPECT_TRUE(messages_.shown.empty());  // never "Aktarım Tamamlandı" for a failed run
  // Every result table is empty afterwards, including the rows RunBothLists left.
  for (const MemTable* table : {&tables_.memFiyatDusen, &tables_.memKKIArtan,
                                &tables_.memFiyatKKI, &tables_.memRapor, &tables_.memStokZarar}) {
    EXPECT_EQ(table->RecordCount(), 0) << table->Name();
  }
  // Position 0 on both bars: neither pass moved past its start.
  EXPECT_EQ(view_.priceCutProgress.last, 0);
  EXPECT_EQ(view_.kkiProgress.last, 0);
  EXPECT_EQ(tables_.memFiyatListesi.RecordCount(), 0);
  EXPECT_EQ(WorkingFolderFiles(), files);
  EXPECT_FALSE(tables_.memStokZarar.ControlsDisabled());
  EXPECT_FALSE(tables_.memRapor.ControlsDisabled());
  EXPECT_FALSE(tables_.memFiyatKKI.ControlsDisabled());
}

// The registry number and the warehouse name are read once, as the run starts: an edit of the
// boxes during the run changes none of its rows.
TEST_F(CalculationRun, TheBoxesAreReadOnceWhenTheRunStarts) {
  const Codes& c = ShippedCodes();
  view_.priceCutList = List("fiyat.csv", ListWithHeader({ListLine("Abdi", c.priceCutOnly, "1"),
                                                        ListLine("Bayer", c.priceCutOnly, "2")}));
  // onPump runs at each ProcessEvents. The edit happens once the price-cut pass reports position
  // 1, which is after its first line and before its second.
  view_.priceCutProgress.onPump = [&] {
    if (view_.priceCutProgress.last == 1) {  // after the first data line
      view_.registry = "3400002";
      view_.warehouse = "Yeni Depo";
    }
  };
  ASSERT_EQ(Run(), CalculationOutcome::kCompleted);
  // Both invoice rows carry the original registry, so the second line used the value read before
  // the edit.
  EXPECT_EQ(tables_.memRapor.Text(0, invoice_field::kSGKSicilNo), "3400001");
  EXPECT_EQ(tables_.memRapor.Text(1, invoice_field::kSGKSicilNo), "3400001");
  EXPECT_EQ(tables_.memStokZarar.Text(0, detail_field::kDepoAdi), "Se\xE7ilen Depo");
  EXPECT_EQ(tables_.memStokZarar.Text(1, detail_field::kDepoAdi), "Se\xE7ilen Depo");
}

TEST_F(CalculationRun, AMissingRaporFolderStopsAtTheImport) {
  // Without Rapor the working folder is empty, so the file-set check below expects no entries at
  // all.
  std::filesystem::remove(work_.path() / "Rapor");
  view_.priceCutList = List("fiyat.csv", ListWithHeader({}));
  try {
    Run();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kFileNotFound) << e.what();
    EXPECT_NE(e.message().find("dsf_fiyat_listesi.xls\" dosyas\xFD olu\xFEturulamad\xFD"),
              std::string::npos)
        << e.what();
  }
  // The import fails first, and no reference list is written after it.
  EXPECT_TRUE(WorkingFolderFiles().empty());  // no reference list was written
  EXPECT_TRUE(messages_.shown.empty());
}

// The store's price workbook as a damaged file.
class DamagedWorkbook : public EmbeddedReferenceData {
 public:
  DamagedWorkbook() : EmbeddedReferenceData(EmbeddedStore()) {}
  // Writes bytes that are not a workbook to the target path and reads them, which throws. The file
  // is removed and the same exception rethrown, so the run sees the reader's own error.
  void ImportPrices(MemTable& priceTable, const std::filesystem::path& workbook) override {
    std::ofstream(workbook, std::ios::binary) << "not a workbook";
    try {
      ReadPriceWorkbook(workbook, priceTable);
    } catch (...) {
      std::filesystem::remove(workbook);
      throw;
    }
  }
};

TEST_F(CalculationRun, AnUnreadablePriceWorkbookStopsTheRun) {
  // The baseline rows exist before the failure, to show that the failure clears them.
  RunBothLists();
  messages_.shown.clear();
  DamagedWorkbook damaged;
  try {
    MakeCalculation(damaged).Run();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("Fiyat listesi okunamad\xFD"), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(tables_.memStokZarar.RecordCount(), 0);  // a failed run leaves no result at all
  EXPECT_EQ(tables_.memRapor.RecordCount(), 0);
}

// A working file that cannot be written (here a folder stands in its place) ends the run
// before its passes with an error naming it; the working files the run wrote are gone again,
// and every file it did not write is as it was.
TEST_F(CalculationRun, AFailureBeforeThePassesTakesAwayOnlyWhatTheRunWrote) {
  RunBothLists();
  messages_.shown.clear();
  // A folder, with a file inside, sits at a working file's name so that writing there fails.
  std::filesystem::create_directory(work_.path() / "srvKKI.csv");
  std::ofstream(work_.path() / "srvKKI.csv" / "eczane.txt") << "kalmal\xFD";
  // A file that already exists at another working file's name, holding known bytes.
  std::ofstream(work_.path() / "srvKKIFiyat.csv") << "eski";
  const auto before = WorkingFolderFiles();
  try {
    Run();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kIsFolder) << e.what();
    EXPECT_NE(e.message().find("srvKKI.csv\" dosyas\xFD"), std::string::npos) << e.what();
  }
  // The run's own working files are gone, and the folder, its file and srvKKIFiyat.csv keep their
  // bytes.
  EXPECT_EQ(WorkingFolderFiles(), before);
  EXPECT_EQ(FileBytes(work_.path() / "srvKKIFiyat.csv"), "eski");
  EXPECT_EQ(FileBytes(work_.path() / "srvKKI.csv" / "eczane.txt"), "kalmal\xFD");
  EXPECT_TRUE(messages_.shown.empty());
}

// A folder, a device or a binary file chosen as a list is refused before anything is written and
// before any question; the run leaves no result, not even the previous one.
TEST_F(CalculationRun, AFileThatCannotBeAListIsRefusedAndLeavesNoResult) {
  RunBothLists();
  messages_.shown.clear();
  const auto before = WorkingFolderFiles();
  // Binary bytes, an endless device and a folder. /dev/zero never ends, so a check that reads to
  // the end would never return.
  const struct {
    std::string path;
    ErrorKind kind;
  } cases[] = {
      {List("ikili.csv", std::string("\x00\x01\x02\x03", 4)), ErrorKind::kNotText},
      {"/dev/zero", ErrorKind::kNotText},
      {lists_.path().string(), ErrorKind::kIsFolder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    view_.kkiList = c.path;
    // With the registry empty, the refusal must come before the registry question; asked stays
    // empty.
    view_.registry.clear();
    try {
      Run();
      FAIL() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), c.kind);
      // The error quotes the chosen path exactly as it was entered.
      EXPECT_NE(e.message().find("\"" + c.path + "\""), std::string::npos) << e.message();
      EXPECT_NE(e.message().find(kNothingComputedMessage), std::string::npos) << e.message();
    }
    for (const MemTable* table : {&tables_.memFiyatDusen, &tables_.memKKIArtan,
                                  &tables_.memFiyatKKI, &tables_.memRapor, &tables_.memStokZarar}) {
      EXPECT_EQ(table->RecordCount(), 0) << table->Name();
    }
    EXPECT_EQ(view_.priceCutProgress.last, 0);
    EXPECT_EQ(view_.kkiProgress.last, 0);
    EXPECT_EQ(tables_.memFiyatListesi.RecordCount(), 0);
    // Nothing was written, and the previous run's rows are gone from every table.
    EXPECT_EQ(WorkingFolderFiles(), before);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_TRUE(messages_.asked.empty());
  }
}

TEST_F(CalculationRun, AnUnreadablePriceWorkbookLeavesNoWorkbookBehind) {
  // Without a previous run, the folder starts with Rapor alone. DamagedWorkbook's removal of its
  // file keeps that set unchanged.
  DamagedWorkbook damaged;
  view_.priceCutList = List("fiyat.csv", ListWithHeader({}));
  const auto before = WorkingFolderFiles();
  EXPECT_THROW(MakeCalculation(damaged).Run(), Error);
  EXPECT_EQ(WorkingFolderFiles(), before);
}

TEST_F(CalculationRun, TheSampleListsAgreeWithThemselves) {
  // Runs the repository's sample lists and checks that the results agree with one another, without
  // fixed expected values.
  const std::filesystem::path samples = std::filesystem::path(TOLVAR_SOURCE_DIR) / "data/samples";
  view_.priceCutList = (samples / "fiyat_dusen_stok_zarari.csv").string();
  view_.kkiList = (samples / "kki_artan_stok_zarari.csv").string();
  ASSERT_EQ(Run(), CalculationOutcome::kCompleted);
  // Every firm's invoice row is the sum of its category rows; detail rows have no repeats.
  for (int r = 0; r < tables_.memRapor.RecordCount(); ++r) {
    const std::string firm = tables_.memRapor.Text(r, invoice_field::kFirmaAdi);
    int count = 0;
    double total = 0;
    for (MemTable* t : {&tables_.memFiyatDusen, &tables_.memFiyatKKI, &tables_.memKKIArtan}) {
      // Locate moves the current row to the firm's row in each category table. A firm absent from
      // a table adds nothing.
      if (t->Locate({firm_field::kFirmaAdi}, {firm})) {
        count += t->Integer(t->CurrentRow(), firm_field::kAdet);
        total += t->Float(t->CurrentRow(), firm_field::kTutar);
      }
    }
    EXPECT_EQ(tables_.memRapor.Integer(r, invoice_field::kAdet), count) << firm;
    // NEAR rather than EQ, because the invoice total and this sum may add the same values in a
    // different order.
    EXPECT_NEAR(tables_.memRapor.Float(r, invoice_field::kTutar), total, 1e-9) << firm;
  }
  std::set<std::string> packs;
  int priced = 0;
  for (int r = 0; r < tables_.memStokZarar.RecordCount(); ++r) {
    // SiraNo runs 1, 2, 3… in row order.
    EXPECT_EQ(tables_.memStokZarar.Integer(r, detail_field::kSiraNo), r + 1);
    packs.insert(tables_.memStokZarar.Text(r, detail_field::kFirmaAdi) + "|" +
                 tables_.memStokZarar.Text(r, detail_field::kBarkod) + "|" +
                 tables_.memStokZarar.Text(r, detail_field::kSeriNo));
    // The barcode compared is kkiWithoutPrice with the leading "0" that list lines carry. Every
    // other row is counted as priced.
    priced += tables_.memStokZarar.Text(r, detail_field::kBarkod) != "08694275575213";
  }
  EXPECT_EQ(packs.size(), static_cast<std::size_t>(tables_.memStokZarar.RecordCount()));
  int invoiced = 0;
  for (int r = 0; r < tables_.memRapor.RecordCount(); ++r) {
    invoiced += tables_.memRapor.Integer(r, invoice_field::kAdet);
  }
  // Only priced packs reach the invoices, so the invoices' Adet total equals that count.
  EXPECT_EQ(invoiced, priced);  // totals and detail list agree
}

// Both boxes naming one file (by any path) is asked about before anything changes; only Yes
// goes on.
TEST_F(CalculationRun, TheSameFileInBothBoxesIsAskedAbout) {
  const Codes& c = ShippedCodes();
  RunBothLists();
  const std::string before = tables_.memStokZarar.Text(0, detail_field::kSeriNo);
  const int rows = tables_.memStokZarar.RecordCount();
  const std::string list =
      List("ikisi.csv", ListWithHeader({ListLine("Abdi", c.bothCauses, "t1"),
                                        ListLine("Abdi", c.kkiOnly, "t2")}));
  std::filesystem::create_directory(lists_.path() / "alt");
  // Three spellings of one file: the path itself, a path through alt/.., and the path in quotes.
  const std::string samePlaces[] = {list, (lists_.path() / "alt" / ".." / "ikisi.csv").string(),
                                    "\"" + list + "\""};
  for (const std::string& other : samePlaces) {
    SCOPED_TRACE(other);
    messages_.asked.clear();
    messages_.answerYes = false;
    view_.priceCutList = list;
    view_.kkiList = other;
    const auto files = WorkingFolderFiles();
    // No ends the run before any table or file changes.
    EXPECT_EQ(Run(), CalculationOutcome::kSameFileNotConfirmed);
    EXPECT_EQ(messages_.asked, std::vector<std::string>{std::string(kSameFileQuestion)});
    EXPECT_EQ(tables_.memStokZarar.RecordCount(), rows);  // nothing changed
    EXPECT_EQ(tables_.memStokZarar.Text(0, detail_field::kSeriNo), before);
    EXPECT_EQ(WorkingFolderFiles(), files);
  }
  messages_.answerYes = true;
  // The kki box still holds the quoted path from the last iteration; Yes now lets the run go on.
  EXPECT_EQ(Run(), CalculationOutcome::kCompleted);
  // Two rows: bothCauses t1 is in both passes but counted once, plus kkiOnly t2 from the kki pass.
  EXPECT_EQ(tables_.memStokZarar.RecordCount(), 2);
  // Two different files are not asked about.
  messages_.asked.clear();
  view_.kkiList = List("kki.csv", ListWithHeader({ListLine("Abdi", c.kkiOnly, "t3")}));
  // The kki box now names a second file, so no question is asked.
  EXPECT_EQ(Run(), CalculationOutcome::kCompleted);
  EXPECT_TRUE(messages_.asked.empty());
}

// What a list holds besides packs is told with the completion message, and the results stay:
// lines whose barcode is not 13 digits (a ";" in a name shifts the cut), a list without data
// lines, ill-formed UTF-8 (read as UTF-8 with "?").
TEST_F(CalculationRun, WarnsOfUnreadLinesEmptyListsAndIllFormedUtf8) {
  const Codes& c = ShippedCodes();
  const std::string header(kStockLossHeader);
  const std::string good = ListLine("Abdi", c.priceCutOnly, "g1");
  // A firm named "&amp;" as a careless export writes it: its ";" shifts every field after it.
  const std::string shifted = ListLine("A&amp;B", c.priceCutOnly, "g2");
  const std::string utf8Good = "\"STOK\";\"1\";\"Anadolu \xC4\xB0la\xC3\xA7\";\"0" +
                               c.priceCutOnly + "\";\"\xC5\x9Eurup\";\"u1\";\"2\";\"Depo\";";
  // Identical to utf8Good except that one byte of the firm name is ill-formed UTF-8 and the serial
  // is different.
  const std::string utf8Bad = "\"STOK\";\"1\";\"Anadolu \xC4\xB0la\xFF\";\"0" + c.priceCutOnly +
                              "\";\"\xC5\x9Eurup\";\"u2\";\"2\";\"Depo\";";
  const std::string utf8Header = Cp1254ToUtf8(kStockLossHeader);
  using Lines = std::vector<std::uint64_t>;
  const struct Case {
    const char* name;
    std::string content;
    std::vector<ListWarning> warnings;
    int rows;
  } cases[] = {
      {"clean", header + "\r\n" + good + "\r\n", {}, 1},
      {"shifted", header + "\r\n" + good + "\r\n" + shifted + "\r\n\r\n" + shifted + "\r\n",
       {{ListWarningKind::kUnreadLines, PassKind::kPriceCut, Lines{3, 5}}}, 1},
      {"no bytes", "", {{ListWarningKind::kEmptyList, PassKind::kPriceCut, {}}}, 0},
      {"header only", header + "\r\n", {{ListWarningKind::kEmptyList, PassKind::kPriceCut, {}}}, 0},
      {"empty lines", "\r\n\r\n\n", {{ListWarningKind::kEmptyList, PassKind::kPriceCut, {}}}, 0},
      {"short junk", header + "\r\nx\r\n",
       {{ListWarningKind::kUnreadLines, PassKind::kPriceCut, Lines{2}}}, 0},
      {"ill-formed utf-8", utf8Header + "\r\n" + utf8Good + "\r\n" + utf8Bad + "\r\n",
       {{ListWarningKind::kInvalidUtf8, PassKind::kPriceCut, Lines{3}}}, 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    messages_.shown.clear();
    view_.priceCutList = List("fiyat.csv", test.content);
    view_.kkiList = List("kki.csv", ListWithHeader({ListLine("Bayer", c.kkiOnly, "k1")}));
    ASSERT_EQ(Run(), CalculationOutcome::kCompleted);
    ASSERT_EQ(messages_.shown.size(), 1u);
    const std::string& shown = messages_.shown[0];
    // rfind at position 0 tests that the shown text starts with the completion message.
    EXPECT_EQ(shown.rfind(kCompletedMessage, 0), 0u) << shown;
    // The text equals the completion message exactly only when there are no warnings.
    EXPECT_EQ(shown == kCompletedMessage, test.warnings.empty()) << shown;
    int priceCutRows = 0;
    for (int r = 0; r < tables_.memStokZarar.RecordCount(); ++r) {
      // Rows of the type compared here come from the kki list's single line. Every other row is
      // counted as the price-cut list's.
      priceCutRows += tables_.memStokZarar.Text(r, detail_field::kZararTipi) != "Kamu \xDDndirimi";
    }
    EXPECT_EQ(priceCutRows, test.rows);
    for (const ListWarning& warning : test.warnings) {
      // An empty-list warning has no line numbers. For any other warning, its first line number
      // must appear in the shown text.
      if (warning.kind != ListWarningKind::kEmptyList) {
        EXPECT_NE(shown.find(std::to_string(warning.lines.front())), std::string::npos) << shown;
      }
    }
  }
  // The warnings as the run keeps them, and the text read as UTF-8.
  view_.priceCutList = List("fiyat.csv", utf8Header + "\r\n" + utf8Good + "\r\n" + utf8Bad + "\r\n" +
                                             shifted + "\r\n");
  // An empty kki list is read as empty, not refused, and adds a warning for the kki pass.
  view_.kkiList = List("kki.csv", "");
  EmbeddedReferenceData data(EmbeddedStore());
  Calculation calculation = MakeCalculation(data);
  ASSERT_EQ(calculation.Run(), CalculationOutcome::kCompleted);
  const auto& warnings = calculation.warnings();
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[0].kind, ListWarningKind::kUnreadLines);
  EXPECT_EQ(warnings[0].lines, (Lines{4}));
  EXPECT_EQ(warnings[1].kind, ListWarningKind::kInvalidUtf8);
  EXPECT_EQ(warnings[1].list, PassKind::kPriceCut);
  EXPECT_EQ(warnings[1].lines, (Lines{3}));
  EXPECT_EQ(warnings[2].kind, ListWarningKind::kEmptyList);
  EXPECT_EQ(warnings[2].list, PassKind::kKki);
  EXPECT_EQ(tables_.memStokZarar.Text(0, detail_field::kFirmaAdi), "Anadolu \xDDla\xE7");
  // The UTF-8 names are stored in the same single-byte form as the other names, with the
  // ill-formed byte as "?".
  EXPECT_EQ(tables_.memStokZarar.Text(1, detail_field::kFirmaAdi), "Anadolu \xDDla?");
}

}  // namespace
}  // namespace tolvar::test
