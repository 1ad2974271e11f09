#include "core/stock_loss_list.h"

#include "core/text_file.h"

namespace tolvar {
namespace {

constexpr std::string_view kSeparator = "\";\"";
constexpr std::string_view kEndMark = "\";";

// The three primitives of the cutting rule on the working text R. Positions are 1-based; find
// gives 0 when the text does not occur (and for an empty text).
long Find(std::string_view r, std::string_view t) {
  if (t.empty()) return 0;
  const auto pos = r.find(t);
  return pos == std::string_view::npos ? 0 : static_cast<long>(pos) + 1;
}

void Remove(std::string_view& r, long n) {
  if (n <= 0) return;
  r.remove_prefix(std::min(static_cast<std::size_t>(n), r.size()));
}

std::string Take(std::string_view r, long n) {
  if (n <= 0) return std::string();
  return std::string(r.substr(0, static_cast<std::size_t>(n)));
}

}  // namespace

const std::string_view kStockLossHeader =
    "\"STOKZARARIT\xDDP\xDD\";\"FIRMA GLN\";\"FIRMA ADI\";\"GTIN\";\"ADI\";\"SN\";"
    "\"DEPO GLN\";\"DEPO ADI\"";

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::vector<std::string> ReadStockLossList(const std::filesystem::path& path) {
  return SplitLines(ReadWholeFile(path));
}

bool IsStockLossHeader(std::string_view line) {
  return line.find(kStockLossHeader) != std::string_view::npos;
}

StockLossLine ParseStockLossLine(std::string_view line) {
  StockLossLine out;
  std::string_view r = line;
  Remove(r, Find(r, kSeparator) + 2);
  Remove(r, Find(r, kSeparator) + 2);
  out.firmName = Take(r, Find(r, kSeparator) - 1);
  Remove(r, Find(r, ";") + 1);
  out.barcode = Take(r, Find(r, kSeparator) - 1);
  Remove(r, Find(r, ";") + 1);
  if (!out.barcode.empty() && out.barcode.front() == '0') out.barcode.erase(0, 1);
  out.drugName = Take(r, Find(r, kSeparator) - 1);
  Remove(r, Find(r, ";") + 1);
  out.serialNumber = Take(r, Find(r, kSeparator) - 1);
  Remove(r, Find(r, ";") + 1);
  Remove(r, Find(r, ";") + 1);
  out.warehouseName = Take(r, Find(r, kEndMark) - 1);
  return out;
}

}  // namespace tolvar
