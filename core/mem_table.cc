#include "core/mem_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/error.h"
#include "core/extended_float.h"

namespace tolvar {

double RoundCurrency(double value) {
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
      listeners_(std::make_shared<TableListeners>()) {}

int MemTable::FieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].name == name) return static_cast<int>(i);
  }
  throw Error(name_ + ": bilinmeyen alan " + std::string(name));
}

void MemTable::Open() {
  if (active_) return;
  active_ = true;
  rows_.clear();
  current_ = -1;
  state_ = EditState::kBrowse;
  InvalidateIndexes();
  Changed({TableChange::Kind::kOpened});
}

void MemTable::Close() {
  if (!active_) return;
  active_ = false;
  rows_.clear();
  rows_.shrink_to_fit();
  current_ = -1;
  state_ = EditState::kBrowse;
  InvalidateIndexes();
  Changed({TableChange::Kind::kClosed});
}

void MemTable::EmptyTable() {
  if (!active_) return;
  rows_.clear();
  current_ = -1;
  state_ = EditState::kBrowse;
  InvalidateIndexes();
  Changed({TableChange::Kind::kEmptied});
}

void MemTable::First() { current_ = rows_.empty() ? -1 : 0; }

void MemTable::RequireActive() const {
  if (!active_) throw Error(name_ + ": tablo kapal\xFD");
}

void MemTable::RequireEditing() const {
  if (state_ == EditState::kBrowse) throw Error(name_ + ": tablo d\xFCzenleme durumunda de\xF0il");
}

std::string_view MemTable::FieldText(const TableRow& row, int field) const {
  const auto* text = std::get_if<std::string>(&row[static_cast<std::size_t>(field)]);
  return text != nullptr ? std::string_view(*text) : std::string_view();
}

namespace {

std::size_t HashTexts(const std::string_view* keys, std::size_t count) {
  std::size_t hash = 0;
  for (std::size_t i = 0; i < count; ++i) {
    hash = (hash ^ std::hash<std::string_view>{}(keys[i])) * 0x9E3779B97F4A7C15ULL;
  }
  return hash;
}

constexpr std::size_t kMaxKeyFields = 4;

}  // namespace

std::size_t MemTable::HashOf(const TableRow& row, const std::vector<int>& fields) const {
  std::string_view keys[kMaxKeyFields];
  for (std::size_t i = 0; i < fields.size(); ++i) keys[i] = FieldText(row, fields[i]);
  return HashTexts(keys, fields.size());
}

bool MemTable::RowMatches(const TableRow& row, const std::vector<int>& fields,
                          const std::string_view* keys) const {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (FieldText(row, fields[i]) != keys[i]) return false;
  }
  return true;
}

MemTable::Index::Slot& MemTable::FindSlot(Index& index, std::size_t hash,
                                          const std::string_view* keys) const {
  const std::size_t mask = index.slots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Index::Slot& slot = index.slots[i];
    if (slot.row < 0) return slot;
    if (slot.hash == hash &&
        RowMatches(rows_[static_cast<std::size_t>(slot.row)], index.fields, keys)) {
      return slot;
    }
  }
}

void MemTable::AddToIndex(Index& index, int row) const {
  if ((index.used + 1) * 2 > index.slots.size()) {
    // Grow and re-place the slots; their hashes are kept, so no text is hashed again.
    std::vector<Index::Slot> old(std::max<std::size_t>(16, index.slots.size() * 2));
    old.swap(index.slots);
    const std::size_t mask = index.slots.size() - 1;
    for (const Index::Slot& slot : old) {
      if (slot.row < 0) continue;
      std::size_t i = slot.hash & mask;
      while (index.slots[i].row >= 0) i = (i + 1) & mask;
      index.slots[i] = slot;
    }
  }
  const TableRow& r = rows_[static_cast<std::size_t>(row)];
  std::string_view keys[kMaxKeyFields];
  for (std::size_t i = 0; i < index.fields.size(); ++i) keys[i] = FieldText(r, index.fields[i]);
  const std::size_t hash = HashTexts(keys, index.fields.size());
  Index::Slot& slot = FindSlot(index, hash, keys);
  if (slot.row >= 0) return;  // an earlier row has this key and stays the first
  slot.hash = hash;
  slot.row = row;
  ++index.used;
}

void MemTable::Rebuild(Index& index) const {
  index.slots.assign(16, Index::Slot{});
  index.used = 0;
  for (std::size_t r = 0; r < rows_.size(); ++r) AddToIndex(index, static_cast<int>(r));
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
  }
  indexes_.push_back(std::move(index));
  return *indexes_.back();
}

void MemTable::InvalidateIndexes() {
  for (auto& index : indexes_) {
    index->valid = false;
    index->slots.clear();
    index->used = 0;
  }
}

