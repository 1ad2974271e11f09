// Filling the price table from the price workbook carried in the embedded store.
#ifndef TOLVAR_STORE_PRICE_WORKBOOK_IMPORT_H_
#define TOLVAR_STORE_PRICE_WORKBOOK_IMPORT_H_

#include <filesystem>
#include <string>

#include "core/mem_table.h"
#include "core/wait_indicator.h"
#include "store/storage.h"

namespace tolvar {

// Appends to the price table (Barkod text(20), Fiyat float) one row for every row of the
// workbook's first sheet from row 2 to the last row that holds a cell: column A gives Barkod,
// column B Fiyat. A number cell gives its number (a GTIN its digits), a text cell its text (a
// price by ParsePriceText); a missing or empty cell leaves its field empty. A row whose price
// text is not a number is left out. Rows already in the table stay; nothing is looked up.
//
// Throws tolvar::Error naming the file when the workbook cannot be opened or read: an
// unreadable price list must stop a calculation rather than leave every pack unpriced.
void ReadPriceWorkbook(const std::filesystem::path& workbook, MemTable& priceTable,
                       WaitIndicator* wait = nullptr);

// Opens the price table when it is closed, writes the store's price workbook item to
// `workbook` (replacing any earlier copy; when it cannot be written the store's error leaves
// this function before anything is imported and the earlier file as it was) and reads it with
// ReadPriceWorkbook, showing the wait indicator while the rows are transferred. When reading
// fails the file written is removed before the error goes on. Leaves the table on its first
// row.
// `unpacked` (or null) is the item's file as Storage::UnpackedAhead() gave it.
void ImportPriceWorkbook(const Storage& store, const std::filesystem::path& workbook,
                         MemTable& priceTable, WaitIndicator* wait = nullptr,
                         const std::string* unpacked = nullptr);

}  // namespace tolvar

#endif  // TOLVAR_STORE_PRICE_WORKBOOK_IMPORT_H_
