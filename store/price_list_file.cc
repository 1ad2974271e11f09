/*
 * Reads a price list from .csv text or from a workbook's first sheet into a PriceList, and writes
 * the .csv form back. ReadPriceListFile picks the reader by extension. ParsePriceListCsv and
 * PriceListFromSheet each take a code text, a price and a place name from every data row and pass
 * them to PriceListBuilder. The builder normalizes the code, checks the price, keeps each code's
 * first entry and warns about repeats. Every rejection goes through Bad, which throws a
 * damaged-file error naming the file and the line or cell, so the first bad row stops the whole
 * read.
 */
#include "store/price_list_file.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

#include "core/cp1254.h"
#include "core/error.h"
#include "core/file_error.h"
#include "core/text_file.h"
#include "store/gtin_code.h"
#include "store/price_cell.h"
#include "store/text_lines.h"
#include "store/workbook_child_reader.h"

namespace tolvar {
namespace {

[[noreturn]] void Bad(const std::filesystem::path& file, const std::string& where,
                      const std::string& reason) {
  throw FileErrorBecause(FileAction::kRead, file, ErrorKind::kDamaged, where + ": " + reason);
}

std::string LineText(std::size_t line) { return Utf8ToCp1254("satır ") + std::to_string(line); }

std::string CellText(std::uint32_t row, std::uint32_t column) {
  return CellName(row, column) + Utf8ToCp1254(" hücresi");
}

// Collects the entries, keeping each code's first price.
class PriceListBuilder {
 public:
  // Only a reference to `file` is kept, so the path must outlive the builder; both callers pass
  // their own parameter.
  explicit PriceListBuilder(const std::filesystem::path& file) : file_(file) {}

  void Add(std::string_view codeText, double price, const std::string& where) {
    std::string code;
    // NormalizeGtin writes the normalized code into `code`; any problem other than kNone aborts
    // the read with the original text quoted.
    const GtinProblem problem = NormalizeGtin(codeText, code);
    if (problem != GtinProblem::kNone) {
      Bad(file_, where, GtinProblemText(problem) + " (" + QuotedForMessage(codeText) + ")");
    }
    if (!std::isfinite(price)) Bad(file_, where, Utf8ToCp1254("fiyat sonlu bir sayı değil"));
    // -0.0 passes, since it is not below zero.
    if (price < 0) Bad(file_, where, Utf8ToCp1254("fiyat sıfırdan küçük"));
    // The key is the normalized code, so two spellings of one code count as a repeat. The stored
    // place of the first entry is quoted in the warning.
    const auto [first, added] = firstSeen_.emplace(code, where);
    if (!added) {
      list_.warnings.push_back("\"" + PathText(file_) + "\": " + where + ": " + code +
                               Utf8ToCp1254(" barkodu ikinci kez geçiyor; ilk fiyatı (") +
                               first->second + Utf8ToCp1254(") kullanıldı."));
      return;
    }
    list_.entries.push_back({std::move(code), price});
  }

  // Moves the list out, so it is meant to be called once, after the last Add.
  PriceList Take() { return std::move(list_); }

 private:
  const std::filesystem::path& file_;
  PriceList list_;
  std::unordered_map<std::string, std::string> firstSeen_;
};

// A price text: digits with at most one "." or "," between digits; a leading "-" is read so
// that a negative price is reported as such.
std::optional<double> ReadPrice(std::string_view text) {
  std::string plain;
  std::size_t i = 0;
  // Only '-' is read as a sign, so a negative price reaches Add and is reported as below zero
  // rather than as not a number; a '+' makes the text invalid.
  if (!text.empty() && text[0] == '-') {
    plain += '-';
    i = 1;
  }
  bool separator = false;
  std::size_t digits = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      plain += c;
      ++digits;
    } else if ((c == '.' || c == ',') && !separator && digits > 0 && i + 1 < text.size()) {
      separator = true;
      plain += '.';
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  double value = 0.0;
  const auto result =
      std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::fixed);
  // A text too large for a double reports an error and is treated as not a number.
  if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) return std::nullopt;
  return value;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string LowerExtension(const std::filesystem::path& file) {
  // "list.CSV" gives ".csv"; a name without an extension gives an empty text and ends in the
  // kInvalidArgument error.
  std::string extension = file.extension().string();
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

}  // namespace

PriceList ParsePriceListCsv(std::string_view octets, const std::filesystem::path& file) {
  PriceListBuilder builder(file);
  const std::vector<std::string> lines = TextLines(octets);
  bool header = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // Blank lines are skipped anywhere, also before the header, so the header is the first
    // non-blank line.
    if (TrimmedField(line).empty()) continue;
    const std::size_t semicolon = line.find(';');
    const std::string_view codeText =
        TrimmedField(semicolon == std::string_view::npos ? line : line.substr(0, semicolon));
    if (!header) {
      // The header names the columns; a first line that is a code means it is missing, and
      // reading on would silently take the first price as the header.
      if (AllDigits(codeText)) {
        Bad(file, LineText(i + 1), Utf8ToCp1254("başlık satırı (GTIN;DSFZARAR) yok"));
      }
      header = true;
      continue;
    }
    if (semicolon == std::string_view::npos) {
      Bad(file, LineText(i + 1), Utf8ToCp1254("\";\" ile ayrılmış fiyat yok"));
    }
    std::string_view priceText = TrimmedField(line.substr(semicolon + 1));
    // A trailing separator, as some programs write one, is no field of its own.
    if (!priceText.empty() && priceText.back() == ';') {
      priceText = TrimmedField(priceText.substr(0, priceText.size() - 1));
    }
    // "8699504012345;;" ends up here: the trailing ';' is removed and nothing is left.
    if (priceText.empty()) Bad(file, LineText(i + 1), Utf8ToCp1254("fiyat boş"));
    const std::optional<double> price = ReadPrice(priceText);
    if (!price) {
      Bad(file, LineText(i + 1),
          Utf8ToCp1254("fiyat sayı değil (") + QuotedForMessage(priceText) + ")");
    }
    // The place is the 1-based line number, counting blank lines and the header line.
    builder.Add(codeText, *price, LineText(i + 1));
  }
  return builder.Take();
}

