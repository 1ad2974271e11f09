// The calculation end to end on generated stock-loss lists of 5,000 and 200,000 lines (half in
// each list), with the shipped reference data: reading the pharmacy information from a
// database opened with Firebird's embedded engine, writing out and importing the price
// workbook, writing out and loading the reference lists, both passes and the closing steps.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_fixture.h"
#include "core/calculation.h"
#include "pharmacydb/pharmacy_database.h"
#include "store/embedded_reference_data.h"
#include "store/embedded_store.h"

namespace tolvar {
namespace {

const std::filesystem::path kRoot = std::filesystem::temp_directory_path() /
                                    ("tolvar-bench-calc-" + std::to_string(::getpid()));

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
  Settings settings;
  try {
    settings = bench::MakeBenchPharmacy(kRoot);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  Quiet quiet;
  Boxes boxes;
  boxes.quiet = &quiet;
  const bench::GeneratedLists lists = bench::MakeGeneratedLists(kRoot, lines);
  boxes.priceCut = lists.priceCut.string();
  boxes.kki = lists.kki.string();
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
