// Comparison of names without regard to the case of the ASCII letters A-Z and a-z. Bytes outside
// ASCII compare as they are.
#ifndef TOLVAR_PHARMACYDB_ASCII_CASE_H_
#define TOLVAR_PHARMACYDB_ASCII_CASE_H_

#include <string_view>

namespace tolvar::pharmacydb {

inline bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace tolvar::pharmacydb

#endif  // TOLVAR_PHARMACYDB_ASCII_CASE_H_
