// The pack amounts and the four-decimal rounding with ExtendedFloat (64-bit integers) against
// the same steps on the x87 unit through long double, over a batch of cent prices.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/mem_table.h"
#include "core/pack_price.h"
#include "tests/core/x87_reference.h"

namespace tolvar {
namespace {

const std::vector<double>& Prices() {
  static const std::vector<double> prices = [] {
    std::mt19937_64 random(1);
    std::uniform_int_distribution<int> cents(1, 2'000'000);
    std::vector<double> v(4096);
    for (double& p : v) p = cents(random) / 100.0;
    return v;
  }();
  return prices;
}

void BM_AmountsExtendedFloat(benchmark::State& state) {
  for (auto _ : state) {
    for (double price : Prices()) {
      const PackAmounts a = AmountsForPrice(price);
      benchmark::DoNotOptimize(a.loss);
      benchmark::DoNotOptimize(a.vat);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Prices().size()));
}
BENCHMARK(BM_AmountsExtendedFloat);

void BM_RoundCurrencyExtendedFloat(benchmark::State& state) {
  for (auto _ : state) {
    for (double price : Prices()) benchmark::DoNotOptimize(RoundCurrency(price * 1.08));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Prices().size()));
}
BENCHMARK(BM_RoundCurrencyExtendedFloat);

// One recorded pack: its amounts, and the loss rounded to four decimals for the detail row.
void BM_PackExtendedFloat(benchmark::State& state) {
  for (auto _ : state) {
    for (double price : Prices()) {
      const PackAmounts a = AmountsForPrice(price);
      benchmark::DoNotOptimize(a.vat);
      benchmark::DoNotOptimize(RoundCurrency(a.loss));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Prices().size()));
}
BENCHMARK(BM_PackExtendedFloat);

#if TOLVAR_HAVE_X87_LONG_DOUBLE
// The x87 path as the calculation ran it before: the same steps through long double, each in
// its own function as AmountsForPrice and RoundCurrency were.
void BM_AmountsX87(benchmark::State& state) {
  for (auto _ : state) {
    for (double price : Prices()) {
      const test::X87Amounts a = test::X87AmountsForPrice(price);
      benchmark::DoNotOptimize(a.loss);
      benchmark::DoNotOptimize(a.vat);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Prices().size()));
}
BENCHMARK(BM_AmountsX87);

void BM_RoundCurrencyX87(benchmark::State& state) {
  for (auto _ : state) {
    for (double price : Prices()) benchmark::DoNotOptimize(test::X87RoundCurrency(price * 1.08));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Prices().size()));
}
BENCHMARK(BM_RoundCurrencyX87);

void BM_PackX87(benchmark::State& state) {
  for (auto _ : state) {
    for (double price : Prices()) {
      const test::X87Amounts a = test::X87AmountsForPrice(price);
      benchmark::DoNotOptimize(a.vat);
      benchmark::DoNotOptimize(test::X87RoundCurrency(a.loss));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Prices().size()));
}
BENCHMARK(BM_PackX87);
#endif

}  // namespace
}  // namespace tolvar

BENCHMARK_MAIN();
