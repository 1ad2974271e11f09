#include "core/mem_table.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <new>
#include <stdexcept>

#include "core/error.h"
#include "core/extended_float.h"
#include "core/text_hash.h"

namespace tolvar {

double RoundCurrency(double value) {
  // Most amounts are decided by the product rounded to double: unless it lies near a half, the
  // exact product (at most half a unit in the last place away) rounds to the same whole number.
  const double product = value * 10000.0;
  if (std::fabs(product) < 0x1p40) {  // a unit in the last place is then at most 2^-12
    const double whole = std::floor(product);
    const double part = product - whole;  // exact
    if (std::fabs(part - 0.5) > 0x1p-10) {
      const double rounded = part < 0.5 ? whole : whole + 1.0;
      // A zero keeps the sign of the value, as the extended rounding gives it.
      return (rounded == 0.0 ? std::copysign(0.0, value) : rounded) / 10000.0;
    }
  }
  // The product is formed in extended precision, where value × 10000 is exact, so the rounding
  // decides on the exact value and not on a product already rounded to double.
  const ExtendedFloat scaled =
      ExtendedFloat::FromDouble(value).Times(ExtendedFloat::FromDouble(10000.0));
  return scaled.RoundedToInteger().ToDouble() / 10000.0;
}

class TableListeners {
 public:
  int Add(TableListener listener) {
    const int id = nextId_++;
    entries_.push_back({id, std::make_shared<TableListener>(std::move(listener))});
    return id;
  }
  void Remove(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  bool Has(int id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const Entry& e) { return e.id == id; });
  }
  void Notify(const TableChange& change) {
    // A listener may end subscriptions (its own included) while it runs: walk a copy, and skip
    // the listeners removed meanwhile.
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (Has(e.id)) (*e.listener)(change);
    }
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<TableListener> listener;
  };
  int nextId_ = 1;
  std::vector<Entry> entries_;
};

TableSubscription::TableSubscription(TableSubscription&& other) noexcept
    : listeners_(std::move(other.listeners_)), id_(other.id_) {
  other.listeners_.reset();
  other.id_ = 0;
}

TableSubscription& TableSubscription::operator=(TableSubscription&& other) noexcept {
  if (this != &other) {
    Reset();
    listeners_ = std::move(other.listeners_);
    id_ = other.id_;
    other.listeners_.reset();
    other.id_ = 0;
  }
  return *this;
}

TableSubscription::~TableSubscription() { Reset(); }

void TableSubscription::Reset() {
  if (auto listeners = listeners_.lock()) listeners->Remove(id_);
  listeners_.reset();
  id_ = 0;
}

bool TableSubscription::Active() const {
  const auto listeners = listeners_.lock();
  return listeners != nullptr && listeners->Has(id_);
}

MemTable::MemTable(std::string name, std::vector<FieldDef> fields)
    : name_(std::move(name)),
      fields_(std::move(fields)),
      listeners_(std::make_shared<TableListeners>()) {
  if (fields_.size() > 32) throw Error(name_ + ": en fazla 32 alan olabilir");
  for (const FieldDef& def : fields_) {
    Column column{def.type, static_cast<std::size_t>(std::max(def.size, 0)), {}, {}, nullptr};
    if (def.type == FieldType::kText) column.pool = std::make_unique<TextPool>();
    columns_.push_back(std::move(column));
  }
  buffer_.resize(fields_.size());
}

int MemTable::FieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].name == name) return static_cast<int>(i);
  }
  throw Error(name_ + ": bilinmeyen alan " + std::string(name));
}

void MemTable::ClearRows() {
  for (Column& column : columns_) {
    column.words.clear();
    column.numbers.clear();
    if (column.pool) column.pool->Clear();
  }
  written_.clear();
  rowCount_ = 0;
  current_ = -1;
  state_ = EditState::kBrowse;
  missIndex_ = nullptr;
  InvalidateIndexes();
}

void MemTable::Open() {
  if (active_) return;
  active_ = true;
  ClearRows();
  Changed({TableChange::Kind::kOpened});
}

void MemTable::Close() {
  if (!active_) return;
  active_ = false;
  ClearRows();
  for (Column& column : columns_) {
    column.words.shrink_to_fit();
    column.numbers.shrink_to_fit();
  }
  written_.shrink_to_fit();
  reservedRows_ = 0;
  Changed({TableChange::Kind::kClosed});
}

