// TableColumns: the rows of a MemTable, stored by column. Each column holds values of a fixed
// size: text fields as ids into the column's TextPool (a text that repeats is kept once), integers
// as 32-bit words, floats and currency as doubles. For every row a mask tells which fields were
// ever written; a field never written reads as empty text or 0.
//
// Contract: rows and fields are not checked here (MemTable checks them and names itself in the
// error); texts arrive already cut to their field's width, currency amounts already rounded.
// A view of a stored text is valid until the rows change.
#ifndef TOLVAR_CORE_TABLE_COLUMNS_H_
#define TOLVAR_CORE_TABLE_COLUMNS_H_

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/currency_rounding.h"
#include "core/mem_table_schema.h"
#include "core/text_pool.h"

namespace tolvar {

class TableColumns {
 public:
  // A value on its way into a row: `word` for text ids and integers, `number` for floats and
  // currency.
  struct Value {
    std::uint32_t word = 0;
    double number = 0;
  };

  explicit TableColumns(const std::vector<FieldDef>& fields);

  int RowCount() const { return rowCount_; }
  FieldType Type(int field) const { return At(field).type; }
  // A text field's width in octets.
  std::size_t Width(int field) const { return At(field).width; }

  bool Written(int row, int field) const {
    return (written_[static_cast<std::size_t>(row)] & (1u << field)) != 0;
  }
  // A text field's stored text.
  // The pool id of a written text field's value.
  std::uint32_t TextId(int row, int field) const {
    return At(field).words[static_cast<std::size_t>(row)];
  }
  std::string_view StoredText(int row, int field) const {
    const Column& column = At(field);
    return column.pool->Text(column.words[static_cast<std::size_t>(row)]);
  }
  // The id of `value` in a text field's pool; `valueHash` (or null) is its HashText().
  std::uint32_t AddText(int field, std::string_view value, const std::uint64_t* valueHash) {
    TextPool& pool = *At(field).pool;
    return valueHash != nullptr ? pool.Add(value, *valueHash) : pool.Add(value);
  }

  // Removes every row, keeping the memory for new ones.
  void Clear();
  // Gives back the memory of a table without rows.
  void ReleaseMemory();
  // Makes room for `rows` rows; throws std::bad_alloc without the memory.
  void Reserve(std::size_t rows);

  // Appends a row: the fields in `setMask` take their value from `values` (one per field), the
  // others stay unwritten.
  void AppendRow(const Value* values, std::uint32_t setMask);
  // Writes the fields in `setMask` of an existing row. Returns the text fields whose text
  // changed.
  std::uint32_t WriteRow(int row, const Value* values, std::uint32_t setMask);
  // Adds `by` to a number field, an unwritten one counting as 0: an integer adds it as a whole
  // number, a currency amount is rounded again.
  // Writes a number field.
  void Assign(int row, int field, double value) {
    const auto r = static_cast<std::size_t>(row);
    Column& column = columns_[static_cast<std::size_t>(field)];
    switch (column.type) {
      case FieldType::kInteger:
        column.words[r] = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
        break;
      case FieldType::kFloat:
        column.numbers[r] = value;
        break;
      case FieldType::kCurrency:
        column.numbers[r] = RoundCurrency(value);
        break;
      case FieldType::kText:
        return;
    }
    written_[r] |= 1u << field;
  }

  void Increase(int row, int field, double by) {
    const auto r = static_cast<std::size_t>(row);
    Column& column = columns_[static_cast<std::size_t>(field)];
    const bool written = Written(row, field);
    switch (column.type) {
      case FieldType::kInteger:
        column.words[r] =
            static_cast<std::uint32_t>((written ? static_cast<std::int32_t>(column.words[r]) : 0) +
                                       static_cast<std::int32_t>(by));
        break;
      case FieldType::kFloat:
        column.numbers[r] = (written ? column.numbers[r] : 0.0) + by;
        break;
      case FieldType::kCurrency:
        column.numbers[r] = RoundCurrency((written ? column.numbers[r] : 0.0) + by);
        break;
      case FieldType::kText:
        return;
    }
    written_[r] |= 1u << field;
  }

  // The readers of a written field.
  std::string Text(int row, int field) const;
  std::int32_t Integer(int row, int field) const {
    const Column& column = At(field);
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
  double Float(int row, int field) const {
    const Column& column = At(field);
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
  TableRow Row(int row) const;

  // Puts the rows in a new order: row i becomes the row that was at order[i].
  void Reorder(const std::vector<std::size_t>& order);

  // Memory held: the texts themselves, and everything else (values, masks, pool overhead).
  std::size_t TextBytes() const;
  std::size_t OtherBytes() const;

 private:
  struct Column {
    FieldType type;
    std::size_t width;
    std::vector<std::uint32_t> words;  // texts (ids) and integers
    std::vector<double> numbers;       // floats and currency
    std::unique_ptr<TextPool> pool;    // text fields only
  };
  const Column& At(int field) const { return columns_[static_cast<std::size_t>(field)]; }

  std::vector<Column> columns_;
  std::vector<std::uint32_t> written_;  // per row: bit f set once field f was written
  int rowCount_ = 0;
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_TABLE_COLUMNS_H_
