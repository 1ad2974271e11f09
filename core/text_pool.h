// TextPool: the texts of one text column, each stored once in one growing byte block and named
// by a 32-bit id. Text 0 is the empty text and stands for a field never written.
//
// Add() gives an existing text's id when the pool has seen the text before, so that a value
// repeated on many rows (a firm, a warehouse, a category) costs its bytes once. A column whose
// values hardly ever repeat (serial numbers) is noticed after a few thousand texts: from then on
// the pool stops looking for repeats and only appends, which saves the lookup and its table.
// Ids stay valid until Clear(); texts are never moved out of their id.
#ifndef TOLVAR_CORE_TEXT_POOL_H_
#define TOLVAR_CORE_TEXT_POOL_H_

#include <cstdint>
#include <string_view>
#include <vector>

namespace tolvar {

class TextPool {
 public:
  TextPool();

  std::uint32_t Add(std::string_view text);
  // Add() of a text whose HashText() is known already.
  std::uint32_t Add(std::string_view text, std::uint64_t hash);
  std::string_view Text(std::uint32_t id) const {
    return std::string_view(bytes_.data() + starts_[id], starts_[id + 1] - starts_[id]);
  }
  void Clear();

  // Bytes held for the texts themselves, and for their bookkeeping (offsets, lookup table).
  std::size_t TextBytes() const { return bytes_.capacity(); }
  std::size_t OverheadBytes() const;

 private:
  std::uint32_t Add(std::string_view text, const std::uint64_t* knownHash);
  std::uint32_t Append(std::string_view text);
  void Grow();

  std::vector<char> bytes_;
  std::vector<std::uint32_t> starts_;  // text i is bytes_[starts_[i], starts_[i + 1])
  // By hash: the id + 1 (0 for a free slot) and the hash's upper half, compared before the text.
  struct Slot {
    std::uint32_t entry = 0;
    std::uint32_t check = 0;
  };
  std::vector<Slot> slots_;  // empty when sharing is off
  std::size_t used_ = 0;
  bool sharing_ = true;
  std::uint64_t added_ = 0;  // texts given to Add() since the last Clear()
  std::uint32_t lastId_ = 0;  // the last text added, checked first: columns repeat runs
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_TEXT_POOL_H_
