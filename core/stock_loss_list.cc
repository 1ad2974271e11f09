/*
 * Reads a stock-loss list into lines and cuts each data line into five fields.
 * CheckStockLossListFile looks at the file's kind and first octets, ReadStockLossList copies each
 * line LineReader gives, and IsStockLossHeader tells the header from data. CutStockLossLine walks
 * a view of the line with the find primitives below, removing its front step by step and taking
 * views of what lies before each separator. ParseStockLossLine copies those views into strings.
 */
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

// The primitives of the cutting rule on the working text R. Positions are 1-based, 0 when the
// text does not occur. The rule looks for the separator ("\";\"", three characters), the end
// mark ("\";") and the semicolon; each holds a semicolon, so one sweep over R's semicolons
// finds the first separator and the first semicolon together.
struct Marks {
  // 1-based position of the quote before the first semicolon with a quote on both sides, or 0 when
  // there is none.
  long separator = 0;
  long semicolon = 0;
};

Marks FindMarks(std::string_view r) {
  Marks marks;
  const char* p = r.data();
  const std::size_t n = r.size();
  for (std::size_t from = 0; from < n;) {
    const void* hit = std::memchr(p + from, ';', n - from);
    if (hit == nullptr) break;
    const auto s = static_cast<std::size_t>(static_cast<const char*>(hit) - p);
    if (marks.semicolon == 0) marks.semicolon = static_cast<long>(s) + 1;
    // A semicolon at the first or last octet cannot be a separator, as it lacks a neighbour on one
    // side.
    if (s > 0 && s + 1 < n && p[s - 1] == '"' && p[s + 1] == '"') {
      marks.separator = static_cast<long>(s);  // the quote before the semicolon, 1-based
      return marks;
    }
    from = s + 1;
  }
  return marks;
}

long FindSemicolon(std::string_view r) {
  const void* hit = std::memchr(r.data(), ';', r.size());
  return hit == nullptr ? 0 : static_cast<long>(static_cast<const char*>(hit) - r.data()) + 1;
}

long FindEndMark(std::string_view r) {
  const char* p = r.data();
  const std::size_t n = r.size();
  for (std::size_t from = 0; from < n;) {
    const void* hit = std::memchr(p + from, ';', n - from);
    if (hit == nullptr) break;
    const auto s = static_cast<std::size_t>(static_cast<const char*>(hit) - p);
    // Returns the 0-based index of the semicolon, which is the 1-based position of the quote
    // before it: for W"; that is 2.
    if (s > 0 && p[s - 1] == '"') return static_cast<long>(s);
    from = s + 1;
  }
  return 0;
}

void Remove(std::string_view& r, long n) {
  if (n <= 0) return;
  // A count past the end empties the view instead of failing.
  r.remove_prefix(std::min(static_cast<std::size_t>(n), r.size()));
}

std::string_view Take(std::string_view r, long n) {
  // A missing separator (0) asks for -1 octets, which gives an empty field.
  if (n <= 0) return std::string_view();
  // Not substr: its range check is a call on the path of every field.
  return std::string_view(r.data(), std::min(static_cast<std::size_t>(n), r.size()));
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
  // status() reports into `error` instead of throwing, so a path it cannot examine passes here
  // like one that does not exist.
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
  // Only the first 64 KiB are read; a shorter file gives a smaller n, and the NUL test covers only
  // the octets read.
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
  // A line shorter than the header cannot contain it, so the search is skipped.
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
  // For "K";"G1";"F";"0123";"D";"S";"G2";"W"; the two first removals drop "K";" and G1";"
  // (separator 3, plus 2), leaving F";"0123"; each field step then takes separator - 1 octets and
  // removes up to one past the first semicolon.
  Remove(r, FindMarks(r).separator + 2);
  Remove(r, FindMarks(r).separator + 2);
  Marks marks = FindMarks(r);
  out.firmName = Take(r, marks.separator - 1);
  // Removing up to the first semicolon rather than the separator means a field holding a semicolon
  // leaves the next cut starting inside that field.
  Remove(r, marks.semicolon + 1);
  marks = FindMarks(r);
  out.barcode = Take(r, marks.separator - 1);
  Remove(r, marks.semicolon + 1);
  // Only one leading zero goes: 0123 becomes 123, 00123 becomes 0123.
  if (!out.barcode.empty() && out.barcode.front() == '0') out.barcode.remove_prefix(1);
  marks = FindMarks(r);
  out.drugName = Take(r, marks.separator - 1);
  Remove(r, marks.semicolon + 1);
  marks = FindMarks(r);
  out.serialNumber = Take(r, marks.separator - 1);
  Remove(r, marks.semicolon + 1);
  // Skips the warehouse GLN up to its first semicolon; in the example R becomes W"; and
  // FindEndMark gives 2, so the name is W.
  Remove(r, FindSemicolon(r) + 1);
  out.warehouseName = Take(r, FindEndMark(r) - 1);
  return out;
}

}  // namespace tolvar
