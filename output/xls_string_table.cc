/*
 * Keeps each distinct text once under the index of its first addition, and writes the table as SST
 * and CONTINUE records followed by an EXTSST index. Add() and IndexOf() both look up the text as
 * cut to cell length, so both map a long text to the same entry. Write() walks order_, so each
 * string's position matches its index.
 */
#include "output/xls_string_table.h"

#include <algorithm>
#include <stdexcept>

#include "output/biff8_records.h"

namespace tolvar {

QString CellText(const QString& text) {
  if (text.size() <= biff8::kMaxCellChars) return text;
  // Example: with 32,768 characters and a pair at 32,766 and 32,767, the cut ends on the high
  // surrogate, which is dropped, leaving 32,766 characters.
  QString cut = text.left(biff8::kMaxCellChars);
  // A surrogate pair is never cut in two.
  if (cut.back().isHighSurrogate()) cut.chop(1);
  return cut;
}

std::uint32_t XlsStringTable::Add(const QString& text) {
  // The index offered is the count before insertion: a new text takes the next index, while a
  // duplicate returns its own index and uses none.
  const auto [it, added] = index_.try_emplace(CellText(text), UniqueCount());
  if (added) order_.push_back(&it->first);
  return it->second;
}

std::uint32_t XlsStringTable::IndexOf(const QString& text) const {
  const auto it = index_.find(text.size() <= biff8::kMaxCellChars ? text : CellText(text));
  if (it == index_.end()) throw std::logic_error("text missing from the shared string table");
  return it->second;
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
    const QString& text = *order_[i];
    const bool compressed = FitsCompressed(text);
    const std::size_t charBytes = compressed ? 1 : 2;
    // The 2-byte length, the option byte and at least one character must fit in the current
    // record.
    if (s.Room() < 3 + charBytes) {
      s.End();
      s.Begin(biff8::kContinue);
    }
    // The bucket is taken after any record break, so it points at the string's header.
    if (i % perBucket == 0) buckets.push_back({s.Position(), s.OffsetInRecord()});
    s.U16(static_cast<std::uint16_t>(text.size()));
    s.U8(compressed ? 0x00 : 0x01);
    std::size_t done = 0;
    const auto total = static_cast<std::size_t>(text.size());
    while (done < total) {
      // The division rounds down, so a two-byte character is never split across records.
      const std::size_t fit = std::min(total - done, s.Room() / charBytes);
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
    s.U32(static_cast<std::uint32_t>(b.position));
    s.U16(static_cast<std::uint16_t>(b.offset));
    s.U16(0);
  }
  s.End();
}

}  // namespace tolvar
