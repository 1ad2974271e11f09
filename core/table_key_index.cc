#include "core/table_key_index.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace tolvar {

TableKeyIndex::TableKeyIndex(std::vector<int> fields) : fields_(std::move(fields)) {
  for (int f : fields_) fieldMask_ |= 1u << f;
}

void TableKeyIndex::Add(const TableColumns& rows, int row, const std::uint32_t* knownHash,
                        std::size_t freeSlot) {
  const bool grow = (used_ + 1) * 4 > buckets_.size() * 3;
  if (!grow && knownHash != nullptr && freeSlot < buckets_.size() && buckets_[freeSlot].row < 0) {
    // The find that missed this key ended on this slot, and nothing was filed since.
    buckets_[freeSlot] = Slot{*knownHash, row};
    ++used_;
    return;
  }
  if (grow) Resize(std::max<std::size_t>(16, buckets_.size() * 2));
  std::string_view keys[kMaxFields];
  for (std::size_t i = 0; i < fields_.size(); ++i) keys[i] = rows.StoredText(row, fields_[i]);
  std::uint32_t hash;
  if (knownHash != nullptr) {
    hash = *knownHash;
  } else {
    std::uint64_t valueHashes[kMaxFields];
    for (std::size_t i = 0; i < fields_.size(); ++i) valueHashes[i] = HashText(keys[i]);
    hash = KeyHash(valueHashes, fields_.size());
  }
  Slot& slot = FindSlot(rows, hash, keys);
  if (slot.row >= 0) return;  // an earlier row has this key and stays the first
  slot.hash = hash;
  slot.row = row;
  ++used_;
}

void TableKeyIndex::Resize(std::size_t buckets) {
  // The slots keep their hashes, so no text is hashed again.
  std::vector<Slot> old(buckets);
  old.swap(buckets_);
  const std::size_t mask = buckets_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.row < 0) continue;
    std::size_t i = slot.hash & mask;
    while (buckets_[i].row >= 0) i = (i + 1) & mask;
    buckets_[i] = slot;
  }
}

std::size_t TableKeyIndex::BucketsFor(std::size_t keys) {
  // At most three quarters full, as Add() keeps an index.
  return std::max<std::size_t>(16, std::bit_ceil(keys + keys / 3 + 1));
}

void TableKeyIndex::Rebuild(const TableColumns& rows, std::size_t reservedRows) {
  const int rowCount = rows.RowCount();
  buckets_.assign(BucketsFor(std::max(static_cast<std::size_t>(rowCount), reservedRows)), Slot{});
  used_ = 0;
  for (int r = 0; r < rowCount; ++r) Add(rows, r, nullptr);
  valid_ = true;
}

void TableKeyIndex::Reserve(std::size_t rows) {
  if (valid_ && BucketsFor(rows) > buckets_.size()) Resize(BucketsFor(rows));
}

void TableKeyIndex::Invalidate() {
  valid_ = false;
  buckets_.clear();
  used_ = 0;
}

void TableKeyIndex::Release() {
  Invalidate();
  buckets_.shrink_to_fit();
}

}  // namespace tolvar
