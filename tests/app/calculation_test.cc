#include <gtest/gtest.h>

#include <fstream>

#include "core/error.h"
#include "core/pack_price.h"
#include "store/embedded_reference_data.h"
#include "store/embedded_store.h"
#include "tests/app/calculation_fixture.h"

namespace tolvar::testing {
namespace {

const std::string kDefaultFolder = "Rapor";

class CalculationRun : public CalculationTest {
 protected:
  // A run over both lists that leaves results in every table.
  void RunBothLists() {
    const Codes& c = ShippedCodes();
    view_.priceCutList = List("fiyat.csv", ListWithHeader({ListLine("Abdi", c.priceCutOnly, "s1"),
                                                          ListLine("Abdi", c.bothCauses, "s2")}));
    view_.kkiList = List("kki.csv", ListWithHeader({ListLine("Abdi", c.bothCauses, "s2"),
                                                    ListLine("Bayer", c.kkiOnly, "k1")}));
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
  ASSERT_EQ(tables_.memStokZarar.RecordCount(), 3);  // the both-causes pack once
  EXPECT_EQ(tables_.memStokZarar.Text(1, detail_field::kZararTipi), "Fiyat/Kamu");
  EXPECT_EQ(tables_.memStokZarar.Float(1, detail_field::kFiyat), 7.2074);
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
  EXPECT_EQ(view_.kkiProgress.maximum, 2);
  EXPECT_EQ(view_.kkiProgress.last, 2);
}

TEST_F(CalculationRun, ASecondRunStartsAfresh) {
  RunBothLists();
  const int rows = tables_.memStokZarar.RecordCount();
  const double total = tables_.memRapor.Float(0, invoice_field::kTutar);
  RunBothLists();
  EXPECT_EQ(tables_.memStokZarar.RecordCount(), rows);
  EXPECT_EQ(tables_.memStokZarar.Integer(0, detail_field::kSiraNo), 1);
  EXPECT_EQ(tables_.memRapor.Float(0, invoice_field::kTutar), total);
}

TEST_F(CalculationRun, OtherDataVersionsAreRefusedBeforeAnythingChanges) {
  RunBothLists();
  for (const char* version : {"2012.0.0.1", "2012", ""}) {
    SetVersion(version);
    messages_.shown.clear();
    EXPECT_EQ(Run(), CalculationOutcome::kWrongVersion) << version;
    EXPECT_EQ(messages_.shown, std::vector<std::string>{std::string(kVersionMessage)});
    EXPECT_EQ(tables_.memStokZarar.RecordCount(), 3);
    EXPECT_EQ(tables_.memFiyatListesi.RecordCount(), 0);
  }
  database_.Execute({"delete from VINFO"});
  EXPECT_EQ(Run(), CalculationOutcome::kWrongVersion);
  EXPECT_EQ(pharmacy_.dataVersion, "");
}

TEST_F(CalculationRun, WithoutAListNothingHappens) {
  EXPECT_EQ(Run(), CalculationOutcome::kNoList);
  EXPECT_EQ(messages_.shown, std::vector<std::string>{std::string(kNoListMessage)});
  EXPECT_FALSE(tables_.memStokZarar.Active());
  view_.priceCutList = "\"\"";  // a box holding only quotes names no list either
  EXPECT_EQ(Run(), CalculationOutcome::kNoList);
}

TEST_F(CalculationRun, QuotesAroundAListPathAreDropped) {
  const Codes& c = ShippedCodes();
  view_.priceCutList = "\"" + List("fiyat.csv", ListWithHeader({ListLine("A", c.priceCutOnly, "1")})) + "\"";
  ASSERT_EQ(Run(), CalculationOutcome::kCompleted);
  EXPECT_EQ(tables_.memStokZarar.RecordCount(), 1);
}

TEST_F(CalculationRun, AnEmptyRegistryNumberConfirmedGivesEmptyInvoiceRegistries) {
  view_.registry = "";
  messages_.answerYes = true;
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
  view_.kkiList = List("kki.csv", ListWithHeader({ListLine("Abdi", c.bothCauses, "s2"),
                                                  ListLine("Abdi", c.kkiOnly, "k1"),
                                                  ListLine("Abdi", c.kkiWithoutPrice, "k2"),
                                                  ListLine("Abdi", c.priceCutOnly, "k3")}));
  ASSERT_EQ(Run(), CalculationOutcome::kCompleted);
  EXPECT_FALSE(tables_.memFiyatDusen.Active());
  EXPECT_EQ(tables_.memFiyatKKI.RecordCount(), 1);
  EXPECT_EQ(tables_.memKKIArtan.Integer(0, firm_field::kAdet), 1);
  ASSERT_EQ(tables_.memStokZarar.RecordCount(), 3);
  EXPECT_EQ(tables_.memStokZarar.Text(0, detail_field::kZararTipi), "Fiyat/Kamu");
  EXPECT_EQ(tables_.memStokZarar.Float(2, detail_field::kFiyat), 0.0);  // no price row
  EXPECT_EQ(tables_.memRapor.Integer(0, invoice_field::kAdet), 2);
}

TEST_F(CalculationRun, OnlyThePriceCutListLeavesTheKkiTableClosed) {
  const Codes& c = ShippedCodes();
  view_.priceCutList = List("fiyat.csv", ListWithHeader({ListLine("Abdi", c.kkiOnly, "1"),
                                                        ListLine("Abdi", c.inNoList, "2"),
                                                        ListLine("Abdi", c.priceCutOnly, "3")}));
  ASSERT_EQ(Run(), CalculationOutcome::kCompleted);
  EXPECT_FALSE(tables_.memKKIArtan.Active());
  ASSERT_EQ(tables_.memStokZarar.RecordCount(), 1);
  EXPECT_EQ(tables_.memStokZarar.Text(0, detail_field::kZararTipi), "Fiyat \xDDndirimi");
}

TEST_F(CalculationRun, AMissingListEndsTheRunWithItsErrorAfterTheClosingSteps) {
  const Codes& c = ShippedCodes();
  const auto files = WorkingFolderFiles();
  view_.priceCutList = List("fiyat.csv", ListWithHeader({ListLine("Abdi", c.priceCutOnly, "1")}));
  view_.kkiList = (lists_.path() / "yok.csv").string();
  try {
    Run();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kFileNotFound);
    EXPECT_NE(std::string(e.what()).find("yok.csv"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(messages_.shown.empty());  // never "Aktarım Tamamlandı" for a failed run
  EXPECT_EQ(tables_.memStokZarar.RecordCount(), 1);  // rows recorded before stay
  EXPECT_EQ(tables_.memFiyatListesi.RecordCount(), 0);
  EXPECT_EQ(WorkingFolderFiles(), files);
  EXPECT_FALSE(tables_.memStokZarar.ControlsDisabled());
  EXPECT_FALSE(tables_.memRapor.ControlsDisabled());
  EXPECT_FALSE(tables_.memFiyatKKI.ControlsDisabled());
}

TEST_F(CalculationRun, TheBoxesAreReadForEveryRowWritten) {
  const Codes& c = ShippedCodes();
  view_.priceCutList = List("fiyat.csv", ListWithHeader({ListLine("Abdi", c.priceCutOnly, "1"),
                                                        ListLine("Bayer", c.priceCutOnly, "2")}));
  view_.priceCutProgress.onPump = [&] {
    if (view_.priceCutProgress.last == 1) {  // after the first data line
      view_.registry = "3400002";
      view_.warehouse = "Yeni Depo";
    }
  };
  ASSERT_EQ(Run(), CalculationOutcome::kCompleted);
  EXPECT_EQ(tables_.memRapor.Text(0, invoice_field::kSGKSicilNo), "3400001");
  EXPECT_EQ(tables_.memRapor.Text(1, invoice_field::kSGKSicilNo), "3400002");
  EXPECT_EQ(tables_.memStokZarar.Text(0, detail_field::kDepoAdi), "Se\xE7ilen Depo");
  EXPECT_EQ(tables_.memStokZarar.Text(1, detail_field::kDepoAdi), "Yeni Depo");
}

TEST_F(CalculationRun, AMissingRaporFolderStopsAtTheImport) {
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
  EXPECT_TRUE(WorkingFolderFiles().empty());  // no reference list was written
  EXPECT_TRUE(messages_.shown.empty());
}

// The store's price workbook as a damaged file.
class DamagedWorkbook : public EmbeddedReferenceData {
 public:
  DamagedWorkbook() : EmbeddedReferenceData(EmbeddedStore()) {}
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
  EXPECT_EQ(tables_.memStokZarar.RecordCount(), 3);  // the previous results are still shown
}

// A working file that cannot be written (here a folder stands in its place) ends the run
// before its passes with an error naming it; the working files the run wrote are gone again,
// and every file it did not write is as it was.
TEST_F(CalculationRun, AFailureBeforeThePassesTakesAwayOnlyWhatTheRunWrote) {
  RunBothLists();
  messages_.shown.clear();
  std::filesystem::create_directory(work_.path() / "srvKKI.csv");
  std::ofstream(work_.path() / "srvKKI.csv" / "eczane.txt") << "kalmal\xFD";
  std::ofstream(work_.path() / "srvKKIFiyat.csv") << "eski";
  const auto before = WorkingFolderFiles();
  try {
    Run();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kIsFolder) << e.what();
    EXPECT_NE(e.message().find("srvKKI.csv\" dosyas\xFD"), std::string::npos) << e.what();
  }
  EXPECT_EQ(WorkingFolderFiles(), before);
  EXPECT_EQ(FileBytes(work_.path() / "srvKKIFiyat.csv"), "eski");
  EXPECT_EQ(FileBytes(work_.path() / "srvKKI.csv" / "eczane.txt"), "kalmal\xFD");
  EXPECT_TRUE(messages_.shown.empty());
}

// A folder, a device or a binary file chosen as a list is refused before anything changes:
// the previous results stay, nothing is written, no question is asked.
TEST_F(CalculationRun, AFileThatCannotBeAListIsRefusedBeforeAnythingChanges) {
  RunBothLists();
  messages_.shown.clear();
  const auto before = WorkingFolderFiles();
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
    view_.registry.clear();
    try {
      Run();
      FAIL() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), c.kind);
      EXPECT_NE(e.message().find("\"" + c.path + "\""), std::string::npos) << e.message();
    }
    EXPECT_EQ(tables_.memStokZarar.RecordCount(), 3);
    EXPECT_EQ(tables_.memFiyatListesi.RecordCount(), 0);
    EXPECT_EQ(WorkingFolderFiles(), before);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_TRUE(messages_.asked.empty());
  }
}

TEST_F(CalculationRun, AnUnreadablePriceWorkbookLeavesNoWorkbookBehind) {
  DamagedWorkbook damaged;
  view_.priceCutList = List("fiyat.csv", ListWithHeader({}));
  const auto before = WorkingFolderFiles();
  EXPECT_THROW(MakeCalculation(damaged).Run(), Error);
  EXPECT_EQ(WorkingFolderFiles(), before);
}

TEST_F(CalculationRun, TheSampleListsAgreeWithThemselves) {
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
      if (t->Locate({firm_field::kFirmaAdi}, {firm})) {
        count += t->Integer(t->CurrentRow(), firm_field::kAdet);
        total += t->Float(t->CurrentRow(), firm_field::kTutar);
      }
    }
    EXPECT_EQ(tables_.memRapor.Integer(r, invoice_field::kAdet), count) << firm;
    EXPECT_NEAR(tables_.memRapor.Float(r, invoice_field::kTutar), total, 1e-9) << firm;
  }
  std::set<std::string> packs;
  int priced = 0;
  for (int r = 0; r < tables_.memStokZarar.RecordCount(); ++r) {
    EXPECT_EQ(tables_.memStokZarar.Integer(r, detail_field::kSiraNo), r + 1);
    packs.insert(tables_.memStokZarar.Text(r, detail_field::kFirmaAdi) + "|" +
                 tables_.memStokZarar.Text(r, detail_field::kBarkod) + "|" +
                 tables_.memStokZarar.Text(r, detail_field::kSeriNo));
    priced += tables_.memStokZarar.Text(r, detail_field::kBarkod) != "08694275575213";
  }
  EXPECT_EQ(packs.size(), static_cast<std::size_t>(tables_.memStokZarar.RecordCount()));
  int invoiced = 0;
  for (int r = 0; r < tables_.memRapor.RecordCount(); ++r) {
    invoiced += tables_.memRapor.Integer(r, invoice_field::kAdet);
  }
  EXPECT_EQ(invoiced, priced);  // totals and detail list agree
}

}  // namespace
}  // namespace tolvar::testing
