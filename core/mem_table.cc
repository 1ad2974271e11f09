/*
 * Implements MemTable on top of its column store, key indexes and change notifier. Opening,
 * closing and emptying go through ClearRows(), which drops the current row, any row being written
 * and the built indexes, then report the change to subscribers. Keyed finds use one hash index per
 * ordered field list; an index is built on its first find and rebuilt on the first find after it
 * is invalidated. A row is written by Append() or Edit(), then Set…, then Post(); a
 * LocateOrAppend() miss leaves missIndex_, missHash_ and missSlot_ for Post() to file the new row
 * without searching again, and setting a key field, Append(), Edit(), Cancel() or ClearRows()
 * drops them.
 */
#include "core/mem_table.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "core/error.h"
#include "core/text_hash.h"

namespace tolvar {

// rows_ is built from fields_, which is declared and so initialised before it; buffer_ holds one
// value per field for the row being written.
MemTable::MemTable(std::string name, std::vector<FieldDef> fields)
    : name_(std::move(name)), fields_(std::move(fields)), rows_(fields_) {
  // Set masks and index field masks are 32-bit words with one bit per field (1u << field), so a
  // 33rd field would have no bit.
  if (fields_.size() > 32) throw Error(name_ + ": en fazla 32 alan olabilir");
  buffer_.resize(fields_.size());
}

int MemTable::FieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].name == name) return static_cast<int>(i);
  }
  throw Error(name_ + ": bilinmeyen alan " + std::string(name));
}

// Shared by Open(), Close() and EmptyTable(): any row being written is abandoned, and the pending
// miss goes with the released indexes.
void MemTable::ClearRows() {
  rows_.Clear();
  current_ = -1;
  state_ = EditState::kBrowse;
  missIndex_ = nullptr;
  InvalidateIndexes();
}

// Opening an open table does nothing: its rows stay and no change is reported.
void MemTable::Open() {
  if (active_) return;
  active_ = true;
  ClearRows();
  changes_.Changed({TableChange::Kind::kOpened});
}

// Beyond emptying, frees the row storage and forgets the Reserve() hint, so the next Open()
// rebuilds indexes without a stale size.
void MemTable::Close() {
  if (!active_) return;
  active_ = false;
  ClearRows();
  rows_.ReleaseMemory();
  reservedRows_ = 0;
  changes_.Changed({TableChange::Kind::kClosed});
}

void MemTable::EmptyTable() {
  if (!active_) return;
  ClearRows();
  changes_.Changed({TableChange::Kind::kEmptied});
}

void MemTable::First() { current_ = RecordCount() == 0 ? -1 : 0; }

void MemTable::ThrowClosed() const { throw Error(name_ + ": tablo kapal\xFD"); }

void MemTable::ThrowNotEditing() const {
  throw Error(name_ + ": tablo d\xFCzenleme durumunda de\xF0il");
}

void MemTable::ThrowBadField(int field) const {
  throw std::out_of_range(name_ + ": alan numaras\xFD " + std::to_string(field));
}

void MemTable::ThrowNotWrittenText(int field) const {
  throw Error(name_ + "." + Def(field).name + ": yaz\xFDlm\xFD\xFE bir metin de\xF0il");
}

void MemTable::ThrowBadRow(int row) const {
  throw std::out_of_range(name_ + ": sat\xFDr numaras\xFD " + std::to_string(row));
}

// Example: Reserve(100) on an open table of 40 rows reserves 100 rows and sizes every existing
// index for 100 keys; Reserve(30) does nothing.
void MemTable::Reserve(std::size_t rows) {
  if (!active_ || rows <= static_cast<std::size_t>(RecordCount())) return;
  // A table holds at most INT_MAX rows; a hint beyond a few million is surely wrong.
  rows = std::min<std::size_t>(rows, std::size_t{1} << 24);
  try {
    rows_.Reserve(rows);
    // The indexes are made as large as `rows` keys need, now or when they are next built:
    // growing one doubling at a time would place every key again each time.
    reservedRows_ = rows;
    for (auto& index : indexes_) index->Reserve(rows);
  } catch (const std::bad_alloc&) {
    // Only a hint: the rows still grow the table as they come.
  }
}

