#include "core/loss_pass.h"

#include <limits>
#include <new>

#include "core/file_error.h"
#include "core/pack_price.h"
#include "core/text_file.h"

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

std::optional<Category> ClassifyPack(PassKind kind, std::string_view barcode,
                                     const ReferenceLists& lists, bool priceCutListChosen) {
  const bool inBoth = IsInReferenceList(lists.bothCauses, barcode);
  if (kind == PassKind::kPriceCut) {
    if (inBoth) return Category::kBothCauses;
    if (IsInReferenceList(lists.priceCut, barcode)) return Category::kPriceCutOnly;
    return std::nullopt;
  }
  if (!priceCutListChosen && inBoth) return Category::kBothCauses;
  if (!inBoth && IsInReferenceList(lists.kki, barcode)) return Category::kKkiOnly;
  return std::nullopt;
}

void RecordLossPack(Category category, const StockLossLine& line, PassContext& context) {
  LossTables& tables = context.tables;
  // A repeated pack is recorded once: totals and detail list must agree, or a firm would be
  // invoiced twice for one physical pack.
  if (HasDetailRow(tables.memStokZarar, line.firmName, line.barcode, line.serialNumber)) return;

  const PackAmounts amounts = LookUpPackPrice(tables.memFiyatListesi, line.barcode);
  if (amounts.found) {
    AccumulateFirmTotal(CategoryTable(tables, category), line.firmName, amounts.loss);
    AccumulateInvoice(tables.memRapor, line.firmName, amounts.loss, amounts.vatBase, amounts.vat,
                      context.rowInputs.RegistryNumber(), line.warehouseName,
                      context.pharmacy.pharmacyName, context.pharmacy.pharmacyGln);
  }
  AppendDetailRow(tables.memStokZarar, CategoryText(category), line.firmName, line.barcode,
                  line.drugName, line.serialNumber, context.rowInputs.WarehouseName(),
                  amounts.loss, context.rowCounter);
}

void RunLossPass(PassKind kind, const std::filesystem::path& listPath, PassContext& context) {
  MemTable& categoryTable =
      kind == PassKind::kPriceCut ? context.tables.memFiyatDusen : context.tables.memKKIArtan;
  categoryTable.Open();
  categoryTable.DisableControls();
  RefreshResumer resumeCategory(categoryTable);
  std::optional<RefreshResumer> resumeBothCauses;
  if (kind == PassKind::kPriceCut) resumeBothCauses.emplace(context.tables.memFiyatKKI);

  try {
    // The lines are cut from the file's text as they are processed; the text is the only copy.
    const std::string text = ReadStockLossListText(listPath);
    const ProgressScale scale(CountLines(text));
    context.progress.SetMaximum(scale.maximum());
    std::uint64_t index = 0;
    ForEachLine(text, [&](std::string_view rawLine) {
      if (!IsStockLossHeader(rawLine)) {
        const StockLossLine line = ParseStockLossLine(rawLine);
        if (const auto category =
                ClassifyPack(kind, line.barcode, context.lists, context.priceCutListChosen)) {
          RecordLossPack(*category, line, context);
        }
      }
      context.progress.SetPosition(scale.Position(index++));
      context.progress.ProcessEvents();
    });
  } catch (const std::bad_alloc&) {
    throw FileError(FileAction::kRead, listPath, ErrorKind::kOutOfMemory);
  }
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
