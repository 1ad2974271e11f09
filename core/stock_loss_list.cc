#include "core/stock_loss_list.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "core/cp1254.h"
#include "core/file_error.h"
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
  ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

std::size_t CountLines(std::string_view text) {
  std::size_t count = 0;
  ForEachLine(text, [&](std::string_view) { ++count; });
  return count;
}

ListEncoding DetectListEncoding(std::string_view octets) {
  if (octets.substr(0, 3) == "\xEF\xBB\xBF") return ListEncoding::kUtf8WithBom;
  bool ascii = true;
  for (char c : octets) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (!ascii && IsValidUtf8(octets)) return ListEncoding::kUtf8;
  return ListEncoding::kCp1254;
}

std::string ReadStockLossListText(const std::filesystem::path& path) {
  std::string text = ReadWholeFile(path);
  if (std::memchr(text.data(), '\0', text.size()) != nullptr) {
    throw FileError(FileAction::kRead, path, ErrorKind::kNotText);
  }
  switch (DetectListEncoding(text)) {
    case ListEncoding::kCp1254:
      return text;
    case ListEncoding::kUtf8:
      return Utf8ToCp1254(text);
    case ListEncoding::kUtf8WithBom:
      return Utf8ToCp1254(std::string_view(text).substr(3));
  }
  return text;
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
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return;
  char head[1 << 16];
  const std::size_t n = std::fread(head, 1, sizeof head, file.get());
  if (std::memchr(head, '\0', n) != nullptr) {
    throw FileError(FileAction::kOpen, path, ErrorKind::kNotText);
  }
}

std::vector<std::string> ReadStockLossList(const std::filesystem::path& path) {
  return SplitLines(ReadStockLossListText(path));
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
