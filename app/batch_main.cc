// tolvar-batch: the calculation without a window. Exit status 0 when the run completed, 2 when
// it was refused (data version, no list, registry number not confirmed), 1 on an error, and
// 128 + the signal's number when Ctrl-C (130) or SIGTERM (143) stopped it.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "app/batch_output_loader.h"
#include "app/stop_signals.h"
#include "app/tables_json.h"
#include "app/totals_text.h"
#include "core/calculation.h"
#include "core/cp1254.h"
#include "core/error.h"
#include "core/file_open.h"
#include "core/invoice_table_order.h"
#include "pharmacydb/client_library.h"
#include "pharmacydb/pharmacy_database.h"
#include "store/data_set.h"
#include "store/data_set_reference_data.h"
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

// The batch needs the pharmacy database only for the run's first step. Once it is done with it
// (Release()) it disconnects and shuts the client library down on a helper thread, so that the
// server's answer to the detach and the library's fixed wait at shutdown (see
// pharmacydb/client_library.h) pass while the calculation runs. The database is not touched
// again until the detach is done: this object waits for it before the database goes.
//
// The shutdown unloads the engine's modules, closing character converters as it goes; the price
// workbook's reader opens one, and the --out step loads a module. Those must never run beside
// it (the C library's locks can then deadlock), so the release comes only after the workbook
// has been read (ReleasingReferenceData), and the --out step awaits the end of the shutdown.
class ReleasingPharmacySource : public PharmacyInfoSource {
 public:
  explicit ReleasingPharmacySource(PharmacyDatabase& database) : database_(database) {}
  ~ReleasingPharmacySource() override { pharmacydb::WaitForDetach(); }
  ReleasingPharmacySource(const ReleasingPharmacySource&) = delete;
  ReleasingPharmacySource& operator=(const ReleasingPharmacySource&) = delete;

  void ReadPharmacyInfo(PharmacyInfo& info) override {
    try {
      database_.ReadPharmacyInfo(info);
    } catch (...) {
      Release();  // the run ends here: no workbook is read
      throw;
    }
  }

  // Starts the shutdown, once; nothing that loads a module or opens a character converter may
  // run from now until pharmacydb::WaitForClientLibraryShutdown() returns.
  void Release() {
    if (released_) return;
    released_ = true;
    pharmacydb::StartClientLibraryShutdown([&database = database_] { database.Disconnect(); });
  }

  PharmacyDatabase& database_;
  bool released_ = false;
};

// The run's reference data: every working file is written through StopSignals::WhileWriting, so
// that a signal that ends the program removes it; the database is released once the price
// workbook has been read, successfully or not.
class ReleasingReferenceData : public ReferenceData {
 public:
  // `vatRate`, when given, is the rate of this run in place of the data's own.
  ReleasingReferenceData(ReferenceData& data, ReleasingPharmacySource& source,
                         std::optional<int> vatRate = std::nullopt)
      : data_(data), source_(source), vatRate_(vatRate) {}

  void PrepareAhead() noexcept override { data_.PrepareAhead(); }
  void ImportPrices(MemTable& priceTable, const std::filesystem::path& workbook) override {
    try {
      StopSignals::WhileWriting(workbook, [&] { data_.ImportPrices(priceTable, workbook); });
    } catch (...) {
      source_.Release();
      throw;
    }
    source_.Release();
  }
  void WriteReferenceList(ReferenceListKind kind, const std::filesystem::path& file) override {
    StopSignals::WhileWriting(file, [&] { data_.WriteReferenceList(kind, file); });
  }
  std::string DataSetName() const override { return data_.DataSetName(); }
  int VatRate() const override { return vatRate_.value_or(data_.VatRate()); }

 private:
  ReferenceData& data_;
  ReleasingPharmacySource& source_;
  std::optional<int> vatRate_;
};

// The data of the run: the data set of --veri (a folder of the four files, which needs --kdv,
// or the name of a set imported before), else the data the program carries.
std::unique_ptr<ReferenceData> ChosenReferenceData(const BatchOptions& options,
                                                   const Settings& settings) {
  if (options.dataSet.empty()) return std::make_unique<EmbeddedReferenceData>(EmbeddedStore());
  const std::filesystem::path given = PathFromUtf8(options.dataSet);
  std::error_code code;
  if (std::filesystem::is_directory(given, code)) {
    if (!options.vatRate) {
      throw Error(ErrorKind::kInvalidArgument,
                  Utf8ToCp1254("--veri bir klasör olduğunda KDV oranı --kdv ile verilmeli"));
    }
    std::vector<std::string> warnings;
    DataSet set = LoadDataSetFolder(given, *options.vatRate, &warnings);
    for (const std::string& warning : warnings) std::cerr << Cp1254ToUtf8(warning) << '\n';
    return std::make_unique<DataSetReferenceData>(std::move(set));
  }
  const std::string name = Utf8ToCp1254(options.dataSet);
  CheckDataSetName(name);
  return std::make_unique<DataSetReferenceData>(
      LoadDataSet(settings.workDir / kDataSetsFolder / given));
}