// Indexes match by field list in order, so {1, 0} and {0, 1} are two indexes; only a new list has
// its fields checked, and only text fields may be keys.
MemTable::Index& MemTable::IndexFor(std::initializer_list<int> fields) {
  for (auto& index : indexes_) {
    if (std::equal(index->Fields().begin(), index->Fields().end(), fields.begin(), fields.end())) {
      return *index;
    }
  }
  for (int f : fields) {
    if (f < 0 || f >= static_cast<int>(fields_.size()) || fields_[f].type != FieldType::kText) {
      throw Error(name_ + ": arama yaln\xFDzca metin alanlar\xFDnda yap\xFDl\xFDr");
    }
  }
  indexes_.push_back(std::make_unique<Index>(std::vector<int>(fields)));
  return *indexes_.back();
}

void MemTable::InvalidateIndexes() {
  for (auto& index : indexes_) index->Release();
  missIndex_ = nullptr;
}

// The argument checks come before the closed check, so a bad list throws even on a closed table;
// an invalid index is rebuilt sized for the reserved rows.
MemTable::Index* MemTable::FindIndex(std::initializer_list<int> fields, std::size_t valueCount) {
  if (fields.size() != valueCount || fields.size() == 0 || fields.size() > Index::kMaxFields) {
    throw Error(name_ + ": arama alanlar\xFD ile de\xF0" "erleri uyu\xFEmuyor");
  }
  if (!active_) return nullptr;
  Index& found = IndexFor(fields);
  if (!found.Valid()) found.Rebuild(rows_, reservedRows_);
  return &found;
}

// Static and stateless, so it may run on any thread; a negative width gives empty text. Example:
// "ABCDEF" with width 4 gives "ABCD" and HashText("ABCD").
MemTable::PreparedText MemTable::PrepareText(std::string_view value, int width) {
  const std::string_view cut = value.substr(0, static_cast<std::size_t>(std::max(width, 0)));
  return PreparedText{cut, HashText(cut)};
}

// On a closed table or a miss it returns false and leaves the current row unchanged.
bool MemTable::Locate(std::initializer_list<int> fields,
                      std::initializer_list<std::string_view> values) {
  Index* index = FindIndex(fields, values.size());
  if (index == nullptr) return false;
  PreparedText prepared[Index::kMaxFields];
  PrepareKey(fields, values, prepared);
  std::string_view keys[Index::kMaxFields];
  std::uint64_t valueHashes[Index::kMaxFields];
  const Index::Slot& slot =
      index->FindSlot(rows_, CutKey(fields, prepared, keys, valueHashes), keys);
  if (slot.row < 0) return false;
  current_ = slot.row;
  return true;
}

// RequireActive() throws first, so FindIndex() cannot return null here.
bool MemTable::LocateOrAppend(std::initializer_list<int> fields,
                              std::initializer_list<std::string_view> values) {
  RequireActive();
  Index* index = FindIndex(fields, values.size());
  PreparedText prepared[Index::kMaxFields];
  PrepareKey(fields, values, prepared);
  return LocateOrAppendKey(fields, *index, prepared);
}

bool MemTable::LocateOrAppendPrepared(std::initializer_list<int> fields,
                                      std::initializer_list<PreparedText> values) {
  RequireActive();
  Index* index = FindIndex(fields, values.size());
  return LocateOrAppendKey(fields, *index, values.begin());
}

void MemTable::PrepareKey(std::initializer_list<int> fields,
                          std::initializer_list<std::string_view> values,
                          PreparedText* prepared) const {
  auto value = values.begin();
  for (int f : fields)
    *prepared++ = PrepareText(*value++, fields_[static_cast<std::size_t>(f)].size);
}

// Example: a barcode prepared for width 20 but stored in a 13-octet field is cut to 13 and hashed
// again; an uncut value keeps its prepared hash.
std::uint32_t MemTable::CutKey(std::initializer_list<int> fields, const PreparedText* values,
                               std::string_view* keys, std::uint64_t* valueHashes) const {
  std::size_t i = 0;
  for (int f : fields) {
    // The key is taken as the row would store it; a value prepared for a wider field is cut
    // here, and hashed again.
    keys[i] = values[i].text.substr(0, rows_.Width(f));
    valueHashes[i] = keys[i].size() == values[i].text.size() ? values[i].hash : HashText(keys[i]);
    ++i;
  }
  return Index::KeyHash(valueHashes, fields.size());
}

