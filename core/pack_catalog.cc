/*
 * Builds the code table in two passes: first every code of the three lists, with its list bit
 * added, then the price table's 13-digit barcodes. Each entry stores an index into amounts_, which
 * is filled only for the first price row of each code.
 */
#include "core/pack_catalog.h"

#include "core/loss_tables.h"
#include "core/text_hash.h"

namespace tolvar {

// Returns the raw hash; callers mask it to the table size.
std::size_t PackCatalog::Slot(std::uint64_t code) { return static_cast<std::size_t>(MixHash(code)); }

PackCatalog::PackCatalog(const ReferenceLists& lists, const MemTable& priceTable, int vatRate) {
  // 1024 slots, a power of two that doubling keeps, so & mask can stand in for a modulo.
  entries_.assign(1024, Entry{kFree, kNoPrice, 0});

  const struct {
    const ReferenceList& list;
    std::uint8_t bit;
  } sources[] = {{lists.priceCut, kInPriceCut}, {lists.kki, kInKki}, {lists.bothCauses, kInBothCauses}};
  for (const auto& source : sources) {
    for (std::uint64_t code : source.list.Codes()) Insert(code).lists |= source.bit;
  }
  if (!priceTable.Active()) return;
  for (int row = 0; row < priceTable.RecordCount(); ++row) {
    std::uint64_t code = 0;
    if (!CodeNumber(priceTable.TextView(row, price_field::kBarkod), code)) continue;
    Entry& entry = Insert(code);
    // Only a code that has no price yet gets amounts, so later rows with the same code are
    // skipped.
    if (entry.price == kNoPrice) {
      entry.price = static_cast<std::uint32_t>(amounts_.size());
      amounts_.push_back(AmountsForPrice(priceTable.Float(row, price_field::kFiyat), vatRate));
    }
  }
}

PackCatalog::Entry& PackCatalog::Insert(std::uint64_t code) {
  // For example, with 1024 slots and 512 used, the next call doubles the table to 2048 before
  // probing.
  if ((used_ + 1) * 2 > entries_.size()) {
    std::vector<Entry> old(entries_.size() * 2, Entry{kFree, kNoPrice, 0});
    old.swap(entries_);
    const std::size_t mask = entries_.size() - 1;
    // Old entries are placed again under the new mask by the same linear probing.
    for (const Entry& entry : old) {
      if (entry.code == kFree) continue;
      std::size_t i = Slot(entry.code) & mask;
      while (entries_[i].code != kFree) i = (i + 1) & mask;
      entries_[i] = entry;
    }
  }
  const std::size_t mask = entries_.size() - 1;
  std::size_t i = Slot(code) & mask;
  // Because the table is at most half full, the probe always reaches a free slot and stops.
  for (; entries_[i].code != kFree; i = (i + 1) & mask) {
    if (entries_[i].code == code) return entries_[i];
  }
  ++used_;
  // A new slot still holds kNoPrice and no list bits from its initial fill.
  entries_[i].code = code;
  return entries_[i];
}

}  // namespace tolvar
