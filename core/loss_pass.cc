#include "core/loss_pass.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <utility>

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
  // The warehouses whose rows a firm's entry keeps (Warehouses' first indexes).
  static constexpr int kKeptWarehouses = 8;
  // The rows remembered for a firm name: one per category table (by Category), then the
  // invoice table's, then the warehouse invoice table's by warehouse; -1 where none is.
  struct Entry {
    std::array<int, 3> categoryRows{-1, -1, -1};
    int invoiceRow = -1;
    std::array<int, kKeptWarehouses> warehouseRows{-1, -1, -1, -1, -1, -1, -1, -1};
  };
  // Any hash of the name will do: a slot is only a guess, checked against the stored name.
  Entry& For(std::uint64_t firmNameHash) {
    return slots_[static_cast<std::size_t>(firmNameHash) & (kSlots - 1)];
  }

 private:
  static constexpr std::size_t kSlots = 4096;
  std::array<Entry, kSlots> slots_;
};

// The warehouse names met in a pass: few in any list. A line's name is found among them by
// comparing texts (the one met last first), and each comes with its text prepared for the
// detail table once, so that neither is hashed for every pack.
class Warehouses {
 public:
  static constexpr int kMax = 64;  // more are taken as they come, without an index

  explicit Warehouses(int detailWidth) : detailWidth_(detailWidth) {}

  // The name's index, or -1 when kMax names are known already and it is not among them.
  int IndexOf(std::string_view name) {
    if (last_ >= 0 && known_[static_cast<std::size_t>(last_)]->name == name) return last_;
    for (std::size_t i = 0; i < known_.size(); ++i) {
      if (known_[i]->name == name) return last_ = static_cast<int>(i);
    }
    if (known_.size() >= kMax) return -1;
    auto added = std::make_unique<Known>();
    added->name.assign(name);
    added->detail = MemTable::PrepareText(added->name, detailWidth_);
    known_.push_back(std::move(added));
    return last_ = static_cast<int>(known_.size()) - 1;
  }
  const MemTable::PreparedText& Detail(int index) const {
    return known_[static_cast<std::size_t>(index)]->detail;
  }
  // A detail row that holds the warehouse's name, or -1 before the first.
  int& DetailRow(int index) { return known_[static_cast<std::size_t>(index)]->detailRow; }

 private:
  struct Known {
    std::string name;
    MemTable::PreparedText detail;  // a view of `name`
    int detailRow = -1;
  };
  int detailWidth_;
  std::vector<std::unique_ptr<Known>> known_;
  int last_ = -1;
};

// The sums of the warehouse invoice table's rows that a pass adds to, kept beside the table
// while the pass runs and written into it when the pass ends: the same additions in the same
// order, without the table's checks and change reports for every pack. A row's sums start from
// what the table holds when the pass first adds to it.
class WarehouseSums {
 public:
  explicit WarehouseSums(MemTable& table) : table_(table) {}

  void Add(int row, const PackAmounts& amounts) {
    const auto r = static_cast<std::size_t>(row);
    if (r >= sums_.size()) sums_.resize(r + 1);
    Sums& sums = sums_[r];
    if (!sums.taken) {
      using namespace warehouse_field;
      sums = {true, table_.Integer(row, kAdet), table_.Float(row, kTutar),
              table_.Float(row, kKDVMatrahi), table_.Float(row, kKDV)};
      taken_.push_back(row);
    }
    sums.packs += 1;
    sums.loss += amounts.loss;
    sums.vatBase += amounts.vatBase;
    sums.vat += amounts.vat;
  }

  void WriteBack() {
    using namespace warehouse_field;
    for (const int row : taken_) {
      Sums& sums = sums_[static_cast<std::size_t>(row)];
      table_.Assign(row, {{kAdet, static_cast<double>(sums.packs)},
                          {kTutar, sums.loss},
                          {kKDVMatrahi, sums.vatBase},
                          {kKDV, sums.vat}});
      sums.taken = false;
    }
    taken_.clear();
  }

 private:
  struct Sums {
    bool taken = false;
    std::int32_t packs = 0;
    double loss = 0;
    double vatBase = 0;
    double vat = 0;
  };
  MemTable& table_;
  std::vector<Sums> sums_;  // by row
  std::vector<int> taken_;
};