// On a miss the key fields are set before the miss is recorded, because Append() clears
// missIndex_; Post() then reuses the hash and slot position.
bool MemTable::LocateOrAppendKey(std::initializer_list<int> fields, Index& index,
                                 const PreparedText* values) {
  std::string_view keys[Index::kMaxFields];
  std::uint64_t valueHashes[Index::kMaxFields];
  const std::uint32_t hash = CutKey(fields, values, keys, valueHashes);
  const Index::Slot& slot = index.FindSlot(rows_, hash, keys);
  if (slot.row >= 0) {
    current_ = slot.row;
    return true;
  }
  Append();
  std::size_t i = 0;
  for (int f : fields) {
    SetCutText(f, keys[i], &valueHashes[i]);
    ++i;
  }
  missIndex_ = &index;
  missHash_ = hash;
  missSlot_ = index.SlotPosition(slot);
  return false;
}

// setMask_ restarts at 0, so every field the caller does not set stays unwritten and reads as
// null; any edit already in progress is discarded.
void MemTable::Append() {
  RequireActive();
  setMask_ = 0;
  missIndex_ = nullptr;
  state_ = EditState::kInsert;
}

// Editing needs a current row, set by First(), Locate() or a Post().
void MemTable::Edit() {
  RequireActive();
  if (current_ < 0) throw Error(name_ + ": d\xFCzenlenecek sat\xFDr yok");
  setMask_ = 0;
  missIndex_ = nullptr;
  state_ = EditState::kEdit;
}

std::size_t MemTable::SettableTextWidth(int field) const {
  RequireEditing();
  const auto& def = Def(field);
  if (def.type != FieldType::kText) throw Error(name_ + "." + def.name + ": metin alan\xFD de\xF0il");
  return rows_.Width(field);
}

// A value longer than the field is cut to its width without any message.
void MemTable::SetText(int field, std::string_view value) {
  SetCutText(field, value.substr(0, SettableTextWidth(field)), nullptr);
}

// The prepared hash is reused only when the field's width cut nothing off.
void MemTable::SetPreparedText(int field, PreparedText value) {
  const std::string_view cut = value.text.substr(0, SettableTextWidth(field));
  SetCutText(field, cut, cut.size() == value.text.size() ? &value.hash : nullptr);
}

// The text is stored in the column's pool once and the row being written keeps only its id;
// setting a key field of a pending miss forces Post() to search afresh.
void MemTable::SetCutText(int field, std::string_view value, const std::uint64_t* valueHash) {
  buffer_[static_cast<std::size_t>(field)].word = rows_.AddText(field, value, valueHash);
  setMask_ |= 1u << field;
  if (missIndex_ != nullptr && (missIndex_->FieldMask() & (1u << field)) != 0) {
    missIndex_ = nullptr;  // the key changed after the find: file the row afresh
  }
}

// A text field receives the decimal text (-5 becomes "-5"), and a float or currency field goes
// through SetFloat().
void MemTable::SetInteger(int field, std::int32_t value) {
  RequireEditing();
  const auto& def = Def(field);
  if (def.type == FieldType::kText) {
    SetText(field, std::to_string(value));
  } else if (def.type == FieldType::kInteger) {
    buffer_[static_cast<std::size_t>(field)].word = static_cast<std::uint32_t>(value);
    setMask_ |= 1u << field;
  } else {
    SetFloat(field, value);
  }
}

// An integer field takes the value rounded by std::lround, halves away from zero: 2.5 becomes 3
// and -2.5 becomes -3.
void MemTable::SetFloat(int field, double value) {
  RequireEditing();
  const auto& def = Def(field);
  Value& v = buffer_[static_cast<std::size_t>(field)];
  switch (def.type) {
    case FieldType::kFloat:
      v.number = value;
      break;
    case FieldType::kCurrency:
      v.number = RoundCurrency(value);
      break;
    case FieldType::kInteger:
      v.word = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(value)));
      break;
    case FieldType::kText:
      throw Error(name_ + "." + def.name + ": say\xFD alan\xFD de\xF0il");
  }
  setMask_ |= 1u << field;
}

// A float or integer field receives the value already rounded as a currency would be.
void MemTable::SetCurrency(int field, double value) {
  // A currency field rounds in SetFloat; rounding twice gives the same value, once is enough.
  SetFloat(field, Def(field).type == FieldType::kCurrency ? value : RoundCurrency(value));
}