void MemTable::EmptyTable() {
  if (!active_) return;
  ClearRows();
  Changed({TableChange::Kind::kEmptied});
}

void MemTable::First() { current_ = rowCount_ == 0 ? -1 : 0; }

void MemTable::RequireActive() const {
  if (!active_) throw Error(name_ + ": tablo kapal\xFD");
}

void MemTable::RequireEditing() const {
  if (state_ == EditState::kBrowse) throw Error(name_ + ": tablo d\xFCzenleme durumunda de\xF0il");
}

void MemTable::ThrowBadField(int field) const {
  throw std::out_of_range(name_ + ": alan numaras\xFD " + std::to_string(field));
}

void MemTable::ThrowBadRow(int row) const {
  throw std::out_of_range(name_ + ": sat\xFDr numaras\xFD " + std::to_string(row));
}

std::string_view MemTable::StoredText(int row, int field) const {
  const Column& column = columns_[static_cast<std::size_t>(field)];
  return column.pool->Text(column.words[static_cast<std::size_t>(row)]);
}

namespace {

constexpr std::size_t kMaxKeyFields = 4;

// A key's hash from its values' HashText(): a find that has hashed the values hands the same
// hashes on to the text pools when the key is stored.
std::uint32_t KeyHash(const std::uint64_t* valueHashes, std::size_t count) {
  std::uint64_t hash = 0;
  for (std::size_t i = 0; i < count; ++i) hash = CombineHashes(hash, valueHashes[i]);
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

std::uint32_t HashKeys(const std::string_view* keys, std::size_t count) {
  std::uint64_t valueHashes[kMaxKeyFields];
  for (std::size_t i = 0; i < count; ++i) valueHashes[i] = HashText(keys[i]);
  return KeyHash(valueHashes, count);
}

}  // namespace

bool MemTable::RowMatches(int row, const std::vector<int>& fields,
                          const std::string_view* keys) const {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!EqualText(StoredText(row, fields[i]), keys[i])) return false;
  }
  return true;
}

MemTable::Index::Slot& MemTable::FindSlot(Index& index, std::uint32_t hash,
                                          const std::string_view* keys) const {
  const std::size_t mask = index.buckets.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Index::Slot& slot = index.buckets[i];
    if (slot.row < 0) return slot;
    if (slot.hash == hash && RowMatches(slot.row, index.fields, keys)) return slot;
  }
}

void MemTable::AddToIndex(Index& index, int row, const std::uint32_t* knownHash,
                          std::size_t freeSlot) const {
  const bool grow = (index.used + 1) * 4 > index.buckets.size() * 3;
  if (!grow && knownHash != nullptr && freeSlot < index.buckets.size() &&
      index.buckets[freeSlot].row < 0) {
    // The find that missed this key ended on this slot, and nothing was filed since.
    index.buckets[freeSlot] = Index::Slot{*knownHash, row};
    ++index.used;
    return;
  }
  if (grow) Resize(index, std::max<std::size_t>(16, index.buckets.size() * 2));
  std::string_view keys[kMaxKeyFields];
  for (std::size_t i = 0; i < index.fields.size(); ++i) keys[i] = StoredText(row, index.fields[i]);
  const std::uint32_t hash = knownHash != nullptr ? *knownHash : HashKeys(keys, index.fields.size());
  Index::Slot& slot = FindSlot(index, hash, keys);
  if (slot.row >= 0) return;  // an earlier row has this key and stays the first
  slot.hash = hash;
  slot.row = row;
  ++index.used;
}

void MemTable::Resize(Index& index, std::size_t buckets) {
  // The slots keep their hashes, so no text is hashed again.
  std::vector<Index::Slot> old(buckets);
  old.swap(index.buckets);
  const std::size_t mask = index.buckets.size() - 1;
  for (const Index::Slot& slot : old) {
    if (slot.row < 0) continue;
    std::size_t i = slot.hash & mask;
    while (index.buckets[i].row >= 0) i = (i + 1) & mask;
    index.buckets[i] = slot;
  }
}

