// One price-cut pass over generated stock-loss lists, against reference lists and a price table
// of the real sizes (3,785 / 4,274 / 2,967 codes; 5,092 price rows).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/loss_pass.h"

namespace tolvar {
namespace {

// Ignores every progress call, so the timed pass does no interface work.
struct NoProgress : PassProgress {
  void SetMaximum(int) override {}
  void SetPosition(int) override {}
  void ProcessEvents() override {}
};

// Gives each detail row the same registry number and warehouse name.
struct FixedInputs : RowInputs {
  std::string RegistryNumber() const override { return "1234567"; }
  std::string WarehouseName() const override { return "Merkez Depo"; }
};

// Generated codes sorted by which reference lists hold them (none are in no list), plus one price
// row per listed code.
struct Data {
  ReferenceLists lists;
  std::vector<std::string> priceCutOnly, both, kkiOnly, none;
  std::vector<std::pair<std::string, double>> prices;
};

// Always 13 digits: "869" followed by a ten-digit number between 1000000000 and 9999999999.
std::string Code(std::mt19937_64& rng) { return "869" + std::to_string(1000000000 + rng() % 9000000000ULL); }

const Data& TheData() {
  static const Data data = [] {
    Data d;
    std::mt19937_64 rng(42);
    // 2,967 shared codes plus 818 price-cut-only make the price-cut list 3,785 codes, and plus
    // 1,307 KKI-only make the KKI list 4,274.
    for (int i = 0; i < 2967; ++i) d.both.push_back(Code(rng));
    for (int i = 0; i < 3785 - 2967; ++i) d.priceCutOnly.push_back(Code(rng));
    for (int i = 0; i < 4274 - 2967; ++i) d.kkiOnly.push_back(Code(rng));
    for (int i = 0; i < 500; ++i) d.none.push_back(Code(rng));
    // Only the price-cut list text starts with a "GTIN" header line, and every line ends in CR LF.
    std::string priceCut = "\"GTIN\"\r\n", kki, both;
    for (const auto& c : d.priceCutOnly) priceCut += c + "\r\n";
    for (const auto& c : d.both) priceCut += c + "\r\n", kki += c + "\r\n", both += c + "\r\n";
    for (const auto& c : d.kkiOnly) kki += c + "\r\n";
    d.lists = {ReferenceList(priceCut), ReferenceList(kki), ReferenceList(both)};
    for (const auto* group : {&d.priceCutOnly, &d.both, &d.kkiOnly}) {
      // The remainder over 1,000 gives prices from 0.000 to 947.999.
      for (const auto& c : *group) d.prices.emplace_back(c, static_cast<double>(rng() % 948000) / 1000);
    }
    // The three groups already total 2,967 + 818 + 1,307 = 5,092 rows, so this adds filler rows at
    // price 0 only if those counts change.
    d.prices.resize(5092, {"8690000000000", 0.0});
    return d;
  }();
  return data;
}

// One file per process and line count, reused if it is there and removed at the end of the
// benchmark.
std::filesystem::path ListFile(int lines) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("tolvar-bench-" + std::to_string(::getpid()) + "-" + std::to_string(lines) + ".csv");
  if (std::filesystem::exists(path)) return path;
  const Data& d = TheData();
  // Seeding with the line count makes the same count write the same file.
  std::mt19937_64 rng(lines);
  std::ofstream out(path, std::ios::binary);
  out << "\"STOKZARARIT\xDDP\xDD\";\"FIRMA GLN\";\"FIRMA ADI\";\"GTIN\";\"ADI\";\"SN\";"
         "\"DEPO GLN\";\"DEPO ADI\"\r\n";
  for (int i = 0; i < lines; ++i) {
    const auto r = rng() % 10;
    // r runs over 0 to 9: 40% of lines are price-cut-only codes, 30% shared, 20% KKI-only and 10%
    // in no list.
    const auto& group = r < 4 ? d.priceCutOnly : r < 7 ? d.both : r < 9 ? d.kkiOnly : d.none;
    // The GTIN field carries a leading 0, and the serial "SN<i>X" differs on every line, so no two
    // lines are the same pack.
    out << "\"Fiyat\";\"8680000000000\";\"Firma " << rng() % 60 << " \xDDla\xE7 A.\xDE.\";\"0"
        << group[rng() % group.size()] << "\";\"ILAC ADI 500 MG 20 TABLET\";\"SN" << i
        << "X\";\"8681111111111\";\"Merkez Ecza Deposu\";\r\n";
  }
  return path;
}

// The peak covers the whole process so far, so the larger run also includes everything before it.
long PeakRssKb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_PriceCutPass(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const auto path = ListFile(lines);
  const Data& d = TheData();
  NoProgress progress;
  FixedInputs inputs;
  PharmacyInfo pharmacy{"2012.0.0.0", "Merkez Eczanesi", "8680000000999"};
  int detailRows = 0;
  MemTable::MemoryUse detailMemory;
  for (auto _ : state) {
    // Filling the price table and opening the tables stays untimed; only RunLossPass is measured.
    state.PauseTiming();
    auto tables = std::make_unique<LossTables>();
    for (const auto& [code, price] : d.prices) {
      tables->memFiyatListesi.Append();
      tables->memFiyatListesi.SetText(price_field::kBarkod, code);
      tables->memFiyatListesi.SetFloat(price_field::kFiyat, price);
      tables->memFiyatListesi.Post();
    }
    tables->memFiyatKKI.Open();
    tables->memStokZarar.Open();
    int counter = 1;
    PassContext context{*tables, d.lists, true, progress, inputs, pharmacy, counter};
    state.ResumeTiming();
    RunLossPass(PassKind::kPriceCut, path, context);
    state.PauseTiming();
    detailRows = tables->memStokZarar.RecordCount();
    // Read before the reset, so freeing the tables is untimed too.
    detailMemory = tables->memStokZarar.Memory();
    tables.reset();
    state.ResumeTiming();
  }
  state.counters["lines"] = lines;
  state.counters["detail_rows"] = detailRows;
  // The inverted per-iteration rate turns lines per second into time per line.
  state.counters["ns_per_line"] = benchmark::Counter(
      static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate |
                                      benchmark::Counter::kInvert);
  state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKb());
  // The detail table's memory per row: its texts, and everything else (values, offsets, indexes).
  state.counters["detail_text_bytes_per_row"] =
      static_cast<double>(detailMemory.textBytes) / std::max(detailRows, 1);
  state.counters["detail_other_bytes_per_row"] =
      static_cast<double>(detailMemory.otherBytes) / std::max(detailRows, 1);
  std::filesystem::remove(path);
}
BENCHMARK(BM_PriceCutPass)->Arg(5000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolvar

BENCHMARK_MAIN();
