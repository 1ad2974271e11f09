// The list reader and cutter: the file's lines as LineReader gives them agree with the
// in-memory rule, the copying and the viewing cut agree field for field, and nothing the input
// holds makes either fail other than with tolvar::Error.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp1254.h"
#include "core/error.h"
#include "core/line_reader.h"
#include "core/list_encoding.h"
#include "core/stock_loss_list.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_file.h"

using tolvar::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tolvar;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // Lines cut in memory, and the cutting of each.
  std::vector<std::string> expected;
  ForEachLine(input, [&](std::string_view line) {
    expected.emplace_back(line);
    const StockLossLine copied = ParseStockLossLine(line);
    const StockLossFields viewed = CutStockLossLine(line);
    Check(copied.firmName == viewed.firmName && copied.barcode == viewed.barcode &&
          copied.drugName == viewed.drugName && copied.serialNumber == viewed.serialNumber &&
          copied.warehouseName == viewed.warehouseName);
    (void)IsStockLossHeader(line);
  });
  Check(CountLines(input) == expected.size());

  // The same lines through the file reader, which also decides the encoding.
  const auto file = fuzz::WriteScratch("list.csv", input);
  try {
    LineReader reader(file);
    const std::size_t counted = reader.CountLines();
    const ListEncoding encoding = reader.encoding();
    Check(encoding == DetectListEncoding(input));
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.NextLine(line)) lines.emplace_back(line);
    Check(lines.size() == counted);
    if (encoding == ListEncoding::kCp1254) Check(lines == expected);
  } catch (const Error& e) {
    Check(e.kind() == ErrorKind::kNotText && input.find('\0') != std::string_view::npos);
  }
  return 0;
}
