#include "core/loss_pass.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

#include "core/classified_lines.h"
#include "core/error.h"
#include "core/file_error.h"
#include "core/line_reader.h"
#include "core/pack_catalog.h"
#include "core/pack_price.h"
#include "core/text_hash.h"

namespace tolvar {
namespace {

// Resumes view refresh on scope exit, so a failed pass leaves no view frozen.
class RefreshResumer {
 public:
  explicit RefreshResumer(MemTable& table) : table_(table) {}
  ~RefreshResumer() { table_.EnableControls(); }
  RefreshResumer(const RefreshResumer&) = delete;
  RefreshResumer& operator=(const RefreshResumer&) = delete;

 private:
  MemTable& table_;
};

}  // namespace

std::string_view CategoryText(Category category) {
  switch (category) {
    case Category::kPriceCutOnly:
      return "Fiyat \xDDndirimi";
    case Category::kBothCauses:
      return "Fiyat/Kamu";
    case Category::kKkiOnly:
      return "Kamu \xDDndirimi";
  }
  return {};
}

MemTable& CategoryTable(LossTables& tables, Category category) {
  switch (category) {
    case Category::kPriceCutOnly:
      return tables.memFiyatDusen;
    case Category::kBothCauses:
      return tables.memFiyatKKI;
    case Category::kKkiOnly:
      break;
  }
  return tables.memKKIArtan;
}

namespace {

// Where each firm's rows were last found in the three category tables and the invoice table,
// so that most packs reach their firm's rows without a lookup by name. A remembered row is
// used only after its stored name is compared with the line's (IsFirmRow), so the memory can
// be wrong without harm: a firm it does not know, or a slot two firms share, takes the lookup.
// The names are hashed here once per pack instead of by each table's lookup.
class FirmRows {
 public:
  // The rows remembered for a firm name: one per category table (by Category), then the
  // invoice table's; -1 where none is.
  struct Entry {
    std::array<int, 3> categoryRows{-1, -1, -1};
    int invoiceRow = -1;
    int warehouseRow = -1;  // of the warehouse invoice table, for the warehouse seen last
  };
  // Any hash of the name will do: a slot is only a guess, checked against the stored name.
  Entry& For(std::uint64_t firmNameHash) {
    return slots_[static_cast<std::size_t>(firmNameHash) & (kSlots - 1)];
  }