void MemTable::Reserve(std::size_t rows) {
  if (!active_ || rows <= static_cast<std::size_t>(rowCount_)) return;
  // A table holds at most INT_MAX rows; a hint beyond a few million is surely wrong.
  rows = std::min<std::size_t>(rows, std::size_t{1} << 24);
  try {
    for (Column& column : columns_) {
      if (column.type == FieldType::kText || column.type == FieldType::kInteger) {
        column.words.reserve(rows);
      } else {
        column.numbers.reserve(rows);
      }
    }
    written_.reserve(rows);
    // The indexes are made as large as `rows` keys need, now or when they are next built:
    // growing one doubling at a time would place every key again each time.
    reservedRows_ = rows;
    for (auto& index : indexes_) {
      if (index->valid && IndexBuckets(rows) > index->buckets.size()) {
        Resize(*index, IndexBuckets(rows));
      }
    }
  } catch (const std::bad_alloc&) {
    // Only a hint: the rows still grow the table as they come.
  }
}

std::size_t MemTable::IndexBuckets(std::size_t keys) {
  // At most three quarters full, as AddToIndex keeps an index.
  return std::max<std::size_t>(16, std::bit_ceil(keys + keys / 3 + 1));
}

void MemTable::Rebuild(Index& index) const {
  index.buckets.assign(
      IndexBuckets(std::max(static_cast<std::size_t>(rowCount_), reservedRows_)), Index::Slot{});
  index.used = 0;
  for (int r = 0; r < rowCount_; ++r) AddToIndex(index, r, nullptr);
  index.valid = true;
}

MemTable::Index& MemTable::IndexFor(std::initializer_list<int> fields) {
  for (auto& index : indexes_) {
    if (std::equal(index->fields.begin(), index->fields.end(), fields.begin(), fields.end())) {
      return *index;
    }
  }
  auto index = std::make_unique<Index>();
  index->fields.assign(fields.begin(), fields.end());
  for (int f : index->fields) {
    if (f < 0 || f >= static_cast<int>(fields_.size()) || fields_[f].type != FieldType::kText) {
      throw Error(name_ + ": arama yaln\xFDzca metin alanlar\xFDnda yap\xFDl\xFDr");
    }
    index->fieldMask |= 1u << f;
  }
  indexes_.push_back(std::move(index));
  return *indexes_.back();
}

void MemTable::InvalidateIndexes() {
  for (auto& index : indexes_) {
    index->valid = false;
    index->buckets.clear();
    index->buckets.shrink_to_fit();
    index->used = 0;
  }
  missIndex_ = nullptr;
}

MemTable::Index* MemTable::FindIndex(std::initializer_list<int> fields, std::size_t valueCount) {
  if (fields.size() != valueCount || fields.size() == 0 || fields.size() > kMaxKeyFields) {
    throw Error(name_ + ": arama alanlar\xFD ile de\xF0" "erleri uyu\xFEmuyor");
  }
  if (!active_) return nullptr;
  Index& found = IndexFor(fields);
  if (!found.valid) Rebuild(found);
  return &found;
}

MemTable::PreparedText MemTable::PrepareText(std::string_view value, int width) {
  const std::string_view cut = value.substr(0, static_cast<std::size_t>(std::max(width, 0)));
  return PreparedText{cut, HashText(cut)};
}

bool MemTable::Locate(std::initializer_list<int> fields,
                      std::initializer_list<std::string_view> values) {
  Index* index = FindIndex(fields, values.size());
  if (index == nullptr) return false;
  PreparedText prepared[kMaxKeyFields];
  PrepareKey(fields, values, prepared);
  std::string_view keys[kMaxKeyFields];
  std::uint64_t valueHashes[kMaxKeyFields];
  const Index::Slot& slot = FindSlot(*index, CutKey(fields, prepared, keys, valueHashes), keys);
  if (slot.row < 0) return false;
  current_ = slot.row;
  return true;
}

