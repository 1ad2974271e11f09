/*
 * Keeps each field in one vector per column, words for text ids and integers and numbers for
 * floats and currency, with one entry per row in the vector the column uses, plus a per-row mask
 * of written fields. Rows are appended or written from Value arrays indexed by field, read back by
 * type with conversions, and permuted together by Reorder().
 */
#include "core/table_columns.h"

#include <algorithm>
#include <bit>
#include <charconv>

namespace tolvar {

TableColumns::TableColumns(const std::vector<FieldDef>& fields) {
  for (const FieldDef& def : fields) {
    // A negative size gives width 0; only text columns get a pool, the others keep pool null.
    Column column{def.type, static_cast<std::size_t>(std::max(def.size, 0)), {}, {}, nullptr};
    if (def.type == FieldType::kText) column.pool = std::make_unique<TextPool>();
    columns_.push_back(std::move(column));
  }
}

void TableColumns::Clear() {
  for (Column& column : columns_) {
    // clear() keeps the vectors' capacity, so refilling needs no new allocation; ReleaseMemory()
    // gives it back.
    column.words.clear();
    column.numbers.clear();
    if (column.pool) column.pool->Clear();
  }
  written_.clear();
  rowCount_ = 0;
}

void TableColumns::ReleaseMemory() {
  for (Column& column : columns_) {
    column.words.shrink_to_fit();
    column.numbers.shrink_to_fit();
  }
  written_.shrink_to_fit();
}

void TableColumns::Reserve(std::size_t rows) {
  for (Column& column : columns_) {
    // Each column reserves only the vector its type uses; the other stays empty.
    if (column.type == FieldType::kText || column.type == FieldType::kInteger) {
      column.words.reserve(rows);
    } else {
      column.numbers.reserve(rows);
    }
  }
  written_.reserve(rows);
}

void TableColumns::AppendRow(const Value* values, std::uint32_t setMask) {
  for (std::size_t f = 0; f < columns_.size(); ++f) {
    Column& column = columns_[f];
    const Value& value = values[f];
    const bool set = (setMask & (1u << f)) != 0;
    if (column.type == FieldType::kText || column.type == FieldType::kInteger) {
      // An unset field still gets a placeholder, 0 or 0.0, so each column keeps one entry per row
      // while its bit stays clear.
      column.words.push_back(set ? value.word : 0);
    } else {
      column.numbers.push_back(set ? value.number : 0.0);
    }
  }
  written_.push_back(setMask);
  ++rowCount_;
}

std::uint32_t TableColumns::WriteRow(int row, const Value* values, std::uint32_t setMask) {
  const auto r = static_cast<std::size_t>(row);
  std::uint32_t changedTexts = 0;
  // Visits only the set bits: countr_zero gives the lowest one and left &= left - 1 clears it, so
  // setMask 0b1010 writes fields 1 and 3.
  for (std::uint32_t left = setMask; left != 0; left &= left - 1) {
    const auto f = static_cast<std::size_t>(std::countr_zero(left));
    const Value& value = values[f];
    Column& column = columns_[f];
    if (column.type == FieldType::kText) {
      // Compares the texts behind the two ids, before the old id is overwritten.
      if (column.pool->Text(column.words[r]) != column.pool->Text(value.word)) {
        changedTexts |= 1u << f;
      }
      column.words[r] = value.word;
    } else if (column.type == FieldType::kInteger) {
      column.words[r] = value.word;
    } else {
      column.numbers[r] = value.number;
    }
    written_[r] |= 1u << f;
  }
  return changedTexts;
}

std::string TableColumns::Text(int row, int field) const {
  const Column& column = At(field);
  const auto r = static_cast<std::size_t>(row);
  switch (column.type) {
    case FieldType::kText:
      return std::string(StoredText(row, field));
    case FieldType::kInteger:
      // The word holds the int32 bit pattern, so casting back prints negative numbers with their
      // sign.
      return std::to_string(static_cast<std::int32_t>(column.words[r]));
    case FieldType::kFloat:
    case FieldType::kCurrency: {
      char buf[32];
      // to_chars without a format gives the shortest text that reads back as the same double,
      // which fits in 32 octets.
      const auto result = std::to_chars(buf, buf + sizeof buf, column.numbers[r]);
      return std::string(buf, result.ptr);
    }
  }
  return std::string();
}

TableRow TableColumns::Row(int row) const {
  TableRow values(columns_.size());
  const auto r = static_cast<std::size_t>(row);
  for (std::size_t f = 0; f < columns_.size(); ++f) {
    // Unwritten fields keep the value a new TableRow element has.
    if (!Written(row, static_cast<int>(f))) continue;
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

void TableColumns::Reorder(const std::vector<std::size_t>& order) {
  for (Column& column : columns_) {
    // A column has only the vector of its own kind filled, so only that one is permuted; copying
    // into a new vector keeps every source entry intact while it is read. With order {2, 0, 1},
    // new row 0 is old row 2.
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
}

std::size_t TableColumns::TextBytes() const {
  std::size_t bytes = 0;
  for (const Column& column : columns_) {
    if (column.pool) bytes += column.pool->TextBytes();
  }
  return bytes;
}

std::size_t TableColumns::OtherBytes() const {
  // Counts capacity, so memory reserved but not yet used is included.
  std::size_t bytes = written_.capacity() * sizeof(std::uint32_t);
  for (const Column& column : columns_) {
    bytes += column.words.capacity() * sizeof(std::uint32_t) +
             column.numbers.capacity() * sizeof(double);
    if (column.pool) bytes += column.pool->OverheadBytes();
  }
  return bytes;
}

}  // namespace tolvar