bool MemTable::Locate(std::initializer_list<int> fields,
                      std::initializer_list<std::string_view> values) {
  if (fields.size() != values.size() || fields.size() == 0 || fields.size() > kMaxKeyFields) {
    throw Error(name_ + ": arama alanlar\xFD ile de\xF0" "erleri uyu\xFEmuyor");
  }
  if (!active_) return false;
  Index& index = IndexFor(fields);
  if (!index.valid) Rebuild(index);

  // The key is taken as the row would store it: each value cut to its field's width.
  std::string_view keys[kMaxKeyFields];
  std::size_t i = 0;
  auto value = values.begin();
  for (int f : fields) {
    keys[i++] = value->substr(0, static_cast<std::size_t>(fields_[f].size));
    ++value;
  }
  const Index::Slot& slot = FindSlot(index, HashTexts(keys, fields.size()), keys);
  if (slot.row < 0) return false;
  current_ = slot.row;
  return true;
}

void MemTable::Append() {
  RequireActive();
  buffer_.assign(fields_.size(), FieldValue{});
  state_ = EditState::kInsert;
}

void MemTable::Edit() {
  RequireActive();
  if (current_ < 0) throw Error(name_ + ": d\xFCzenlenecek sat\xFDr yok");
  buffer_ = rows_[static_cast<std::size_t>(current_)];
  state_ = EditState::kEdit;
}

void MemTable::SetText(int field, std::string_view value) {
  RequireEditing();
  const auto& def = fields_.at(static_cast<std::size_t>(field));
  if (def.type != FieldType::kText) throw Error(name_ + "." + def.name + ": metin alan\xFD de\xF0il");
  buffer_[static_cast<std::size_t>(field)] =
      std::string(value.substr(0, static_cast<std::size_t>(def.size)));
}

void MemTable::SetInteger(int field, std::int32_t value) {
  RequireEditing();
  const auto& def = fields_.at(static_cast<std::size_t>(field));
  if (def.type == FieldType::kText) {
    SetText(field, std::to_string(value));
  } else if (def.type == FieldType::kInteger) {
    buffer_[static_cast<std::size_t>(field)] = value;
  } else {
    SetFloat(field, value);
  }
}

void MemTable::SetFloat(int field, double value) {
  RequireEditing();
  const auto& def = fields_.at(static_cast<std::size_t>(field));
  switch (def.type) {
    case FieldType::kFloat:
      buffer_[static_cast<std::size_t>(field)] = value;
      break;
    case FieldType::kCurrency:
      buffer_[static_cast<std::size_t>(field)] = RoundCurrency(value);
      break;
    case FieldType::kInteger:
      buffer_[static_cast<std::size_t>(field)] = static_cast<std::int32_t>(std::lround(value));
      break;
    case FieldType::kText:
      throw Error(name_ + "." + def.name + ": say\xFD alan\xFD de\xF0il");
  }
}

void MemTable::SetCurrency(int field, double value) { SetFloat(field, RoundCurrency(value)); }

void MemTable::Post() {
  RequireEditing();
  if (state_ == EditState::kInsert) {
    rows_.push_back(std::move(buffer_));
    current_ = static_cast<int>(rows_.size()) - 1;
    for (auto& index : indexes_) {
      if (index->valid) AddToIndex(*index, current_);
    }
  } else {
    TableRow& row = rows_[static_cast<std::size_t>(current_)];
    for (auto& index : indexes_) {
      if (!index->valid) continue;
      for (int f : index->fields) {
        if (FieldText(row, f) != FieldText(buffer_, f)) {
          index->valid = false;
          index->slots.clear();
          index->used = 0;
          break;
        }
      }
    }
    row = std::move(buffer_);
  }
  const bool inserted = state_ == EditState::kInsert;
  buffer_.clear();
  state_ = EditState::kBrowse;
  Changed({inserted ? TableChange::Kind::kRowsAppended : TableChange::Kind::kRowsChanged, current_,
           1});
}

void MemTable::Cancel() {
  buffer_.clear();
  state_ = EditState::kBrowse;
}

bool MemTable::IsNull(int row, int field) const {
  return std::holds_alternative<std::monostate>(Row(row).at(static_cast<std::size_t>(field)));
}

std::string MemTable::Text(int row, int field) const {
  const FieldValue& v = Row(row).at(static_cast<std::size_t>(field));
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, *d);
    return std::string(buf, result.ptr);
  }
  return std::string();
}

std::int32_t MemTable::Integer(int row, int field) const {
  const FieldValue& v = Row(row).at(static_cast<std::size_t>(field));
  if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) return static_cast<std::int32_t>(std::lround(*d));
  return 0;
}

double MemTable::Float(int row, int field) const {
  const FieldValue& v = Row(row).at(static_cast<std::size_t>(field));
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
  return 0.0;
}

void MemTable::Sort(const std::function<bool(const TableRow&, const TableRow&)>& less) {
  RequireActive();
  std::stable_sort(rows_.begin(), rows_.end(), less);
  InvalidateIndexes();
  First();
  Changed({TableChange::Kind::kReordered});
}

void MemTable::DisableControls() { ++disableCount_; }

void MemTable::EnableControls() {
  if (disableCount_ == 0) return;
  if (--disableCount_ > 0) return;
  const Pending pending = pending_;
  pending_ = Pending{};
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
