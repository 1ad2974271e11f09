// The calculation end to end on generated stock-loss lists of 5,000 and 200,000 lines (half in
// each list), with the shipped reference data: reading the pharmacy information from a
// database opened with Firebird's embedded engine, writing out and importing the price
// workbook, writing out and loading the reference lists, both passes and the closing steps.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/calculation.h"
#include "core/stock_loss_list.h"
#include "pharmacydb/attachment.h"
#include "pharmacydb/pharmacy_database.h"
#include "store/embedded_reference_data.h"
#include "store/embedded_store.h"
#include "tools/pharmacy_db/pharmacy_sql.h"

namespace tolvar {
namespace {

const std::filesystem::path kRoot = std::filesystem::temp_directory_path() /
                                    ("tolvar-bench-calc-" + std::to_string(::getpid()));

std::vector<std::string> Codes(const char* file) {
  std::ifstream in(std::filesystem::path(TOLVAR_SOURCE_DIR) / "data" / file);
  std::vector<std::string> codes;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() == 13) codes.push_back(line);
  }
  return codes;
}

std::filesystem::path MakeList(const std::string& name, const std::vector<std::string>& codes,
                               int lines, unsigned seed) {
  const auto path = kRoot / name;
  std::mt19937_64 rng(seed);
  std::ofstream out(path, std::ios::binary);
  out << kStockLossHeader << "\r\n";
  for (int i = 0; i < lines; ++i) {
    out << "\"Fiyat\";\"8680000000000\";\"Firma " << rng() % 60 << " \xDDla\xE7 A.\xDE.\";\"0"
        << codes[rng() % codes.size()] << "\";\"ILAC ADI 500 MG 20 TABLET\";\"SN" << seed << "-"
        << i << "\";\"8681111111111\";\"Merkez Ecza Deposu\";\r\n";
  }
  return path;
}

struct Quiet : PassProgress, CalculationMessages {
  void SetMaximum(int) override {}
  void SetPosition(int) override {}
  void ProcessEvents() override {}
  void Warning(std::string_view) override {}
  bool AskYesNo(std::string_view) override { return true; }
};

struct Boxes : CalculationView {
  std::string priceCut, kki;
  Quiet* quiet;
  std::string PriceCutListText() const override { return priceCut; }
  std::string KkiListText() const override { return kki; }
  std::string RegistryNumber() const override { return "3400123456"; }
  std::string WarehouseName() const override { return "Merkez Depo"; }
  PassProgress& PriceCutProgress() override { return *quiet; }
  PassProgress& KkiProgress() override { return *quiet; }
};

void BM_Calculation(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  std::filesystem::create_directories(kRoot / "Zaviri" / "Rapor");
  Settings settings = Settings::FromEnvironment();
  settings.workDir = kRoot / "Zaviri";
  settings.database = (kRoot / "ECZANE.FDB").string();
  try {
    if (!std::filesystem::exists(settings.database)) {
      auto db = pharmacydb::Attachment::Create(settings.database, settings.dbUser,
                                               settings.dbPassword);
      pharmacysql::ExecuteEach(db, pharmacysql::Schema());
      pharmacysql::ExecuteEach(db, pharmacysql::Rows({"2012.0.0.0", "Eczane", "868"}));
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  Quiet quiet;
  Boxes boxes;
  boxes.quiet = &quiet;
  boxes.priceCut = MakeList("fiyat-" + std::to_string(lines) + ".csv",
                            Codes("fiyati_dusenler.csv"), lines / 2, 1).string();
  boxes.kki = MakeList("kki-" + std::to_string(lines) + ".csv", Codes("kki_si_artanlar.csv"),
                       lines / 2, 2).string();
  PharmacyDatabase source(settings);
  EmbeddedReferenceData data(EmbeddedStore());
  int detailRows = 0;
  for (auto _ : state) {
    LossTables tables;
    PharmacyInfo pharmacy;
    Calculation calculation(tables, pharmacy, WorkingFiles(settings.workDir), source, data, quiet,
                            boxes);
    if (calculation.Run() != CalculationOutcome::kCompleted) state.SkipWithError("refused");
    detailRows = tables.memStokZarar.RecordCount();
  }
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["lines"] = lines;
  state.counters["detail_rows"] = detailRows;
  state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
}
BENCHMARK(BM_Calculation)->Arg(5000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolvar

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(tolvar::kRoot, ignored);
  return 0;
}
