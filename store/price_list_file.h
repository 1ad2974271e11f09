// A price list chosen by the pharmacist for a data set: GTIN → loss per pack.
//
// Three forms are read:
//  - .csv: "GTIN;DSFZARAR" lines after one header line; the price with a decimal point or a
//    decimal comma and no grouping; Windows-1254 or UTF-8 (with or without a byte order mark);
//    CR LF or LF; blank lines skipped;
//  - .xlsx and .xls (store/workbook_child_reader.h, in a child process): the first sheet,
//    row 1 the header, column A the code (a number or a text), column B the price (a number).
// Every code must be a valid 13-digit code (a 14-digit one with a leading 0 is taken as 13)
// and every price a finite number of at least 0. A code given again keeps its first price and
// adds a warning. A decimal text becomes the nearest double, whatever the C locale.
#ifndef TOLVAR_STORE_PRICE_LIST_FILE_H_
#define TOLVAR_STORE_PRICE_LIST_FILE_H_

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "store/sheet_cell.h"

namespace tolvar {

struct PriceEntry {
  std::string code;  // 13 digits
  double price = 0.0;

  bool operator==(const PriceEntry&) const = default;
};

struct PriceList {
  std::vector<PriceEntry> entries;    // in file order, each code once
  std::vector<std::string> warnings;  // Windows-1254, one text each
};

// Reads the file by its extension (.csv, .xlsx or .xls, in any letter case). Throws
// tolvar::Error naming the file: kDamaged with the line ("satır 12") or the cell ("B12
// hücresi") and the reason for a bad code or price; kInvalidArgument for another extension;
// the readers' own errors for a file that cannot be read.
PriceList ReadPriceListFile(const std::filesystem::path& file);

// The .csv form over the file's octets; `file` only names it in messages.
PriceList ParsePriceListCsv(std::string_view octets, const std::filesystem::path& file);

// The price list of a sheet's cells.
PriceList PriceListFromSheet(const SheetCells& cells, const std::filesystem::path& file);

// The exact stored form: the header "GTIN;DSFZARAR", then one "code;price" line each, CR LF,
// the price as the shortest decimal text that reads back as the same double (std::to_chars).
// ParsePriceListCsv reads it back bit for bit.
std::string PriceListCsvText(const std::vector<PriceEntry>& entries);

}  // namespace tolvar

#endif  // TOLVAR_STORE_PRICE_LIST_FILE_H_
