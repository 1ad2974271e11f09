// MemTable: a small in-memory table with typed fields, a current row, keyed finds, append/edit/
// post, sorting and nested suspension of view refresh.
//
// Contract:
//  - A closed table holds no rows; Open() gives an empty table, Close() discards every row.
//    EmptyTable() discards the rows of an open table and does nothing on a closed one.
//  - Text fields hold at most `size` octets (Windows-1254 characters); a longer value is cut
//    to its first `size` octets when it is stored, without any message.
//  - Currency fields store their value rounded to four decimals (half to even).
//  - A field that was never written reads as empty text or 0 (IsNull() tells it apart).
//  - Locate() finds the first row in table order whose named text fields equal the given
//    values exactly (case-sensitive, no trimming), each value first cut to its field's width,
//    and makes it the current row. Finds go through hash indexes that are kept in step with the
//    table, so a find costs the same on a large table as on a small one.
//  - Storage is flat and typed: a row costs a few bytes per field, texts that repeat are kept
//    once per column, and editing a row writes only the fields that were set. A table has at
//    most 32 fields.
//  - Views subscribe to change notifications and learn what changed (TableChange). While
//    refresh is suspended (DisableControls, nestable) changes are only noted; the last matching
//    EnableControls() reports them, merged: rows appended since the suspension as one
//    kRowsAppended, edits of older rows as one kRowsChanged over the edited span, and anything
//    else (open, close, empty, sort) as one kReset instead of all of them. An EnableControls()
//    without a matching DisableControls() does nothing.
//  - A subscription ends when its TableSubscription is destroyed or reset; it may outlive the
//    table, and a listener may end its own or another subscription while being notified.
//
// The table's parts live beside it: the fields in mem_table_schema.h, the rows in
// table_columns.h, the finds in table_key_index.h, change notification in
// table_change_notifier.h (with table_listeners.h and table_subscription.h), the rounding of
// currency fields in currency_rounding.h. The table itself keeps the current row, the row being
// written and the checks that name the table in their errors.
#ifndef TOLVAR_CORE_MEM_TABLE_H_
#define TOLVAR_CORE_MEM_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/currency_rounding.h"
#include "core/mem_table_schema.h"
#include "core/table_change.h"
#include "core/table_change_notifier.h"
#include "core/table_columns.h"
#include "core/table_key_index.h"
#include "core/table_subscription.h"

namespace tolvar {

class MemTable {
 public:
  MemTable(std::string name, std::vector<FieldDef> fields);
  MemTable(const MemTable&) = delete;
  MemTable& operator=(const MemTable&) = delete;

  const std::string& Name() const { return name_; }
  const std::vector<FieldDef>& Fields() const { return fields_; }
  // The position of a field; throws tolvar::Error for an unknown name.
  int FieldIndex(std::string_view name) const;

  void Open();
  void Close();
  bool Active() const { return active_; }
  void EmptyTable();
  int RecordCount() const { return rows_.RowCount(); }

  // Makes room for `rows` rows in all (when the table is open), so that appending up to that
  // many moves no stored values and grows no index; memory for values that no row needs stays
  // untouched. A hint only: without the memory it does nothing.
  void Reserve(std::size_t rows);

  // The current row, or -1 when the table has none.
  int CurrentRow() const { return current_; }
  void First();
  bool Locate(std::initializer_list<int> fields, std::initializer_list<std::string_view> values);
  // Locate() that, when no row has the key, starts a new row as Append() does with the key
  // fields already set, so that a find-or-insert looks the key up once: the caller sets the
  // other fields and posts. Returns true (and makes the row current) when a row was found.
  bool LocateOrAppend(std::initializer_list<int> fields,
                      std::initializer_list<std::string_view> values);

  // A text value prepared for a field ahead, on any thread (PrepareText): cut to the field's
  // width, with the HashText() of what is left. A find or a SetText() with it does neither again.
  struct PreparedText {
    std::string_view text;
    std::uint64_t hash = 0;
  };
  static PreparedText PrepareText(std::string_view value, int width);
  // LocateOrAppend() of values prepared for their fields, with the same result.
  bool LocateOrAppendPrepared(std::initializer_list<int> fields,
                              std::initializer_list<PreparedText> values);

  // Starts a new row that Post() appends at the end, or an edit of the current row. An edit
  // writes only the fields that were set, in place.
  void Append();
  void Edit();
  void SetText(int field, std::string_view value);
  // SetText() of a value prepared for this field.
  void SetPreparedText(int field, PreparedText value);
  // SetText() of the text that `row` holds in the text field `field` (written there before),
  // without looking the text up again: for a value that many rows repeat.
  void SetTextOfRow(int field, int row);
  void SetInteger(int field, std::int32_t value);
  void SetFloat(int field, double value);
  void SetCurrency(int field, double value);
  void Post();
  void Cancel();

  // Sets number fields of a row in place, as Edit(), Set…(value) and Post() would, reporting
  // one change: an integer field takes the value as a whole number, a currency field rounds it.
  // The current row and any edit in progress are left alone.
  struct FieldNumber {
    int field;
    double value;
  };
  void Assign(int row, std::initializer_list<FieldNumber> values);

