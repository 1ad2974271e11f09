#include "store/embedded_reference_data.h"

#include "store/embedded_store.h"

namespace tolvar {

void EmbeddedReferenceData::ImportPrices(MemTable& priceTable,
                                         const std::filesystem::path& workbook) {
  ImportPriceWorkbook(store_, workbook, priceTable, wait_);
}

void EmbeddedReferenceData::WriteReferenceList(ReferenceListKind kind,
                                               const std::filesystem::path& file) {
  int item = kPriceCutListItem;
  if (kind == ReferenceListKind::kKki) item = kKkiListItem;
  if (kind == ReferenceListKind::kBothCauses) item = kBothCausesListItem;
  store_.SaveToFile(store_.ItemAt(item), file);
}

}  // namespace tolvar
