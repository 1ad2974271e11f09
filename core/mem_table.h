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
//  - Views subscribe to change notifications and learn what changed (TableChange). While
//    refresh is suspended (DisableControls, nestable) changes are only noted; the last matching
//    EnableControls() reports them, merged: rows appended since the suspension as one
//    kRowsAppended, edits of older rows as one kRowsChanged over the edited span, and anything
//    else (open, close, empty, sort) as one kReset instead of all of them. An EnableControls()
//    without a matching DisableControls() does nothing.
//  - A subscription ends when its TableSubscription is destroyed or reset; it may outlive the
//    table, and a listener may end its own or another subscription while being notified.
#ifndef TOLVAR_CORE_MEM_TABLE_H_
#define TOLVAR_CORE_MEM_TABLE_H_

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tolvar {

enum class FieldType { kText, kInteger, kFloat, kCurrency };

struct FieldDef {
  std::string name;
  FieldType type;
  int size = 0;  // text fields: the width in characters
};

// A stored value: nothing yet, text, a 32-bit integer or a double (float and currency).
using FieldValue = std::variant<std::monostate, std::string, std::int32_t, double>;
using TableRow = std::vector<FieldValue>;

// What changed in a table since the last notification. Rows are positions in table order.
struct TableChange {
  enum class Kind {
    kOpened,        // the table was opened (it has no rows)
    kClosed,        // the table was closed (it has no rows and shows nothing)
    kEmptied,       // every row was removed; the table stays open
    kReordered,     // the rows were sorted; the count is unchanged
    kReset,         // several of the above, merged while refresh was suspended
    kRowsAppended,  // rows [first, first + count) were added at the end
    kRowsChanged,   // rows [first, first + count) may have been edited in place
  };
  Kind kind = Kind::kReset;
  int first = 0;
  int count = 0;
};

using TableListener = std::function<void(const TableChange&)>;

// A table's list of listeners, shared with the subscriptions so that either may go first.
class TableListeners;

// One listener's subscription to a table. Destroying or resetting it ends the subscription.
class TableSubscription {
 public:
  TableSubscription() = default;
  TableSubscription(std::weak_ptr<TableListeners> listeners, int id)
      : listeners_(std::move(listeners)), id_(id) {}
  TableSubscription(TableSubscription&& other) noexcept;
  TableSubscription& operator=(TableSubscription&& other) noexcept;
  TableSubscription(const TableSubscription&) = delete;
  TableSubscription& operator=(const TableSubscription&) = delete;
  ~TableSubscription();

  void Reset();
  bool Active() const;

 private:
  std::weak_ptr<TableListeners> listeners_;
  int id_ = 0;
};

// Rounds a money amount to four decimals, a value exactly halfway going to the even neighbour.
double RoundCurrency(double value);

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
  int RecordCount() const { return static_cast<int>(rows_.size()); }

  // The current row, or -1 when the table has none.
  int CurrentRow() const { return current_; }
  void First();
  bool Locate(std::initializer_list<int> fields, std::initializer_list<std::string_view> values);

  // Starts a new row that Post() appends at the end, or an edit of the current row.
  void Append();
  void Edit();
  void SetText(int field, std::string_view value);
  void SetInteger(int field, std::int32_t value);
  void SetFloat(int field, double value);
  void SetCurrency(int field, double value);
  void Post();
  void Cancel();

  const TableRow& Row(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
  bool IsNull(int row, int field) const;
  std::string Text(int row, int field) const;
  std::int32_t Integer(int row, int field) const;
  double Float(int row, int field) const;

  // Stable sort of the rows with a comparison supplied by the caller.
  void Sort(const std::function<bool(const TableRow&, const TableRow&)>& less);

  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disableCount_ > 0; }
  [[nodiscard]] TableSubscription Subscribe(TableListener listener);

 private:
  // An open-addressing hash index over some text fields: for every distinct key it holds the
  // first row in table order. Slots keep the key's hash and the row; keys are compared against
  // the rows themselves, so the index stores no copy of any text.
  struct Index {
    struct Slot {
      std::size_t hash = 0;
      int row = -1;
    };
    std::vector<int> fields;
    std::vector<Slot> slots;  // size a power of two, at most half full
    std::size_t used = 0;
    bool valid = false;
  };

  void RequireActive() const;
  void RequireEditing() const;
  std::string_view FieldText(const TableRow& row, int field) const;
  std::size_t HashOf(const TableRow& row, const std::vector<int>& fields) const;
  bool RowMatches(const TableRow& row, const std::vector<int>& fields,
                  const std::string_view* keys) const;
  // The slot holding the key's first row, or the empty slot where it belongs.
  Index::Slot& FindSlot(Index& index, std::size_t hash, const std::string_view* keys) const;
  void AddToIndex(Index& index, int row) const;
  Index& IndexFor(std::initializer_list<int> fields);
  void Rebuild(Index& index) const;
  void InvalidateIndexes();
  // Reports a change now, or notes it while refresh is suspended.
  void Changed(TableChange change);
  void Notify(const TableChange& change);

  std::string name_;
  std::vector<FieldDef> fields_;
  bool active_ = false;
  std::vector<TableRow> rows_;
  int current_ = -1;

  enum class EditState { kBrowse, kInsert, kEdit };
  EditState state_ = EditState::kBrowse;
  TableRow buffer_;

  std::vector<std::unique_ptr<Index>> indexes_;

  int disableCount_ = 0;
  // Changes noted while refresh is suspended, merged.
  struct Pending {
    bool reset = false;
    int appendedFrom = -1;  // first row appended during the suspension, or -1
    int changedFirst = -1;  // span of edited rows that existed before, or -1
    int changedLast = -1;
  } pending_;
  std::shared_ptr<TableListeners> listeners_;
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_MEM_TABLE_H_
