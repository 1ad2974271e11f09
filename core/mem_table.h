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
//  - Views subscribe to change notifications. While refresh is suspended (DisableControls,
//    nestable) changes are only noted; the last matching EnableControls() notifies. An
//    EnableControls() without a matching DisableControls() does nothing.
#ifndef TOLVAR_CORE_MEM_TABLE_H_
#define TOLVAR_CORE_MEM_TABLE_H_

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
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
  int Subscribe(std::function<void()> listener);
  void Unsubscribe(int id);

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
  void Changed();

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
  int nextListenerId_ = 1;
  std::map<int, std::function<void()>> listeners_;
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_MEM_TABLE_H_