void AddPackToFirm(LossTables& tables, Category category, const StockLossFields& line,
                   const PackAmounts& amounts, PassContext& context, FirmRows* firmRows,
                   std::uint64_t firmNameHash, int warehouse, WarehouseSums& warehouseSums) {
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
    // The entry is this firm's now: rows kept for another firm must go.
    remembered.warehouseRows.fill(-1);
  }
  // The entry belongs to the line's firm (its invoice row says so, or it was just made so), and
  // a warehouse's index is fixed for the pass: a kept row is the row of this firm and warehouse.
  const bool kept = warehouse >= 0 && warehouse < FirmRows::kKeptWarehouses;
  int unkept = -1;
  int& warehouseRow =
      kept ? remembered.warehouseRows[static_cast<std::size_t>(warehouse)] : unkept;
  if (kept && warehouseRow >= 0) {
    warehouseSums.Add(warehouseRow, amounts);
  } else if (!LocateOrAddWarehouseRow(tables.memDepoFatura, line.warehouseName, line.firmName,
                                      amounts.loss, amounts.vatBase, amounts.vat,
                                      warehouseRow)) {
    warehouseSums.Add(warehouseRow, amounts);
  }
}

// What a pass keeps from one pack to the next so that repeated work is done once.
struct PassMemory {
  PassMemory(const MemTable& detail, MemTable& warehouseTable, std::string typed)
      : firmRows(std::make_unique<FirmRows>()),
        warehouses(detail.Fields()[detail_field::kListeDepoAdi].size),
        warehouseSums(warehouseTable),
        typedWarehouse(std::move(typed)) {}

  std::string scratch;
  std::unique_ptr<FirmRows> firmRows;  // where the firms' rows are
  Warehouses warehouses;
  WarehouseSums warehouseSums;
  // The warehouse the user typed, read once: the calculation hands the pass the texts it read
  // when the run started, so they cannot change while it runs.
  std::string typedWarehouse;
  // A detail row this pass wrote for each category, and the last one it wrote, or -1.
  std::array<int, 3> categoryRows{-1, -1, -1};
  int lastDetailRow = -1;
};

// Records a classified pack; the detail key is looked up once. `known` holds the pack's amounts
// when the catalog gave them, else the price table is asked. `prepared` (or null) holds the
// pack's detail texts made ahead, and they are made here otherwise.
void RecordPack(Category category, const StockLossFields& line, const PackAmounts* known,
                PassContext& context, PassMemory& memory, const PreparedDetailTexts* prepared) {
  LossTables& tables = context.tables;
  MemTable& detail = tables.memStokZarar;
  PreparedDetailTexts preparedHere;
  if (prepared == nullptr) {
    const DetailTextWidths widths = DetailWidths(detail);
    std::string& scratch = memory.scratch;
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
  const PackAmounts amounts =
      known != nullptr ? *known : LookUpPackPrice(prices, line.barcode, context.vatRate);
  const int warehouse = memory.warehouses.IndexOf(line.warehouseName);
  if (amounts.found) {
    // The firms' rows are remembered by the hash of the name as the detail table keeps it.
    AddPackToFirm(tables, category, line, amounts, context, memory.firmRows.get(),
                  prepared->firmName.hash, warehouse, memory.warehouseSums);
  }
  int& categoryRow = memory.categoryRows[static_cast<std::size_t>(category)];
  DetailTextRows sameTexts{categoryRow, memory.lastDetailRow, -1};
  if (warehouse < 0) {
    FinishDetailRow(detail, CategoryText(category), *prepared, memory.typedWarehouse,
                    MemTable::PrepareText(line.warehouseName,
                                          detail.Fields()[detail_field::kListeDepoAdi].size),
                    amounts.loss, context.rowCounter, sameTexts);
  } else {
    int& rowWithWarehouse = memory.warehouses.DetailRow(warehouse);
    sameTexts.lineWarehouse = rowWithWarehouse;
    FinishDetailRow(detail, CategoryText(category), *prepared, memory.typedWarehouse,
                    memory.warehouses.Detail(warehouse), amounts.loss, context.rowCounter,
                    sameTexts);
    rowWithWarehouse = detail.CurrentRow();
  }
  categoryRow = memory.lastDetailRow = detail.CurrentRow();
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
    const PackCatalog catalog(context.lists, context.tables.memFiyatListesi, context.vatRate);
    PassMemory memory(detail, context.tables.memDepoFatura, context.rowInputs.WarehouseName());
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
          RecordPack(*line->category, line->fields, &amounts, context, memory, prepared);
        } else {
          RecordPack(*line->category, line->fields, nullptr, context, memory, prepared);
        }
      }
      context.progress.SetPosition(scale.Position(index++));
      context.progress.ProcessEvents();
    }
    memory.warehouseSums.WriteBack();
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
