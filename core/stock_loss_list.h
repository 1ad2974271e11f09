// Reading an ITS stock-loss list: the file's lines, the header test and the cutting of a data
// line into its fields. Text is Windows-1254, read as stored.
//
// Data lines have eight quoted fields separated by semicolons (loss kind, firm GLN, firm name,
// GTIN, drug name, serial number, warehouse GLN, warehouse name), normally with a semicolon
// after the last one. The cutting is a fixed sequence of find-and-remove steps, not a general
// parser: irregular lines give empty or shifted fields, never an error.
#ifndef TOLVAR_CORE_STOCK_LOSS_LIST_H_
#define TOLVAR_CORE_STOCK_LOSS_LIST_H_

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/list_encoding.h"

namespace tolvar {

struct StockLossLine {
  std::string firmName;
  std::string barcode;  // the GTIN with one leading zero removed
  std::string drugName;
  std::string serialNumber;
  std::string warehouseName;  // empty when the line has no semicolon after the last field
};

// The same fields as views into the line they were cut from.
struct StockLossFields {
  std::string_view firmName;
  std::string_view barcode;
  std::string_view drugName;
  std::string_view serialNumber;
  std::string_view warehouseName;
};

// The 80-character header line of a list.
extern const std::string_view kStockLossHeader;

// Refuses a file that cannot be a list, before a calculation changes anything: throws
// tolvar::Error kIsFolder for a folder, kNotText for a device or a file with a NUL octet in its
// first 64 KiB. A file that does not exist or cannot be opened passes: reading it reports that.
// Pipes pass unread, so that nothing is taken from them before the pass reads them.
void CheckStockLossListFile(const std::filesystem::path& path);

// The file's lines in order, as Windows-1254 text (LineReader, core/line_reader.h: a list
// saved as UTF-8 is converted, a file holding NUL is refused as kNotText). Lines end at CR LF,
// CR or LF; a break at the very end of the file starts no further line. Throws tolvar::Error
// naming the file when it cannot be opened or read.
std::vector<std::string> ReadStockLossList(const std::filesystem::path& path);

// Splits text into lines by the rule above.
std::vector<std::string> SplitLines(std::string_view text);

// Calls visit(line) for every line of text by the rule above, without copying the lines.
template <typename Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    visit(text.substr(start, i - start));
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) visit(text.substr(start));
}

std::size_t CountLines(std::string_view text);

// True when the line contains the header text anywhere, compared octet for octet.
bool IsStockLossHeader(std::string_view line);

StockLossLine ParseStockLossLine(std::string_view line);
// The cutting of ParseStockLossLine without copying: the fields are views into `line`.
StockLossFields CutStockLossLine(std::string_view line);

}  // namespace tolvar

#endif  // TOLVAR_CORE_STOCK_LOSS_LIST_H_
