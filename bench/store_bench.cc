// Cost of writing the price workbook (the largest item the program writes out, once per
// calculation run) from the embedded store to a file, of reading the store's table at start-up,
// and of the whole price workbook import (write-out and reading the rows into the price table).
// Besides time, the benchmarks report the most heap they hold at once: the item is inflated
// piece by piece, so the write-out stays far below the size of the file.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "store/embedded_store.h"
#include "store/embedded_store_image.h"
#include "core/loss_tables.h"
#include "store/price_workbook_import.h"

namespace {

// Live heap octets and their high-water mark, kept by the replacement allocation functions
// below.
std::atomic<std::int64_t> g_live{0};
std::atomic<std::int64_t> g_peak{0};

std::int64_t Usable(void* p) {
  return p == nullptr ? 0 : static_cast<std::int64_t>(malloc_usable_size(p));
}

void* Counted(void* p) {
  const std::int64_t n = Usable(p);
  const std::int64_t live = g_live.fetch_add(n) + n;
  std::int64_t peak = g_peak.load();
  while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
  }
  return p;
}

long MaxRssKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_WriteOutPriceWorkbook(benchmark::State& state) {
  const tolvar::Storage& store = tolvar::EmbeddedStore();
  const tolvar::StoredItem* item = store.ItemAt(tolvar::kPriceWorkbookItem);
  if (item == nullptr || item->FileSize() == 0) {
    state.SkipWithError("the embedded store holds no price workbook");
    return;
  }
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("tolvar-bench-" + std::to_string(::getpid()) + ".xls");
  const long rssBefore = MaxRssKib();
  std::int64_t heapPeak = 0;
  for (auto _ : state) {
    const std::int64_t base = g_live.load();
    g_peak.store(base);
    store.SaveToFile(item, path);
    heapPeak = std::max(heapPeak, g_peak.load() - base);
  }
  const long rssAfter = MaxRssKib();
  std::filesystem::remove(path);

  state.SetBytesProcessed(state.iterations() * item->FileSize());
  state.counters["file_octets"] = static_cast<double>(item->FileSize());
  state.counters["stored_octets"] = static_cast<double>(item->Size());
  state.counters["heap_peak_octets"] = static_cast<double>(heapPeak);
  state.counters["maxrss_kib"] = static_cast<double>(rssAfter);
  state.counters["maxrss_growth_kib"] = static_cast<double>(rssAfter - rssBefore);
}
BENCHMARK(BM_WriteOutPriceWorkbook)->Unit(benchmark::kMicrosecond);

void BM_ReadStoreTable(benchmark::State& state) {
  const std::string_view image = tolvar::EmbeddedStoreImage();
  for (auto _ : state) {
    tolvar::Storage store;
    store.ReadFrom(image);
    benchmark::DoNotOptimize(store.Count());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(image.size()));
}
BENCHMARK(BM_ReadStoreTable)->Unit(benchmark::kMicrosecond);

void BM_ImportPriceWorkbook(benchmark::State& state) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("tolvar-bench-import-" + std::to_string(::getpid()) + ".xls");
  std::int64_t heapPeak = 0;
  int rows = 0;
  for (auto _ : state) {
    tolvar::LossTables tables;
    const std::int64_t base = g_live.load();
    g_peak.store(base);
    tolvar::ImportPriceWorkbook(tolvar::EmbeddedStore(), path, tables.memFiyatListesi);
    heapPeak = std::max(heapPeak, g_peak.load() - base);
    rows = tables.memFiyatListesi.RecordCount();
  }
  std::filesystem::remove(path);
  state.counters["rows"] = rows;
  state.counters["heap_peak_octets"] = static_cast<double>(heapPeak);
  state.counters["maxrss_kib"] = static_cast<double>(MaxRssKib());
}
BENCHMARK(BM_ImportPriceWorkbook)->Unit(benchmark::kMillisecond);

}  // namespace

// Counting replacements of the C allocation functions, which operator new and zlib both use.
// They forward to the C library's own allocator under its exported internal names.
extern "C" {
void* __libc_malloc(std::size_t n);
void* __libc_calloc(std::size_t count, std::size_t n);
void* __libc_realloc(void* p, std::size_t n);
void* __libc_memalign(std::size_t alignment, std::size_t n);
void __libc_free(void* p);

void* malloc(std::size_t n) noexcept { return Counted(__libc_malloc(n)); }

void* calloc(std::size_t count, std::size_t n) noexcept { return Counted(__libc_calloc(count, n)); }

void* realloc(void* p, std::size_t n) noexcept {
  const std::int64_t old = Usable(p);
  void* q = __libc_realloc(p, n);
  if (q == nullptr && n != 0) return nullptr;  // p is untouched
  g_live.fetch_sub(old);
  return Counted(q);
}

void* memalign(std::size_t alignment, std::size_t n) noexcept {
  return Counted(__libc_memalign(alignment, n));
}

void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept {
  return Counted(__libc_memalign(alignment, n));
}

int posix_memalign(void** out, std::size_t alignment, std::size_t n) noexcept {
  void* p = __libc_memalign(alignment, n);
  if (p == nullptr) return ENOMEM;
  *out = Counted(p);
  return 0;
}

void free(void* p) noexcept {
  g_live.fetch_sub(Usable(p));
  __libc_free(p);
}
}  // extern "C"

BENCHMARK_MAIN();
