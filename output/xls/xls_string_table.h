// The workbook's shared string table: every distinct text once, referred to by its index from
// the LABELSST cells of all sheets.
//
// Write() puts the table into SST and CONTINUE records of at most 8,224 bytes and adds the
// EXTSST index over it. A string's header (length and option byte) never crosses a record
// boundary: a string that cannot start with its header and first character in the current
// record starts the next one. When a string's characters go on in the next record, that record
// begins with the option byte again, and a character is never cut in two.
#ifndef TOLVAR_OUTPUT_XLS_XLS_STRING_TABLE_H_
#define TOLVAR_OUTPUT_XLS_XLS_STRING_TABLE_H_

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

#include "output/xls/biff8_stream.h"

namespace tolvar {

class XlsStringTable {
 public:
  // The index of the text, added when it is new. The text must not be empty; texts longer than
  // a cell may hold are cut to 32,767 characters first.
  std::uint32_t Add(const QString& text);
  // The index of a text added before; throws std::logic_error for any other.
  std::uint32_t IndexOf(const QString& text) const;
  std::uint32_t UniqueCount() const { return static_cast<std::uint32_t>(texts_.size()); }

  // `references` is the number of cells that refer to the table.
  void Write(Biff8Stream& stream, std::uint32_t references) const;

 private:
  struct Slot {
    std::size_t hash = 0;
    std::uint32_t index = kEmpty;  // into texts_
  };
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

  static std::size_t HashOf(const QString& text);
  // The slot holding the text, or the empty slot where it belongs.
  const Slot& Find(const QString& text, std::size_t hash) const;
  void Grow();

  std::vector<QString> texts_;  // in index order
  std::vector<Slot> slots_;     // open addressing, a power of two, at most half full
};

// The text as a cell holds it: at most 32,767 characters.
QString CellText(const QString& text);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_XLS_XLS_STRING_TABLE_H_
