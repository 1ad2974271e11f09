// The .csv price list reader on any octets: what it accepts holds only valid codes, each once,
// with finite prices of at least 0, and its stored form reads back to the same entries bit for
// bit; anything else is tolvar::Error of kind kDamaged.
#include <bit>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "core/error.h"
#include "fuzz/fuzz_check.h"
#include "store/gtin_code.h"
#include "store/price_list_file.h"

using tolvar::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tolvar;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  PriceList list;
  try {
    list = ParsePriceListCsv(input, "fuzz.csv");
  } catch (const Error& e) {
    Check(e.kind() == ErrorKind::kDamaged);
    return 0;
  }
  std::set<std::string> codes;
  for (const PriceEntry& entry : list.entries) {
    std::string code;
    Check(NormalizeGtin(entry.code, code) == GtinProblem::kNone && code == entry.code);
    Check(codes.insert(entry.code).second);
    Check(std::isfinite(entry.price) && entry.price >= 0);
  }
  const PriceList back = ParsePriceListCsv(PriceListCsvText(list.entries), "stored.csv");
  Check(back.entries.size() == list.entries.size() && back.warnings.empty());
  for (std::size_t i = 0; i < back.entries.size(); ++i) {
    Check(back.entries[i].code == list.entries[i].code);
    Check(std::bit_cast<std::uint64_t>(back.entries[i].price) ==
          std::bit_cast<std::uint64_t>(list.entries[i].price));
  }
  return 0;
}