PriceList PriceListFromSheet(const SheetCells& cells, const std::filesystem::path& file) {
  // Columns A and B of every row below the header, in row order.
  std::map<std::uint32_t, std::pair<const SheetCell*, const SheetCell*>> rows;
  for (const SheetCell& cell : cells) {
    // Row 1 is the header, and only columns A (0) and B (1) matter. A blank text cell counts as
    // absent, so a row with both cells blank is skipped entirely.
    if (cell.row < 2 || cell.column > 1) continue;
    if (cell.kind == SheetCell::Kind::kText && TrimmedField(cell.text).empty()) continue;
    auto& row = rows[cell.row];
    (cell.column == 0 ? row.first : row.second) = &cell;
  }
  PriceListBuilder builder(file);
  for (const auto& [number, row] : rows) {
    const auto [a, b] = row;
    // A row is listed only when at least one of its two cells is present, so exactly one of these
    // checks can fire for it.
    if (a == nullptr) Bad(file, CellText(number, 0), Utf8ToCp1254("barkod yok"));
    if (b == nullptr) Bad(file, CellText(number, 1), Utf8ToCp1254("fiyat yok"));
    // Only a number cell counts as a price; a text such as "12,5" is refused, not parsed.
    if (b->kind != SheetCell::Kind::kNumber) {
      Bad(file, CellText(number, 1),
          Utf8ToCp1254("fiyat sayı değil, metin (") + QuotedForMessage(Utf8ToCp1254(b->text)) +
              ")");
    }
    std::string codeText;
    if (a->kind == SheetCell::Kind::kNumber) {
      codeText = BarcodeFromNumber(a->number);
    } else {
      codeText = TrimmedField(Utf8ToCp1254(a->text));
    }
    // Column A's cell names the row, also for a price problem that Add finds.
    builder.Add(codeText, b->number, CellText(number, 0));
  }
  return builder.Take();
}

PriceList ReadPriceListFile(const std::filesystem::path& file) {
  const std::string extension = LowerExtension(file);
  if (extension == ".csv") return ParsePriceListCsv(ReadWholeFile(file), file);
  if (extension == ".xlsx") {
    return PriceListFromSheet(ReadWorkbookFirstSheetInChild(file, WorkbookFormat::kXlsx), file);
  }
  if (extension == ".xls") {
    return PriceListFromSheet(ReadWorkbookFirstSheetInChild(file, WorkbookFormat::kXls), file);
  }
  throw FileErrorBecause(FileAction::kRead, file, ErrorKind::kInvalidArgument,
                         Utf8ToCp1254("fiyat listesi .csv, .xlsx ya da .xls olmalı"));
}

std::string PriceListCsvText(const std::vector<PriceEntry>& entries) {
  std::string text = "GTIN;DSFZARAR\r\n";
  // About 28 octets per line (13-digit code, ';', price, CR LF) is only a size hint.
  text.reserve(entries.size() * 28 + text.size());
  // Fixed notation, which the reader takes; the longest (the smallest subnormal) fits.
  char buffer[512];
  for (const PriceEntry& entry : entries) {
    text += entry.code;
    text += ';';
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, entry.price, std::chars_format::fixed);
    text.append(buffer, result.ptr);
    text += "\r\n";
  }
  return text;
}

}  // namespace tolvar