  // Adds to number fields of a row in place, as Edit(), Set…(old value + by) and Post() would,
  // reporting one change: an integer field adds `by` as a whole number, a currency field is
  // rounded again. The current row and any edit in progress are left alone.
  struct Increment {
    int field;
    double by;
  };
  void Increase(int row, std::initializer_list<Increment> increments);

  bool IsNull(int row, int field) const;
  std::string Text(int row, int field) const;
  // A text field's stored text, valid until the table changes; empty for other fields.
  std::string_view TextView(int row, int field) const;
  std::int32_t Integer(int row, int field) const;
  double Float(int row, int field) const;
  // A copy of a whole row, for comparisons and tests; the typed readers above are cheaper.
  TableRow Row(int row) const;

  // Stable sort of the rows with a comparison supplied by the caller.
  void Sort(const std::function<bool(const TableRow&, const TableRow&)>& less);

  void DisableControls() { changes_.Suspend(); }
  void EnableControls() { changes_.Resume(RecordCount()); }
  bool ControlsDisabled() const { return changes_.Suspended(); }
  [[nodiscard]] TableSubscription Subscribe(TableListener listener) {
    return changes_.Subscribe(std::move(listener));
  }

  // What the rows take in memory: bytes for the texts themselves, and for everything else
  // (fixed-size values, offsets, indexes).
  struct MemoryUse {
    std::size_t textBytes = 0;
    std::size_t otherBytes = 0;
  };
  MemoryUse Memory() const;

 private:
  using Index = TableKeyIndex;
  using Value = TableColumns::Value;

  void RequireActive() const {
    if (!active_) ThrowClosed();
  }
  void RequireEditing() const {
    if (state_ == EditState::kBrowse) ThrowNotEditing();
  }
  [[noreturn]] void ThrowClosed() const;
  [[noreturn]] void ThrowNotEditing() const;
  const FieldDef& Def(int field) const {
    CheckField(field);
    return fields_[static_cast<std::size_t>(field)];
  }
  void CheckRow(int row) const {
    if (static_cast<unsigned>(row) >= static_cast<unsigned>(RecordCount())) ThrowBadRow(row);
  }
  void CheckField(int field) const {
    if (static_cast<std::size_t>(static_cast<unsigned>(field)) >= fields_.size()) {
      ThrowBadField(field);
    }
  }
  [[noreturn]] void ThrowBadRow(int row) const;
  [[noreturn]] void ThrowBadField(int field) const;
  [[noreturn]] void ThrowNotWrittenText(int field) const;
  Index& IndexFor(std::initializer_list<int> fields);
  // The width of a text field that the row being written may set; throws when no row is being
  // written or the field is not a text field.
  std::size_t SettableTextWidth(int field) const;
  // SetText() of a value already cut to the field's width, with its HashText() when known.
  void SetCutText(int field, std::string_view value, const std::uint64_t* valueHash);
  void InvalidateIndexes();
  void ClearRows();
  // The index over `fields`, valid, or null when the table is closed; throws for a bad list.
  Index* FindIndex(std::initializer_list<int> fields, std::size_t valueCount);
  // Prepares plain key values for their fields.
  void PrepareKey(std::initializer_list<int> fields, std::initializer_list<std::string_view> values,
                  PreparedText* prepared) const;
  // The key as the rows store it (`keys`, with their HashText() in `valueHashes`) from values
  // prepared for the fields; returns the key's hash.
  std::uint32_t CutKey(std::initializer_list<int> fields, const PreparedText* values,
                       std::string_view* keys, std::uint64_t* valueHashes) const;
  // LocateOrAppend() once the key's values are prepared (`values`, one per field).
  bool LocateOrAppendKey(std::initializer_list<int> fields, Index& index,
                         const PreparedText* values);

  std::string name_;
  std::vector<FieldDef> fields_;
  bool active_ = false;
  TableColumns rows_;
  int current_ = -1;

  enum class EditState { kBrowse, kInsert, kEdit };
  EditState state_ = EditState::kBrowse;
  std::vector<Value> buffer_;  // the values set on the row being written (the fields in setMask_)
  std::uint32_t setMask_ = 0;
  // A LocateOrAppend() miss: the index and hash its Post() files the new row under.
  Index* missIndex_ = nullptr;
  std::uint32_t missHash_ = 0;
  std::size_t missSlot_ = Index::kNoSlot;

  std::vector<std::unique_ptr<Index>> indexes_;
  std::size_t reservedRows_ = 0;  // the last Reserve() since the table was opened

  TableChangeNotifier changes_;
};

// Defined here: a pass calls it for most fields of every row it writes, and a call costs more
// than the work.
inline void MemTable::SetTextOfRow(int field, int row) {
  RequireEditing();
  CheckRow(row);
  CheckField(field);
  if (rows_.Type(field) != FieldType::kText || !rows_.Written(row, field)) {
    ThrowNotWrittenText(field);
  }
  buffer_[static_cast<std::size_t>(field)].word = rows_.TextId(row, field);
  setMask_ |= 1u << field;
  if (missIndex_ != nullptr && (missIndex_->FieldMask() & (1u << field)) != 0) {
    missIndex_ = nullptr;  // the key changed after the find: file the row afresh
  }
}

}  // namespace tolvar

#endif  // TOLVAR_CORE_MEM_TABLE_H_