bool MemTable::LocateOrAppend(std::initializer_list<int> fields,
                              std::initializer_list<std::string_view> values) {
  RequireActive();
  Index* index = FindIndex(fields, values.size());
  PreparedText prepared[kMaxKeyFields];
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

std::uint32_t MemTable::CutKey(std::initializer_list<int> fields, const PreparedText* values,
                               std::string_view* keys, std::uint64_t* valueHashes) const {
  std::size_t i = 0;
  for (int f : fields) {
    // The key is taken as the row would store it; a value prepared for a wider field is cut
    // here, and hashed again.
    keys[i] = values[i].text.substr(0, columns_[static_cast<std::size_t>(f)].width);
    valueHashes[i] = keys[i].size() == values[i].text.size() ? values[i].hash : HashText(keys[i]);
    ++i;
  }
  return KeyHash(valueHashes, fields.size());
}

bool MemTable::LocateOrAppendKey(std::initializer_list<int> fields, Index& index,
                                 const PreparedText* values) {
  std::string_view keys[kMaxKeyFields];
  std::uint64_t valueHashes[kMaxKeyFields];
  const std::uint32_t hash = CutKey(fields, values, keys, valueHashes);
  const Index::Slot& slot = FindSlot(index, hash, keys);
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
  missSlot_ = static_cast<std::size_t>(&slot - index.buckets.data());
  return false;
}

void MemTable::Append() {
  RequireActive();
  setMask_ = 0;
  missIndex_ = nullptr;
  state_ = EditState::kInsert;
}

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
  return columns_[static_cast<std::size_t>(field)].width;
}

void MemTable::SetText(int field, std::string_view value) {
  SetCutText(field, value.substr(0, SettableTextWidth(field)), nullptr);
}

void MemTable::SetPreparedText(int field, PreparedText value) {
  const std::string_view cut = value.text.substr(0, SettableTextWidth(field));
  SetCutText(field, cut, cut.size() == value.text.size() ? &value.hash : nullptr);
}

void MemTable::SetCutText(int field, std::string_view value, const std::uint64_t* valueHash) {
  Column& column = columns_[static_cast<std::size_t>(field)];
  buffer_[static_cast<std::size_t>(field)].word =
      valueHash != nullptr ? column.pool->Add(value, *valueHash) : column.pool->Add(value);
  setMask_ |= 1u << field;
  if (missIndex_ != nullptr && (missIndex_->fieldMask & (1u << field)) != 0) {
    missIndex_ = nullptr;  // the key changed after the find: file the row afresh
  }
}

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

void MemTable::SetFloat(int field, double value) {
  RequireEditing();
  const auto& def = Def(field);
  Pending& p = buffer_[static_cast<std::size_t>(field)];
  switch (def.type) {
    case FieldType::kFloat:
      p.number = value;
      break;
    case FieldType::kCurrency:
      p.number = RoundCurrency(value);
      break;
    case FieldType::kInteger:
      p.word = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(value)));
      break;
    case FieldType::kText:
      throw Error(name_ + "." + def.name + ": say\xFD alan\xFD de\xF0il");
  }
  setMask_ |= 1u << field;
}

void MemTable::SetCurrency(int field, double value) {
  // A currency field rounds in SetFloat; rounding twice gives the same value, once is enough.
  SetFloat(field, Def(field).type == FieldType::kCurrency ? value : RoundCurrency(value));
}

void MemTable::Post() {
  RequireEditing();
  const bool inserted = state_ == EditState::kInsert;
  if (inserted) {
    for (std::size_t f = 0; f < columns_.size(); ++f) {
      Column& column = columns_[f];
      const Pending& p = buffer_[f];
      const bool set = (setMask_ & (1u << f)) != 0;
      if (column.type == FieldType::kText || column.type == FieldType::kInteger) {
        column.words.push_back(set ? p.word : 0);
      } else {
        column.numbers.push_back(set ? p.number : 0.0);
      }
    }
    written_.push_back(setMask_);
    current_ = rowCount_++;
    for (auto& index : indexes_) {
      if (!index->valid) continue;
      if (index.get() == missIndex_) {
        AddToIndex(*index, current_, &missHash_, missSlot_);
      } else {
        AddToIndex(*index, current_, nullptr);
      }
    }
  } else {
    const auto row = static_cast<std::size_t>(current_);
    for (std::uint32_t left = setMask_; left != 0; left &= left - 1) {
      const auto f = static_cast<std::size_t>(std::countr_zero(left));
      const Pending& p = buffer_[f];
      Column& column = columns_[f];
      if (column.type == FieldType::kText) {
        if (column.pool->Text(column.words[row]) != column.pool->Text(p.word)) {
          // A key text changed: the indexes over this field are rebuilt on their next find.
          for (auto& index : indexes_) {
            if (index->valid && (index->fieldMask & (1u << f)) != 0) {
              index->valid = false;
              index->buckets.clear();
              index->used = 0;
            }
          }
        }
        column.words[row] = p.word;
      } else if (column.type == FieldType::kInteger) {
        column.words[row] = p.word;
      } else {
        column.numbers[row] = p.number;
      }
      written_[row] |= 1u << f;
    }
  }
  missIndex_ = nullptr;
  state_ = EditState::kBrowse;
  Changed({inserted ? TableChange::Kind::kRowsAppended : TableChange::Kind::kRowsChanged, current_,
           1});
}

