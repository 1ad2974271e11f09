// tolvar-batch: the calculation without a window. Exit status 0 when the run completed, 2 when
// it was refused (data version, no list, registry number not confirmed), 1 on an error, and
// 128 + the signal's number when Ctrl-C (130) or SIGTERM (143) stopped it.
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "app/stop_signals.h"
#include "app/tables_json.h"
#include "app/totals_text.h"
#include "core/calculation.h"
#include "core/cp1254.h"
#include "core/error.h"
#include "pharmacydb/pharmacy_database.h"
#include "store/embedded_reference_data.h"
#include "store/embedded_store.h"

namespace tolvar {
namespace {

constexpr int kCompleted = 0;
constexpr int kFailed = 1;
constexpr int kRefused = 2;

// Reports nothing; stops the pass once Ctrl-C or SIGTERM has come.
class SilentProgress : public PassProgress {
 public:
  void SetMaximum(int) override {}
  void SetPosition(int) override {}
  void ProcessEvents() override {
    if (StopSignals::Received() != 0) throw StoppedError();
  }
};

class BatchView : public CalculationView {
 public:
  explicit BatchView(const BatchOptions& options) : options_(options) {}
  std::string PriceCutListText() const override { return options_.priceCutList; }
  std::string KkiListText() const override { return options_.kkiList; }
  std::string RegistryNumber() const override { return options_.registryNumber; }
  std::string WarehouseName() const override { return options_.warehouseName; }
  PassProgress& PriceCutProgress() override { return progress_; }
  PassProgress& KkiProgress() override { return progress_; }
  bool StopRequested() const override { return StopSignals::Received() != 0; }

 private:
  const BatchOptions& options_;
  SilentProgress progress_;
};

// Notices go to stderr, so that stdout carries only the result.
class BatchMessages : public CalculationMessages {
 public:
  explicit BatchMessages(bool yes) : yes_(yes) {}
  void Warning(std::string_view text) override { std::cerr << Cp1254ToUtf8(text) << '\n'; }
  bool AskYesNo(std::string_view text) override {
    std::cerr << Cp1254ToUtf8(text) << (yes_ ? " Evet (--yes)\n" : " Hay\xC4\xB1r\n");
    return yes_;
  }

 private:
  bool yes_;
};

int Main(const std::vector<std::string>& arguments) {
  BatchOptions options;
  try {
    options = ParseBatchOptions(arguments);
  } catch (const Error& e) {
    std::cerr << Cp1254ToUtf8(e.what()) << '\n' << BatchUsage();
    return kFailed;
  }
  if (options.help) {
    std::cout << BatchUsage();
    return kCompleted;
  }

  const Settings settings = Settings::FromEnvironment();
  LossTables tables;
  PharmacyInfo pharmacy;
  PharmacyDatabase pharmacySource(settings);
  BatchView view(options);
  BatchMessages messages(options.yes);

  int status = kFailed;
  std::string error;
  bool reachedPasses = false;
  try {
    EmbeddedReferenceData referenceData(EmbeddedStore());
    Calculation calculation(tables, pharmacy, WorkingFiles(settings.workDir), pharmacySource,
                            referenceData, messages, view);
    try {
      const CalculationOutcome outcome = calculation.Run();
      status = outcome == CalculationOutcome::kCompleted ? kCompleted : kRefused;
      if (outcome == CalculationOutcome::kRegistryNotConfirmed) {
        std::cerr << "SGK sicil numarası onaylanmadı; hesaplama yapılmadı (onay için --yes).\n";
      }
    } catch (...) {
      reachedPasses = calculation.reachedPasses();
      throw;
    }
    reachedPasses = calculation.reachedPasses();
  } catch (const std::bad_alloc&) {
    error = Utf8ToCp1254("Yeterli bellek yok; hesaplama yarıda kaldı.");
    status = kFailed;
  } catch (const std::exception& e) {
    error = e.what();
    status = kFailed;
  }

  if (reachedPasses) {
    if (options.json) {
      std::cout << CalculationToJson(pharmacy, tables) << '\n';
    } else {
      std::cout << TotalsText(tables);
    }
  }
  if (!error.empty()) std::cerr << "Hata: " << Cp1254ToUtf8(error) << '\n';
  // A run stopped by a signal ends as the shells expect of one: 128 + the signal's number.
  if (const int signal = StopSignals::Received(); signal != 0 && status == kFailed) {
    return 128 + signal;
  }
  return status;
}

}  // namespace
}  // namespace tolvar

int main(int argc, char** argv) {
  tolvar::StopSignals::Install();
  return tolvar::Main(std::vector<std::string>(argv + 1, argv + argc));
}
