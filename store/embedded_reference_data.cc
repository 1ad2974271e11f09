#include "store/embedded_reference_data.h"

#include "store/embedded_store.h"

namespace tolvar {

namespace {

int ListItem(ReferenceListKind kind) {
  switch (kind) {
    case ReferenceListKind::kKki:
      return kKkiListItem;
    case ReferenceListKind::kBothCauses:
      return kBothCausesListItem;
    case ReferenceListKind::kPriceCut:
      break;
  }
  return kPriceCutListItem;
}

}  // namespace

void EmbeddedReferenceData::PrepareAhead() noexcept {
  try {
    for (const int item :
         {kPriceWorkbookItem, kPriceCutListItem, kKkiListItem, kBothCausesListItem}) {
      if (std::optional<std::string> file = store_.UnpackedAhead(store_.ItemAt(item))) {
        unpacked_[item] = std::move(*file);
      }
    }
  } catch (...) {
    // Not enough memory to keep them: the items are unpacked as they are written.
  }
}

void EmbeddedReferenceData::ImportPrices(MemTable& priceTable,
                                         const std::filesystem::path& workbook) {
  // Each file is written once from what was unpacked ahead; a later call unpacks afresh.
  const auto ahead = unpacked_.extract(kPriceWorkbookItem);
  ImportPriceWorkbook(store_, workbook, priceTable, wait_, ahead ? &ahead.mapped() : nullptr);
}

void EmbeddedReferenceData::WriteReferenceList(ReferenceListKind kind,
                                               const std::filesystem::path& file) {
  const int item = ListItem(kind);
  const auto ahead = unpacked_.extract(item);
  if (ahead) {
    store_.SaveToFile(store_.ItemAt(item), file, ahead.mapped());
  } else {
    store_.SaveToFile(store_.ItemAt(item), file);
  }
}

}  // namespace tolvar
