// The workbook's shared string table: every distinct text once, referred to by its index from
// the LABELSST cells of all sheets.
//
// Write() puts the table into SST and CONTINUE records of at most 8,224 bytes and adds the
// EXTSST index over it. A string's header (length and option byte) never crosses a record
// boundary: a string that cannot start with its header and first character in the current
// record starts the next one. When a string's characters go on in the next record, that record
// begins with the option byte again, and a character is never cut in two.
#ifndef TOLVAR_OUTPUT_XLS_STRING_TABLE_H_
#define TOLVAR_OUTPUT_XLS_STRING_TABLE_H_

#include <QHashFunctions>
#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "output/biff8_stream.h"

namespace tolvar {

class XlsStringTable {
 public:
  // The index of the text, added when it is new. The text must not be empty; texts longer than
  // a cell may hold are cut to 32,767 characters first.
  std::uint32_t Add(const QString& text);
  // The index of a text added before; throws std::logic_error for any other.
  std::uint32_t IndexOf(const QString& text) const;
  std::uint32_t UniqueCount() const { return static_cast<std::uint32_t>(order_.size()); }

  // `references` is the number of cells that refer to the table.
  void Write(Biff8Stream& stream, std::uint32_t references) const;

 private:
  struct Hash {
    std::size_t operator()(const QString& text) const noexcept { return qHash(text); }
  };
  std::unordered_map<QString, std::uint32_t, Hash> index_;
  std::vector<const QString*> order_;  // the keys of index_, which never move
};

// The text as a cell holds it: at most 32,767 characters.
QString CellText(const QString& text);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_XLS_STRING_TABLE_H_
