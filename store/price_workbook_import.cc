/*
 * Fills the in-memory price table from the .xls price workbook carried in the embedded store.
 * ImportPriceWorkbook writes the store item to a file. ReadPriceWorkbook opens that file through
 * Workbook and appends one table row per sheet row. Workbook owns the FreeXL handle, and every
 * FreeXL return code passes through Unreadable, which throws a tolvar::Error, so a read stops at
 * the first failure. Text prices go through ParsePriceText and numeric codes through
 * BarcodeFromNumber. The wait indicator is begun before the rows are appended and ended on every
 * exit after that.
 */
#include "store/price_workbook_import.h"

#include <freexl.h>

#include <string>
#include <system_error>

#include "core/cp1254.h"
#include "core/error.h"
#include "core/loss_tables.h"
#include "core/narrow_file_name.h"
#include "core/text_file.h"
#include "store/embedded_store.h"
#include "store/price_cell.h"

namespace tolvar {
namespace {

std::string FreeXlReason(int code) {
  switch (code) {
    case FREEXL_FILE_NOT_FOUND:
      return "dosya bulunamad\xFD";
    case FREEXL_INSUFFICIENT_MEMORY:
      return "bellek yetersiz";
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
      return "Excel 97-2003 \xE7"
             "al\xFD\xFEma kitab\xFD de\xF0il";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
      return "\xE7"
             "al\xFD\xFEma kitab\xFD bulunamad\xFD";
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX:
      return "\xE7"
             "al\xFD\xFEma sayfas\xFD yok";
    default:
      return "dosya bozuk (FreeXL hata kodu " + std::to_string(code) + ")";
  }
}

// Only a missing file and a lack of memory get their own kinds; every other code counts as damage.
ErrorKind FreeXlKind(int code) {
  switch (code) {
    case FREEXL_FILE_NOT_FOUND:
      return ErrorKind::kFileNotFound;
    case FREEXL_INSUFFICIENT_MEMORY:
      return ErrorKind::kOutOfMemory;
    default:
      return ErrorKind::kDamaged;
  }
}

[[noreturn]] void Unreadable(const std::filesystem::path& workbook, int code) {
  throw Error(FreeXlKind(code),
              "Fiyat listesi okunamad\xFD: \"" + PathText(workbook) + "\". " + FreeXlReason(code));
}

class Workbook {
 public:
  // FreeXL opens by narrow name only; a temporary copy made for that outlives the handle.
  explicit Workbook(const std::filesystem::path& path) : path_(path), name_(path) {
    const int rc = freexl_open(name_.c_str(), &handle_);
    if (rc != FREEXL_OK) {
      // A constructor that throws runs no destructor, so Close has to be called here before
      // throwing.
      Close();
      Unreadable(path_, rc);
    }
  }
  ~Workbook() { Close(); }
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  void Check(int rc) const {
    if (rc != FREEXL_OK) Unreadable(path_, rc);
  }
  const void* handle() const { return handle_; }

 private:
  void Close() {
    // Setting handle_ to null keeps a second Close from closing the handle again.
    if (handle_ != nullptr) freexl_close(handle_);
    handle_ = nullptr;
  }

