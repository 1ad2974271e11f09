#include "core/stock_loss_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <system_error>

#include "core/cp1254.h"
#include "core/file_error.h"
#include "core/line_reader.h"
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

std::string_view Take(std::string_view r, long n) {
  if (n <= 0) return std::string_view();
  return r.substr(0, static_cast<std::size_t>(n));
}

}  // namespace

const std::string_view kStockLossHeader =
    "\"STOKZARARIT\xDDP\xDD\";\"FIRMA GLN\";\"FIRMA ADI\";\"GTIN\";\"ADI\";\"SN\";"
    "\"DEPO GLN\";\"DEPO ADI\"";

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

std::size_t CountLines(std::string_view text) {
  std::size_t count = 0;
  ForEachLine(text, [&](std::string_view) { ++count; });
  return count;
}

void CheckStockLossListFile(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) return;
  switch (status.type()) {
    case std::filesystem::file_type::directory:
      throw FileError(FileAction::kOpen, path, ErrorKind::kIsFolder);
    case std::filesystem::file_type::regular:
      break;
    case std::filesystem::file_type::fifo:
      return;
    default:
      throw FileError(FileAction::kOpen, path, ErrorKind::kNotText);
  }
  std::FILE* opened = nullptr;
  try {
    opened = OpenForReading(path);
  } catch (const Error&) {
    return;  // reading the list reports it
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened, &std::fclose);
  char head[1 << 16];
  const std::size_t n = std::fread(head, 1, sizeof head, file.get());
  if (std::memchr(head, '\0', n) != nullptr) {
    throw FileError(FileAction::kOpen, path, ErrorKind::kNotText);
  }
}

std::vector<std::string> ReadStockLossList(const std::filesystem::path& path) {
  LineReader reader(path);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.NextLine(line)) lines.emplace_back(line);
  return lines;
}

bool IsStockLossHeader(std::string_view line) {
  // Tested on every line of a list: a skipping search needs about one look per 80 octets.
  static const std::boyer_moore_horspool_searcher searcher(kStockLossHeader.begin(),
                                                           kStockLossHeader.end());
  if (line.size() < kStockLossHeader.size()) return false;
  return std::search(line.begin(), line.end(), searcher) != line.end();
}

StockLossLine ParseStockLossLine(std::string_view line) {
  const StockLossFields fields = CutStockLossLine(line);
  return StockLossLine{std::string(fields.firmName), std::string(fields.barcode),
                       std::string(fields.drugName), std::string(fields.serialNumber),
                       std::string(fields.warehouseName)};
}

StockLossFields CutStockLossLine(std::string_view line) {
  StockLossFields out;
  std::string_view r = line;
  Remove(r, Find(r, kSeparator) + 2);
  Remove(r, Find(r, kSeparator) + 2);
  out.firmName = Take(r, Find(r, kSeparator) - 1);
  Remove(r, Find(r, ";") + 1);
  out.barcode = Take(r, Find(r, kSeparator) - 1);
  Remove(r, Find(r, ";") + 1);
  if (!out.barcode.empty() && out.barcode.front() == '0') out.barcode.remove_prefix(1);
  out.drugName = Take(r, Find(r, kSeparator) - 1);
  Remove(r, Find(r, ";") + 1);
  out.serialNumber = Take(r, Find(r, kSeparator) - 1);
  Remove(r, Find(r, ";") + 1);
  Remove(r, Find(r, ";") + 1);
  out.warehouseName = Take(r, Find(r, kEndMark) - 1);
  return out;
}

}  // namespace tolvar
