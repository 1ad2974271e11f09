#include "core/pack_catalog.h"

#include "core/loss_tables.h"
#include "core/text_hash.h"

namespace tolvar {

PackCatalog::PackCatalog(const ReferenceLists& lists, const MemTable& priceTable) {
  const std::size_t expected =
      lists.priceCut.Codes().size() + lists.kki.Codes().size() +
      static_cast<std::size_t>(priceTable.Active() ? priceTable.RecordCount() : 0);
  std::size_t size = 16;
  while (size < expected * 2) size *= 2;
  slots_.assign(size, 0);
  entries_.reserve(expected);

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
    if (!entry.amounts.found) entry.amounts = AmountsForPrice(priceTable.Float(row, price_field::kFiyat));
  }
}

PackCatalog::Entry& PackCatalog::Insert(std::uint64_t code) {
  if ((entries_.size() + 1) * 2 > slots_.size()) {
    std::vector<std::int32_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t e = 0; e < entries_.size(); ++e) {
      std::size_t i = MixHash(entries_[e].code) & mask;
      while (slots_[i] != 0) i = (i + 1) & mask;
      slots_[i] = static_cast<std::int32_t>(e + 1);
    }
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = MixHash(code) & mask;
  for (; slots_[i] != 0; i = (i + 1) & mask) {
    Entry& entry = entries_[static_cast<std::size_t>(slots_[i] - 1)];
    if (entry.code == code) return entry;
  }
  entries_.push_back(Entry{code, 0, PackAmounts{}});
  slots_[i] = static_cast<std::int32_t>(entries_.size());
  return entries_.back();
}

const PackCatalog::Entry* PackCatalog::Find(std::uint64_t code) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = MixHash(code) & mask; slots_[i] != 0; i = (i + 1) & mask) {
    const Entry& entry = entries_[static_cast<std::size_t>(slots_[i] - 1)];
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

}  // namespace tolvar
