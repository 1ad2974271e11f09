/*
 * Interns texts by appending each new text's bytes to one block and its end offset to starts_,
 * while an open-addressing table keyed by HashText finds earlier copies so that repeats get the
 * old id. Add first compares against the last id it returned and only then probes. At the 4096th
 * text, if more than three quarters were new, the table is freed and later texts are only
 * appended.
 */
#include "core/text_pool.h"

#include "core/text_hash.h"

namespace tolvar {
namespace {

// After this many texts a pool whose texts are mostly new stops sharing.
constexpr std::uint64_t kSharingTrial = 4096;

}  // namespace

TextPool::TextPool() { Clear(); }

void TextPool::Clear() {
  bytes_.clear();
  // starts_ has one entry more than there are texts: {0, 0} makes text 0 empty, and Append takes
  // size - 1 as the next id.
  starts_.assign(2, 0);  // text 0: empty
  slots_.assign(64, Slot{});
  used_ = 0;
  sharing_ = true;
  added_ = 0;
  lastId_ = 0;
}

std::size_t TextPool::OverheadBytes() const {
  return starts_.capacity() * sizeof(std::uint32_t) + slots_.capacity() * sizeof(Slot);
}

std::uint32_t TextPool::Append(std::string_view text) {
  const auto id = static_cast<std::uint32_t>(starts_.size() - 1);
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  return id;
}

void TextPool::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.entry == 0) continue;
    // Slots store id + 1; each one is rehashed into the doubled table by linear probing from its
    // hash.
    std::size_t i = HashText(Text(slot.entry - 1)) & mask;
    while (slots_[i].entry != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

std::uint32_t TextPool::Add(std::string_view text) { return Add(text, nullptr); }

std::uint32_t TextPool::Add(std::string_view text, std::uint64_t hash) { return Add(text, &hash); }

std::uint32_t TextPool::Add(std::string_view text, const std::uint64_t* knownHash) {
  if (text.empty()) return 0;
  if (EqualText(Text(lastId_), text)) return lastId_;
  ++added_;
  if (!sharing_) return lastId_ = Append(text);
  // Tested only when added_ is exactly 4096, so it happens once; for example, 3100 distinct texts
  // give 12400 > 12288, and sharing stops.
  if (added_ == kSharingTrial && used_ * 4 > added_ * 3) {
    // Three of four texts were new: sharing costs more than it saves here.
    sharing_ = false;
    slots_.clear();
    slots_.shrink_to_fit();
    return lastId_ = Append(text);
  }
  const std::size_t mask = slots_.size() - 1;
  const std::uint64_t hash = knownHash != nullptr ? *knownHash : HashText(text);
  const auto check = static_cast<std::uint32_t>(hash >> 32);
  std::size_t i = hash & mask;
  for (;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.entry == 0) break;
    if (slot.check == check && EqualText(Text(slot.entry - 1), text)) {
      return lastId_ = slot.entry - 1;
    }
  }
  const std::uint32_t id = Append(text);
  slots_[i] = Slot{id + 1, check};
  // Grows past three quarters full (the 49th entry in 64 slots, since 196 > 192), so a free slot
  // always remains to stop the probe loop.
  if (++used_ * 4 > slots_.size() * 3) Grow();
  return lastId_ = id;
}

}  // namespace tolvar
