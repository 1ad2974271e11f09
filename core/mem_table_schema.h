// What a MemTable's fields are: their names, types and text widths, and the values a row holds
// when it is read back whole.
#ifndef TOLVAR_CORE_MEM_TABLE_SCHEMA_H_
#define TOLVAR_CORE_MEM_TABLE_SCHEMA_H_

#include <cstdint>
#include <string>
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

}  // namespace tolvar

#endif  // TOLVAR_CORE_MEM_TABLE_SCHEMA_H_