// --veri-ekle: the folder's four files checked and stored as a data set; nothing computed.
int ImportDataSetCommand(const BatchOptions& options, const Settings& settings) {
  try {
    const std::filesystem::path folder = PathFromUtf8(options.importFolder);
    const DataSetSources sources = DataSetFolderSources(folder);
    const std::vector<std::string> warnings =
        ImportDataSet(settings.workDir, sources, Utf8ToCp1254(options.importName),
                      options.importDate, *options.vatRate, options.yes);
    for (const std::string& warning : warnings) std::cerr << Cp1254ToUtf8(warning) << '\n';
    std::cout << "Veri seti kaydedildi: " << options.importName << '\n';
    return kCompleted;
  } catch (const Error& e) {
    std::cerr << "Hata: " << Cp1254ToUtf8(e.what()) << '\n';
    return kFailed;
  }
}

int Main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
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
  if (!options.importFolder.empty()) return ImportDataSetCommand(options, settings);
  // The run's data set is read and checked before anything is computed.
  std::unique_ptr<ReferenceData> chosenData;
  try {
    chosenData = ChosenReferenceData(options, settings);
  } catch (const Error& e) {
    std::cerr << "Hata: " << Cp1254ToUtf8(e.what()) << "\n"
              << Cp1254ToUtf8(std::string(kNothingComputedMessage)) << '\n';
    return kFailed;
  }
  LossTables tables;
  PharmacyInfo pharmacy;
  PharmacyDatabase database(settings);
  ReleasingPharmacySource pharmacySource(database);
  BatchView view(options);
  BatchMessages messages(options.yes);

  int status = kFailed;
  std::string error;
  std::vector<ListWarning> warnings;
  try {
    ReleasingReferenceData referenceData(*chosenData, pharmacySource, options.vatRate);
    Calculation calculation(tables, pharmacy, WorkingFiles(settings.workDir), pharmacySource,
                            referenceData, messages, view);
    const CalculationOutcome outcome = calculation.Run();
    status = outcome == CalculationOutcome::kCompleted ? kCompleted : kRefused;
    if (outcome == CalculationOutcome::kRegistryNotConfirmed) {
      std::cerr << "SGK sicil numarası onaylanmadı; hesaplama yapılmadı (onay için --yes).\n";
    } else if (outcome == CalculationOutcome::kSameFileNotConfirmed) {
      std::cerr << "İki liste aynı dosya; hesaplama yapılmadı (onay için --yes).\n";
    }
    warnings = calculation.warnings();
  } catch (const std::bad_alloc&) {
    error = Utf8ToCp1254("Yeterli bellek yok; hesaplama yarıda kaldı.") + "\n" +
            std::string(kNothingComputedMessage);
    status = kFailed;
  } catch (const std::exception& e) {
    error = e.what();
    status = kFailed;
  }
  // A run that ended before the workbook was read has not released the database yet.
  pharmacySource.Release();

  // Only a completed run has results: a failed one prints and writes nothing.
  if (status == kCompleted) {
    if (options.json) {
      WriteCalculationJson(std::cout, pharmacy, tables, warnings,
                           {chosenData->DataSetName(),
                            options.vatRate.value_or(chosenData->VatRate())});
      std::cout << '\n';
    } else {
      // The invoice summary lists the firms in Turkish order, as every invoice file and the
      // window's invoice do. The JSON gives the tables as they were recorded.
      SortInvoiceTable(tables.memRapor);
      const int rate = options.vatRate.value_or(chosenData->VatRate());
      std::cout << "Veri seti: " << Cp1254ToUtf8(chosenData->DataSetName()) << " (KDV %" << rate
                << ")\n"
                << TotalsText(tables, rate);
    }
  }
  if (!error.empty()) std::cerr << "Hata: " << Cp1254ToUtf8(error) << '\n';
  if (status == kCompleted && !options.outDir.empty() && StopSignals::Received() != 0) {
    // Stopped once the calculation was done: no output is begun.
    std::cerr << "Hata: Hesaplama durduruldu; çıktılar yazılmadı.\n";
    status = kFailed;
  }
  if (status == kCompleted && !options.outDir.empty()) {
    // The output module is loaded only once the database library is entirely shut down.
    pharmacydb::WaitForClientLibraryShutdown();
    BatchOutputRequest request;
    request.tables = &tables;
    request.store = &EmbeddedStore();
    request.folder = PathFromUtf8(options.outDir);
    request.formats = options.formats;
    request.warehouseName = options.warehouseName;
    request.vatRate = options.vatRate.value_or(chosenData->VatRate());
    request.mailTo = options.mailTo;
    request.argc = argc;
    request.argv = argv;
    if (!RunBatchOutputModule(request)) {
      std::cerr << request.error << '\n';
      status = kFailed;
    }
  }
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
  const int status = tolvar::Main(argc, argv);
  if (tolvar::pharmacydb::ClientLibraryShutdownPending()) {
    // Every file is closed; what is left of the library's shutdown is its fixed wait.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