 private:
  static constexpr std::size_t kSlots = 4096;
  std::array<Entry, kSlots> slots_;
};

void AddPackToFirm(LossTables& tables, Category category, const StockLossFields& line,
                   const PackAmounts& amounts, PassContext& context, FirmRows* firmRows,
                   std::uint64_t firmNameHash) {
  MemTable& categoryTable = CategoryTable(tables, category);
  MemTable& invoiceTable = tables.memRapor;
  FirmRows::Entry unremembered;
  FirmRows::Entry& remembered = firmRows != nullptr ? firmRows->For(firmNameHash) : unremembered;
  int& categoryRow = remembered.categoryRows[static_cast<std::size_t>(category)];
  if (IsFirmRow(categoryTable, categoryRow, line.firmName)) {
    AddToFirmTotal(categoryTable, categoryRow, amounts.loss);
  } else {
    AccumulateFirmTotal(categoryTable, line.firmName, amounts.loss);
    categoryRow = categoryTable.CurrentRow();
  }
  if (IsFirmRow(invoiceTable, remembered.invoiceRow, line.firmName)) {
    AddToInvoice(invoiceTable, remembered.invoiceRow, amounts.loss, amounts.vatBase, amounts.vat);
  } else {
    AccumulateInvoice(invoiceTable, line.firmName, amounts.loss, amounts.vatBase, amounts.vat,
                      context.rowInputs.RegistryNumber(), line.warehouseName,
                      context.pharmacy.pharmacyName, context.pharmacy.pharmacyGln);
    remembered.invoiceRow = invoiceTable.CurrentRow();
  }
  AccumulateWarehouseInvoice(tables.memDepoFatura, line.warehouseName, line.firmName,
                             amounts.loss, amounts.vatBase, amounts.vat, remembered.warehouseRow);
}

// Records a classified pack; the detail key is looked up once. `known` holds the pack's amounts
// when the catalog gave them, else the price table is asked. `firmRows` (or null) remembers
// where the firms' rows are; `prepared` (or null) holds the pack's detail texts made ahead, and
// they are made here otherwise, in `scratch`.
void RecordPack(Category category, const StockLossFields& line, const PackAmounts* known,
                PassContext& context, std::string& scratch, FirmRows* firmRows,
                const PreparedDetailTexts* prepared) {
  LossTables& tables = context.tables;
  MemTable& detail = tables.memStokZarar;
  PreparedDetailTexts preparedHere;
  if (prepared == nullptr) {
    const DetailTextWidths widths = DetailWidths(detail);
    scratch.clear();
    scratch.reserve(static_cast<std::size_t>(std::max(widths.barcode, 0)));
    PrepareDetailTexts(widths, line.firmName, line.barcode, line.serialNumber, line.drugName,
                       scratch, preparedHere);
    prepared = &preparedHere;
  }
  // A repeated pack is recorded once: totals and detail list must agree, or a firm would be
  // invoiced twice for one physical pack.
  if (!StartDetailRow(detail, *prepared)) return;
  MemTable& prices = tables.memFiyatListesi;
  if (!prices.Active()) prices.Open();  // as LookUpPackPrice does
  const PackAmounts amounts = known != nullptr ? *known : LookUpPackPrice(prices, line.barcode);
  if (amounts.found) {
    // The firms' rows are remembered by the hash of the name as the detail table keeps it.
    AddPackToFirm(tables, category, line, amounts, context, firmRows, prepared->firmName.hash);
  }
  FinishDetailRow(detail, CategoryText(category), *prepared, context.rowInputs.WarehouseName(),
                  line.warehouseName, amounts.loss, context.rowCounter);
}

}  // namespace

std::optional<Category> ClassifyPack(PassKind kind, std::string_view barcode,
                                     const ReferenceLists& lists, bool priceCutListChosen) {
  return ClassifyByMembership(kind, IsInReferenceList(lists.priceCut, barcode),
                              IsInReferenceList(lists.kki, barcode),
                              IsInReferenceList(lists.bothCauses, barcode), priceCutListChosen);
}

ListFindings RunLossPass(PassKind kind, const std::filesystem::path& listPath,
                         PassContext& context) {
  SurveyedList list(listPath);
  return RunLossPass(kind, list, context);
}

ListFindings RunLossPass(PassKind kind, SurveyedList& list, PassContext& context) {
  MemTable& categoryTable =
      kind == PassKind::kPriceCut ? context.tables.memFiyatDusen : context.tables.memKKIArtan;
  categoryTable.Open();
  categoryTable.DisableControls();
  RefreshResumer resumeCategory(categoryTable);
  std::optional<RefreshResumer> resumeBothCauses;
  if (kind == PassKind::kPriceCut) resumeBothCauses.emplace(context.tables.memFiyatKKI);
  MemTable& detail = context.tables.memStokZarar;
  // Every pack gets its detail row and a repeated pack is known by it: without the table a pack
  // listed twice could not be told from two packs.
  if (!detail.Active()) throw Error(ErrorKind::kOther, detail.Name() + ": tablo kapal\xFD");

  ListFindings findings;
  try {
    // The list is read in chunks: once to count its lines for the progress maximum, once to
    // record them. Reading, cutting and classifying run a few batches ahead on a helper thread
    // (core/classified_lines.h); the lines are recorded here, in their order.
    LineReader& reader = list.Reader();
    const std::uint64_t lineCount = reader.CountLines();
    const ProgressScale scale(lineCount);
    // Every line may add a detail row.
    detail.Reserve(static_cast<std::size_t>(detail.RecordCount()) +
                   static_cast<std::size_t>(std::min<std::uint64_t>(lineCount, SIZE_MAX / 2)));
    context.progress.SetMaximum(scale.maximum());
    const PackCatalog catalog(context.lists, context.tables.memFiyatListesi);
    std::string scratch;
    const auto firmRows = std::make_unique<FirmRows>();
    std::uint64_t index = 0;
    ClassifiedLines lines(reader, kind, catalog, context.lists, context.priceCutListChosen,
                          DetailWidths(detail));
    while (const ClassifiedLine* line = lines.Next()) {
      if (!line->header && !line->raw.empty()) {
        ++findings.dataLines;
        if (!line->isCode) findings.unreadLines.push_back(index + 1);
      }
      if (line->category) {
        const PreparedDetailTexts* prepared = line->prepared ? &line->detailTexts : nullptr;
        if (line->isCode) {
          const PackAmounts amounts =
              line->entry != nullptr ? catalog.Amounts(*line->entry) : PackAmounts{};
          RecordPack(*line->category, line->fields, &amounts, context, scratch, firmRows.get(),
                     prepared);
        } else {
          RecordPack(*line->category, line->fields, nullptr, context, scratch, firmRows.get(),
                     prepared);
        }
      }
      context.progress.SetPosition(scale.Position(index++));
      context.progress.ProcessEvents();
    }
    // Every line has been handed out: the reader's helper is done with it.
    findings.invalidUtf8Lines = reader.InvalidUtf8Lines();
  } catch (const std::bad_alloc&) {
    throw FileError(FileAction::kRead, list.path(), ErrorKind::kOutOfMemory);
  }
  return findings;
}

ProgressScale::ProgressScale(std::uint64_t lines) : lines_(lines) {
  constexpr std::uint64_t kIntMax = std::numeric_limits<int>::max();
  if (lines == 0) {
    maximum_ = -1;
  } else if (lines - 1 <= kIntMax) {
    maximum_ = static_cast<int>(lines - 1);
  } else {
    maximum_ = std::numeric_limits<int>::max();
    scaled_ = true;
  }
}

int ProgressScale::Position(std::uint64_t index) const {
  if (!scaled_) return static_cast<int>(index);
  if (index >= lines_ - 1) return maximum_;
  // Double precision is far finer than any bar can show.
  return static_cast<int>(static_cast<double>(index) / static_cast<double>(lines_ - 1) *
                          static_cast<double>(maximum_));
}

}  // namespace tolvar
