// TableKeyIndex: an open-addressing hash index over some text fields of a MemTable, which makes
// a find cost the same on a large table as on a small one. For every distinct key it holds the
// first row in table order. Slots keep the key's hash and the row; keys are compared against
// the rows themselves, so the index stores no copy of any text.
//
// Contract: an index is either valid, holding every row of the table, or invalid and empty
// (the table rebuilds it on its next find). The table keeps a valid index in step: every
// appended row is added, and an edit that changes a key text invalidates it. A key has at most
// kMaxFields fields.
#ifndef TOLVAR_CORE_TABLE_KEY_INDEX_H_
#define TOLVAR_CORE_TABLE_KEY_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/table_columns.h"
#include "core/text_hash.h"

namespace tolvar {

class TableKeyIndex {
 public:
  struct Slot {
    std::uint32_t hash = 0;
    std::int32_t row = -1;
  };
  static constexpr std::size_t kMaxFields = 4;
  // No slot is known (Add()).
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

  // An index over `fields`, text fields of the table (numbers below 32); it starts invalid.
  explicit TableKeyIndex(std::vector<int> fields);

  const std::vector<int>& Fields() const { return fields_; }
  // Bit f set for every field f of the key.
  std::uint32_t FieldMask() const { return fieldMask_; }
  bool Valid() const { return valid_; }

  // A key's hash from its values' HashText(): a find that has hashed the values hands the same
  // hashes on to the text pools when the key is stored.
  static std::uint32_t KeyHash(const std::uint64_t* valueHashes, std::size_t count) {
    std::uint64_t hash = 0;
    for (std::size_t i = 0; i < count; ++i) hash = CombineHashes(hash, valueHashes[i]);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
  }

  // The slot holding the key's first row, or the free slot where it belongs. `keys` holds one
  // text per field, as the rows store them.
  Slot& FindSlot(const TableColumns& rows, std::uint32_t hash, const std::string_view* keys) {
    const std::size_t mask = buckets_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = buckets_[i];
      if (slot.row < 0) return slot;
      if (slot.hash == hash && RowMatches(rows, slot.row, keys)) return slot;
    }
  }
  // The position of a slot FindSlot() gave.
  std::size_t SlotPosition(const Slot& slot) const {
    return static_cast<std::size_t>(&slot - buckets_.data());
  }

  // Files `row` under its key unless an earlier row has that key. `knownHash` (or null) is the
  // row's key hash when a find has just computed it, `freeSlot` the empty slot that find ended
  // on (kNoSlot when unknown).
  void Add(const TableColumns& rows, int row, const std::uint32_t* knownHash,
           std::size_t freeSlot = kNoSlot);
  // Files every row of the table, with room for `reservedRows` keys; the index is valid then.
  void Rebuild(const TableColumns& rows, std::size_t reservedRows);
  // Makes room for `rows` keys in a valid index, so that it does not grow while they come.
  void Reserve(std::size_t rows);
  // Empties the index; it is rebuilt on the next find.
  void Invalidate();
  // Invalidate(), giving the memory back as well.
  void Release();

  std::size_t Bytes() const { return buckets_.capacity() * sizeof(Slot); }

 private:
  bool RowMatches(const TableColumns& rows, int row, const std::string_view* keys) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (!EqualText(rows.StoredText(row, fields_[i]), keys[i])) return false;
    }
    return true;
  }
  // Gives the index `buckets` slots (a power of two), placing its entries anew.
  void Resize(std::size_t buckets);
  // The slots an index needs for `keys` keys.
  static std::size_t BucketsFor(std::size_t keys);

  std::vector<int> fields_;
  std::uint32_t fieldMask_ = 0;
  std::vector<Slot> buckets_;  // size a power of two, at most three quarters full
  std::size_t used_ = 0;
  bool valid_ = false;
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_TABLE_KEY_INDEX_H_