// An inserted row is added to each valid index, the pending miss's index using its saved hash and
// slot; an invalid index gets it at its next rebuild. An edit invalidates only the indexes over
// texts that WriteRow() reports as changed.
void MemTable::Post() {
  RequireEditing();
  const bool inserted = state_ == EditState::kInsert;
  if (inserted) {
    rows_.AppendRow(buffer_.data(), setMask_);
    current_ = RecordCount() - 1;
    for (auto& index : indexes_) {
      if (!index->Valid()) continue;
      if (index.get() == missIndex_) {
        index->Add(rows_, current_, &missHash_, missSlot_);
      } else {
        index->Add(rows_, current_, nullptr);
      }
    }
  } else {
    const std::uint32_t changedTexts = rows_.WriteRow(current_, buffer_.data(), setMask_);
    if (changedTexts != 0) {
      // A key text changed: the indexes over it are rebuilt on their next find.
      for (auto& index : indexes_) {
        if (index->Valid() && (index->FieldMask() & changedTexts) != 0) index->Invalidate();
      }
    }
  }
  missIndex_ = nullptr;
  state_ = EditState::kBrowse;
  changes_.Changed(
      {inserted ? TableChange::Kind::kRowsAppended : TableChange::Kind::kRowsChanged, current_, 1});
}

// The set values are simply left behind; the next Append() or Edit() resets setMask_.
void MemTable::Cancel() {
  missIndex_ = nullptr;
  state_ = EditState::kBrowse;
}

// Only number fields may be assigned, and indexes key only text fields, so no index needs
// updating.
void MemTable::Assign(int row, std::initializer_list<FieldNumber> values) {
  RequireActive();
  CheckRow(row);
  for (const FieldNumber& value : values) {
    CheckField(value.field);
    if (rows_.Type(value.field) == FieldType::kText) {
      throw Error(name_ + "." + Def(value.field).name + ": say\xFD alan\xFD de\xF0il");
    }
    rows_.Assign(row, value.field, value.value);
  }
  changes_.Changed({TableChange::Kind::kRowsChanged, row, 1});
}

// As in Assign(), text fields are refused, so the indexes stay valid.
void MemTable::Increase(int row, std::initializer_list<Increment> increments) {
  RequireActive();
  CheckRow(row);
  for (const Increment& increment : increments) {
    CheckField(increment.field);
    if (rows_.Type(increment.field) == FieldType::kText) {
      throw Error(name_ + "." + Def(increment.field).name + ": say\xFD alan\xFD de\xF0il");
    }
    rows_.Increase(row, increment.field, increment.by);
  }
  changes_.Changed({TableChange::Kind::kRowsChanged, row, 1});
}

bool MemTable::IsNull(int row, int field) const {
  CheckRow(row);
  CheckField(field);
  return !rows_.Written(row, field);
}

// A number field gives an empty view rather than an error.
std::string_view MemTable::TextView(int row, int field) const {
  CheckRow(row);
  CheckField(field);
  if (rows_.Type(field) != FieldType::kText) return {};
  return rows_.StoredText(row, field);
}

// A field never written reads as empty text, the same as a written empty text.
std::string MemTable::Text(int row, int field) const {
  if (IsNull(row, field)) return std::string();
  return rows_.Text(row, field);
}

std::int32_t MemTable::Integer(int row, int field) const {
  if (IsNull(row, field)) return 0;
  return rows_.Integer(row, field);
}

double MemTable::Float(int row, int field) const {
  if (IsNull(row, field)) return 0.0;
  return rows_.Float(row, field);
}

TableRow MemTable::Row(int row) const {
  CheckRow(row);
  return rows_.Row(row);
}

// Example: keys B, A, A with less comparing keys give the order 1, 2, 0, the two A rows keeping
// their order. Row numbers change, so the indexes are released and the first row becomes current,
// or -1 when the table is empty.
void MemTable::Sort(const std::function<bool(const TableRow&, const TableRow&)>& less) {
  RequireActive();
  // Sorting is for small tables (the invoice table before its report): the rows are compared
  // as copies and then moved into their new order column by column.
  std::vector<TableRow> rows;
  rows.reserve(static_cast<std::size_t>(RecordCount()));
  for (int r = 0; r < RecordCount(); ++r) rows.push_back(Row(r));
  std::vector<std::size_t> order(rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return less(rows[a], rows[b]); });
  rows_.Reorder(order);
  InvalidateIndexes();
  First();
  changes_.Changed({TableChange::Kind::kReordered});
}

// The index memory counts under otherBytes beside the columns' fixed-size values.
MemTable::MemoryUse MemTable::Memory() const {
  MemoryUse use;
  use.textBytes = rows_.TextBytes();
  use.otherBytes = rows_.OtherBytes();
  for (const auto& index : indexes_) use.otherBytes += index->Bytes();
  return use;
}

}  // namespace tolvar