  std::filesystem::path path_;
  NarrowFileName name_;
  const void* handle_ = nullptr;
};

bool IsText(const FreeXL_CellValue& cell) {
  // Date and time cells are treated as text, using their text_value.
  return cell.type == FREEXL_CELL_TEXT || cell.type == FREEXL_CELL_SST_TEXT ||
         cell.type == FREEXL_CELL_DATE || cell.type == FREEXL_CELL_DATETIME ||
         cell.type == FREEXL_CELL_TIME;
}

// An empty text counts as no value.
bool HasValue(const FreeXL_CellValue& cell) {
  if (cell.type == FREEXL_CELL_INT || cell.type == FREEXL_CELL_DOUBLE) return true;
  // A null or empty text counts as a missing cell.
  return IsText(cell) && cell.value.text_value != nullptr && cell.value.text_value[0] != '\0';
}

double NumberOf(const FreeXL_CellValue& cell) {
  return cell.type == FREEXL_CELL_INT ? cell.value.int_value : cell.value.double_value;
}

}  // namespace

void ReadPriceWorkbook(const std::filesystem::path& path, MemTable& priceTable,
                       WaitIndicator* wait) {
  Workbook book(path);
  const void* xls = book.handle();
  // Sheet index 0 is the first sheet.
  book.Check(freexl_select_active_worksheet(xls, 0));
  unsigned int rows = 0;
  unsigned short columns = 0;
  book.Check(freexl_worksheet_dimensions(xls, &rows, &columns));

  auto cellAt = [&](unsigned int row, unsigned short column) {
    FreeXL_CellValue cell{};
    cell.type = FREEXL_CELL_NULL;
    // A column beyond the sheet's width reads as empty instead of being asked of FreeXL, so a
    // one-column sheet still gives an empty B. The row is not checked, so callers must keep it
    // below `rows`.
    if (column < columns) book.Check(freexl_get_cell_value(xls, row, column, &cell));
    return cell;
  };
  // The last row that holds a cell in any column.
  unsigned int end = rows;
  // Trailing rows with no cell in any column are dropped. With 10 rows whose last 3 are empty, end
  // becomes 7 and sheet rows 2 to 7 are read.
  while (end > 0) {
    bool any = false;
    for (unsigned short c = 0; c < columns && !any; ++c)
      any = cellAt(end - 1, c).type != FREEXL_CELL_NULL;
    if (any) break;
    --end;
  }

  if (wait != nullptr) wait->Begin();
  // EndWait ends the indicator when the function is left, also when a Check inside the loop
  // throws.
  struct EndWait {
    WaitIndicator* wait;
    ~EndWait() {
      if (wait != nullptr) wait->End();
    }
  } endWait{wait};

  // Row 0 is the header.
  for (unsigned int row = 1; row < end; ++row) {
    const FreeXL_CellValue a = cellAt(row, 0);
    const FreeXL_CellValue b = cellAt(row, 1);

    std::optional<double> price;
    if (HasValue(b)) {
      if (IsText(b)) {
        const PriceText parsed = ParsePriceText(Utf8ToCp1254(b.value.text_value));
        if (parsed.kind == PriceText::Kind::kInvalid) continue;  // the row is left out
        // kNoValue leaves the price unset; the row is still appended with an empty Fiyat.
        if (parsed.kind == PriceText::Kind::kValue) price = parsed.value;
      } else {
        price = NumberOf(b);
      }
    }

    // Empty rows inside the range are appended too, as table rows with both fields empty.
    priceTable.Append();
    if (HasValue(a)) {
      // A text code is stored as it stands, neither trimmed nor checked.
      priceTable.SetText(price_field::kBarkod, IsText(a) ? Utf8ToCp1254(a.value.text_value)
                                                         : BarcodeFromNumber(NumberOf(a)));
    }
    if (price) priceTable.SetFloat(price_field::kFiyat, *price);
    priceTable.Post();
  }
}

void ImportPriceWorkbook(const Storage& store, const std::filesystem::path& workbook,
                         MemTable& priceTable, WaitIndicator* wait, const std::string* unpacked) {
  if (!priceTable.Active()) priceTable.Open();
  if (unpacked != nullptr) {
    // A failure to write the file throws before the try, so the earlier file is not removed.
    store.SaveToFile(store.ItemAt(kPriceWorkbookItem), workbook, *unpacked);
  } else {
    store.SaveToFile(store.ItemAt(kPriceWorkbookItem), workbook);
  }
  try {
    ReadPriceWorkbook(workbook, priceTable, wait);
  } catch (...) {
    // The file is this call's own; a failed import takes it away again.
    std::error_code ignored;
    // The error_code overload keeps a failing removal from replacing the error being passed on.
    std::filesystem::remove(workbook, ignored);
    throw;
  }
  // The table moves to its first row only after a successful read.
  priceTable.First();
}

}  // namespace tolvar
