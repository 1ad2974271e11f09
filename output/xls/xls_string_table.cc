/*
 * Keeps the workbook's distinct cell texts in first-added order, with an open-addressing hash
 * index over them, and writes them out as the SST record chain plus its EXTSST index. Add cuts
 * each text to cell size and removes duplicates while the plan is made. IndexOf looks the same
 * texts up again while cells are written, cutting them the same way so the lookups match. Write
 * serialises the list once, in index order.
 */
#include "output/xls/xls_string_table.h"

#include <algorithm>
#include <stdexcept>

#include "output/xls/biff8_records.h"

namespace tolvar {

QString CellText(const QString& text) {
  if (text.size() <= biff8::kMaxCellChars) return text;
  QString cut = text.left(biff8::kMaxCellChars);
  // A surrogate pair is never cut in two.
  if (cut.back().isHighSurrogate()) cut.chop(1);
  return cut;
}

std::size_t XlsStringTable::HashOf(const QString& text) {
  // Hashes the raw UTF-16 code units, so equal texts always land in the same probe chain.
  return std::hash<std::u16string_view>()(std::u16string_view(
      reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

const XlsStringTable::Slot& XlsStringTable::Find(const QString& text, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  // Linear probing that wraps with the mask. Add keeps the table at most half full, so an empty
  // slot always ends the loop.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.index == kEmpty || (slot.hash == hash && texts_[slot.index] == text)) return slot;
  }
}

void XlsStringTable::Grow() {
  // Starts at 1024 slots and then doubles, so the size stays a power of two and the masks work.
  std::vector<Slot> old(std::max<std::size_t>(1024, slots_.size() * 2));
  // After the swap, old holds the entries and slots_ is the new, empty table they are placed into.
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.index == kEmpty) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].index != kEmpty) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

std::uint32_t XlsStringTable::Add(const QString& text) {
  const QString cell = CellText(text);
  const std::size_t hash = HashOf(cell);
  if (slots_.empty()) Grow();
  const Slot& found = Find(cell, hash);
  if (found.index != kEmpty) return found.index;
  // Grows when this insert would pass half full: with 1024 slots, 512 texts fit, and the 513th
  // gives 1026 > 1024. The recursive Add probes again because Grow has moved every slot and found
  // no longer points at a valid slot.
  if ((texts_.size() + 1) * 2 > slots_.size()) {
    Grow();
    return Add(cell);
  }
  const auto index = static_cast<std::uint32_t>(texts_.size());
  texts_.push_back(cell);
  // found still refers to the empty slot Find returned, since nothing has touched slots_ since
  // then, so the new text is stored in place.
  const_cast<Slot&>(found) = Slot{hash, index};
  return index;
}

std::uint32_t XlsStringTable::IndexOf(const QString& text) const {
  // Cuts the text as Add did, so a text longer than a cell finds its stored, shortened form.
  const QString& cell = text.size() <= biff8::kMaxCellChars ? text : CellText(text);
  const Slot* slot = slots_.empty() ? nullptr : &Find(cell, HashOf(cell));
  if (slot == nullptr || slot->index == kEmpty) {
    throw std::logic_error("text missing from the shared string table");
  }
  return slot->index;
}

void XlsStringTable::Write(Biff8Stream& s, std::uint32_t references) const {
  struct Bucket {
    std::uint64_t position;
    std::size_t offset;
  };
  // Excel's own choice: at least 8 strings per bucket and at most 128 buckets.
  const std::uint32_t perBucket = std::max<std::uint32_t>(8, UniqueCount() / 128 + 1);
  std::vector<Bucket> buckets;

  s.Begin(biff8::kSst);
  s.U32(references);
  s.U32(UniqueCount());
  for (std::uint32_t i = 0; i < UniqueCount(); ++i) {
    const QString& text = texts_[i];
    const bool compressed = FitsCompressed(text);
    const std::size_t charBytes = compressed ? 1 : 2;
    // Opens a CONTINUE record when the length, the option byte and one character no longer fit, so
    // the header is never split.
    if (s.Room() < 3 + charBytes) {
      s.End();
      s.Begin(biff8::kContinue);
    }
    // Each bucket stores the absolute stream position and the offset within its record where the
    // string begins, as EXTSST needs.
    if (i % perBucket == 0) buckets.push_back({s.Position(), s.OffsetInRecord()});
    s.U16(static_cast<std::uint16_t>(text.size()));
    s.U8(compressed ? 0x00 : 0x01);
    std::size_t done = 0;
    const auto total = static_cast<std::size_t>(text.size());
    while (done < total) {
      const std::size_t fit = std::min(total - done, s.Room() / charBytes);
      // When not even one whole character fits, the record is closed, and the next record begins
      // with the option byte again.
      if (fit == 0) {
        s.End();
        s.Begin(biff8::kContinue);
        s.U8(compressed ? 0x00 : 0x01);
        continue;
      }
      s.Chars(text.constData() + done, fit, compressed);
      done += fit;
    }
  }
  s.End();

  s.Begin(biff8::kExtSst);
  s.U16(static_cast<std::uint16_t>(perBucket));
  for (const Bucket& b : buckets) {
    // Each entry is the position, the in-record offset and a zero word.
    s.U32(static_cast<std::uint32_t>(b.position));
    s.U16(static_cast<std::uint16_t>(b.offset));
    s.U16(0);
  }
  s.End();
}

}  // namespace tolvar