void MemTable::Cancel() {
  missIndex_ = nullptr;
  state_ = EditState::kBrowse;
}

void MemTable::Increase(int row, std::initializer_list<Increment> increments) {
  RequireActive();
  CheckRow(row);
  const auto r = static_cast<std::size_t>(row);
  for (const Increment& increment : increments) {
    CheckField(increment.field);
    Column& column = columns_[static_cast<std::size_t>(increment.field)];
    const std::uint32_t bit = 1u << increment.field;
    // A field never written counts as 0, as Integer() and Float() read it.
    const bool written = (written_[r] & bit) != 0;
    switch (column.type) {
      case FieldType::kInteger:
        column.words[r] = static_cast<std::uint32_t>(
            (written ? static_cast<std::int32_t>(column.words[r]) : 0) +
            static_cast<std::int32_t>(increment.by));
        break;
      case FieldType::kFloat:
        column.numbers[r] = (written ? column.numbers[r] : 0.0) + increment.by;
        break;
      case FieldType::kCurrency:
        column.numbers[r] = RoundCurrency((written ? column.numbers[r] : 0.0) + increment.by);
        break;
      case FieldType::kText:
        throw Error(name_ + "." + Def(increment.field).name + ": say\xFD alan\xFD de\xF0il");
    }
    written_[r] |= bit;
  }
  Changed({TableChange::Kind::kRowsChanged, row, 1});
}

bool MemTable::IsNull(int row, int field) const {
  CheckRow(row);
  CheckField(field);
  return (written_[static_cast<std::size_t>(row)] & (1u << field)) == 0;
}

std::string_view MemTable::TextView(int row, int field) const {
  CheckRow(row);
  CheckField(field);
  if (columns_[static_cast<std::size_t>(field)].type != FieldType::kText) return {};
  return StoredText(row, field);
}

std::string MemTable::Text(int row, int field) const {
  if (IsNull(row, field)) return std::string();
  const Column& column = columns_[static_cast<std::size_t>(field)];
  const auto r = static_cast<std::size_t>(row);
  switch (column.type) {
    case FieldType::kText:
      return std::string(StoredText(row, field));
    case FieldType::kInteger:
      return std::to_string(static_cast<std::int32_t>(column.words[r]));
    case FieldType::kFloat:
    case FieldType::kCurrency: {
      char buf[32];
      const auto result = std::to_chars(buf, buf + sizeof buf, column.numbers[r]);
      return std::string(buf, result.ptr);
    }
  }
  return std::string();
}

std::int32_t MemTable::Integer(int row, int field) const {
  if (IsNull(row, field)) return 0;
  const Column& column = columns_[static_cast<std::size_t>(field)];
  const auto r = static_cast<std::size_t>(row);
  switch (column.type) {
    case FieldType::kInteger:
      return static_cast<std::int32_t>(column.words[r]);
    case FieldType::kFloat:
    case FieldType::kCurrency:
      return static_cast<std::int32_t>(std::lround(column.numbers[r]));
    case FieldType::kText:
      break;
  }
  return 0;
}

double MemTable::Float(int row, int field) const {
  if (IsNull(row, field)) return 0.0;
  const Column& column = columns_[static_cast<std::size_t>(field)];
  const auto r = static_cast<std::size_t>(row);
  switch (column.type) {
    case FieldType::kInteger:
      return static_cast<std::int32_t>(column.words[r]);
    case FieldType::kFloat:
    case FieldType::kCurrency:
      return column.numbers[r];
    case FieldType::kText:
      break;
  }
  return 0.0;
}

