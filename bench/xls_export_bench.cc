// The detail list written as an Excel 97-2003 workbook: 100,000 rows (two sheets), the sizes
// of a large pharmacy's year, through the same writer and sheet as tolvar-batch --out.
//
// Counters: rows per second, the workbook's size, the memory the detail table takes, and how
// far the resident memory grew while an export ran (the writer keeps the distinct texts and one
// block of output, not a copy of the sheet).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/error.h"
#include "core/loss_tables.h"
#include "output/xls/detail_list_sheet.h"
#include "output/xls/xls_workbook_writer.h"

namespace tolvar {
namespace {

constexpr int kRows = 100000;

// The process's resident memory now, in kilobytes.
long ResidentKilobytes() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

void FillDetailTable(MemTable& t) {
  using namespace detail_field;
  const char* types[] = {"Fiyat \xDDndirimi", "Fiyat/Kamu", "Kamu \xDDndirimi"};
  t.Open();
  t.DisableControls();
  for (int i = 0; i < kRows; ++i) {
    t.Append();
    t.SetInteger(kSiraNo, i + 1);
    t.SetText(kZararTipi, types[i % 3]);
    t.SetText(kFirmaAdi, "Firma \xDE" + std::to_string(i % 40) + " \xDDla\xE7 San. A.\xDE.");
    t.SetText(kUrunAdi, "\xDDla\xE7 " + std::to_string(i % 3000) + " 500 mg 20 tablet");
    t.SetText(kBarkod, "0869" + std::to_string(1000000000 + (i % 3000) * 7919));
    t.SetText(kSeriNo, "SN" + std::to_string(100000000000 + i * 7LL));
    t.SetText(kDepoAdi, "Merkez Depo");
    t.SetCurrency(kFiyat, (i % 997) * 1.0813 + 0.0421);
    t.Post();
  }
  t.EnableControls();
}

void BM_DetailWorkbook100k(benchmark::State& state) {
  // The table's memory, measured when it is filled the first time (later fills reuse memory
  // the first one freed).
  static long tableKilobytes = -1;
  const long empty = ResidentKilobytes();
  LossTables tables;
  FillDetailTable(tables.memStokZarar);
  if (tableKilobytes < 0) tableKilobytes = ResidentKilobytes() - empty;
  const auto folder = std::filesystem::temp_directory_path() /
                      ("tolvar-xls-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto file = folder / "stok_zarar_listesi.xls";
  const DetailListSheet sheet(tables.memStokZarar);

  // The resident memory is sampled at every progress report of the writer.
  long growth = 0;
  for (auto _ : state) {
    const long before = ResidentKilobytes();
    try {
      XlsWorkbookWriter().Write(sheet, file, [&](int, int) {
        growth = std::max(growth, ResidentKilobytes() - before);
      });
    } catch (const Error& e) {
      state.SkipWithError(e.what());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
  state.counters["growth_MB"] = static_cast<double>(growth) / 1024.0;
  state.counters["table_MB"] = static_cast<double>(tableKilobytes) / 1024.0;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DetailWorkbook100k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace tolvar

BENCHMARK_MAIN();
