// A pharmacy ready for a calculation: a working folder with its Rapor folder, a pharmacy
// database on the test server, the embedded store, and a window stand-in that records what the
// command shows and answers its question as told.
#ifndef TOLVAR_TESTS_APP_CALCULATION_FIXTURE_H_
#define TOLVAR_TESTS_APP_CALCULATION_FIXTURE_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/calculation.h"
#include "pharmacydb/pharmacy_database.h"
#include "tests/core/temp_dir.h"
#include "tests/pharmacydb/server_database.h"

namespace tolvar::test {

// Codes of the shipped reference lists, by what they are.
struct Codes {
  std::string priceCutOnly;  // with a price row
  std::string bothCauses;    // 8697929010313, priced 6.67355
  std::string kkiOnly;
  std::string kkiWithoutPrice;
  std::string inNoList;
};
const Codes& ShippedCodes();

// A data line of an ITS list for the pack.
std::string ListLine(std::string_view firm, std::string_view code13, std::string_view serial,
                     std::string_view depot = "Liste Deposu");
std::string ListWithHeader(const std::vector<std::string>& lines);

class RecordingMessages : public CalculationMessages {
 public:
  void Warning(std::string_view text) override { shown.emplace_back(text); }
  bool AskYesNo(std::string_view text) override {
    asked.emplace_back(text);
    return answerYes;
  }
  std::vector<std::string> shown;
  std::vector<std::string> asked;
  bool answerYes = false;
};

class CountingProgress : public PassProgress {
 public:
  void SetMaximum(int max) override { maximum = max; }
  void SetPosition(int position) override { last = position; }
  void ProcessEvents() override {
    ++pumps;
    if (onPump) onPump();
  }
  int maximum = -100;
  int last = -100;
  int pumps = 0;
  std::function<void()> onPump;
};

class TestView : public CalculationView {
 public:
  std::string PriceCutListText() const override { return priceCutList; }
  std::string KkiListText() const override { return kkiList; }
  std::string RegistryNumber() const override { return registry; }
  std::string WarehouseName() const override { return warehouse; }
  PassProgress& PriceCutProgress() override { return priceCutProgress; }
  PassProgress& KkiProgress() override { return kkiProgress; }

  std::string priceCutList;
  std::string kkiList;
  std::string registry = "3400001";
  std::string warehouse = "Se\xE7ilen Depo";
  CountingProgress priceCutProgress;
  CountingProgress kkiProgress;
};

class CalculationTest : public ::testing::Test {
 protected:
  CalculationTest();

  // Writes a list into the temporary folder and returns its path.
  std::string List(std::string_view name, const std::string& content) {
    return lists_.Write(name, content).string();
  }
  // Sets the pharmacy's data version in the database.
  void SetVersion(std::string_view version);
  CalculationOutcome Run();
  Calculation MakeCalculation(ReferenceData& referenceData);
  // The files now in the working folder, relative to it.
  std::set<std::string> WorkingFolderFiles() const;

  TempDir work_;
  TempDir lists_;
  test::ServerDatabase database_;
  Settings settings_;
  PharmacyDatabase source_;
  LossTables tables_;
  PharmacyInfo pharmacy_;
  RecordingMessages messages_;
  TestView view_;
};

}  // namespace tolvar::test

#endif  // TOLVAR_TESTS_APP_CALCULATION_FIXTURE_H_