TableRow MemTable::Row(int row) const {
  CheckRow(row);
  TableRow values(fields_.size());
  const auto r = static_cast<std::size_t>(row);
  for (std::size_t f = 0; f < fields_.size(); ++f) {
    if (IsNull(row, static_cast<int>(f))) continue;
    const Column& column = columns_[f];
    switch (column.type) {
      case FieldType::kText:
        values[f] = std::string(StoredText(row, static_cast<int>(f)));
        break;
      case FieldType::kInteger:
        values[f] = static_cast<std::int32_t>(column.words[r]);
        break;
      case FieldType::kFloat:
      case FieldType::kCurrency:
        values[f] = column.numbers[r];
        break;
    }
  }
  return values;
}

void MemTable::Sort(const std::function<bool(const TableRow&, const TableRow&)>& less) {
  RequireActive();
  // Sorting is for small tables (the invoice table before its report): the rows are compared
  // as copies and then moved into their new order column by column.
  std::vector<TableRow> rows;
  rows.reserve(static_cast<std::size_t>(rowCount_));
  for (int r = 0; r < rowCount_; ++r) rows.push_back(Row(r));
  std::vector<std::size_t> order(rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return less(rows[a], rows[b]); });
  for (Column& column : columns_) {
    if (!column.words.empty()) {
      std::vector<std::uint32_t> sorted(column.words.size());
      for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = column.words[order[i]];
      column.words.swap(sorted);
    }
    if (!column.numbers.empty()) {
      std::vector<double> sorted(column.numbers.size());
      for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = column.numbers[order[i]];
      column.numbers.swap(sorted);
    }
  }
  std::vector<std::uint32_t> written(written_.size());
  for (std::size_t i = 0; i < order.size(); ++i) written[i] = written_[order[i]];
  written_.swap(written);
  InvalidateIndexes();
  First();
  Changed({TableChange::Kind::kReordered});
}

MemTable::MemoryUse MemTable::Memory() const {
  MemoryUse use;
  use.otherBytes = written_.capacity() * sizeof(std::uint32_t);
  for (const Column& column : columns_) {
    use.otherBytes += column.words.capacity() * sizeof(std::uint32_t) +
                      column.numbers.capacity() * sizeof(double);
    if (column.pool) {
      use.textBytes += column.pool->TextBytes();
      use.otherBytes += column.pool->OverheadBytes();
    }
  }
  for (const auto& index : indexes_) {
    use.otherBytes += index->buckets.capacity() * sizeof(Index::Slot);
  }
  return use;
}

void MemTable::DisableControls() { ++disableCount_; }

void MemTable::EnableControls() {
  if (disableCount_ == 0) return;
  if (--disableCount_ > 0) return;
  const Suspended pending = pending_;
  pending_ = Suspended{};
  if (pending.reset) {
    Notify({TableChange::Kind::kReset});
    return;
  }
  if (pending.changedFirst >= 0) {
    Notify({TableChange::Kind::kRowsChanged, pending.changedFirst,
            pending.changedLast - pending.changedFirst + 1});
  }
  if (pending.appendedFrom >= 0) {
    Notify({TableChange::Kind::kRowsAppended, pending.appendedFrom,
            RecordCount() - pending.appendedFrom});
  }
}

TableSubscription MemTable::Subscribe(TableListener listener) {
  return TableSubscription(listeners_, listeners_->Add(std::move(listener)));
}

void MemTable::Notify(const TableChange& change) { listeners_->Notify(change); }

void MemTable::Changed(TableChange change) {
  if (disableCount_ == 0) {
    Notify(change);
    return;
  }
  // Suspended: merge into what the last EnableControls() will report.
  switch (change.kind) {
    case TableChange::Kind::kRowsAppended:
      if (pending_.appendedFrom < 0) pending_.appendedFrom = change.first;
      break;
    case TableChange::Kind::kRowsChanged: {
      // Rows appended during the suspension are reported as appended, edits and all.
      if (pending_.appendedFrom >= 0 && change.first >= pending_.appendedFrom) break;
      const int last = change.first + change.count - 1;
      if (pending_.changedFirst < 0 || change.first < pending_.changedFirst) {
        pending_.changedFirst = change.first;
      }
      pending_.changedLast = std::max(pending_.changedLast, last);
      break;
    }
    default:
      pending_.reset = true;
      break;
  }
}

}  // namespace tolvar
