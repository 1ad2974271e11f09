// Turkish alphabetical order of Windows-1254 texts, the same whatever the process locale says.
//
// Firm names go on invoices for Turkish warehouses, so the program sorts them as a Turkish
// reader does, on every platform and under any regional settings:
//  - letters in the Turkish alphabet: a b c ç d e f g ğ h ı i j k l m n o ö p q r s ş t u ü v w
//    x y z; "I" is the capital of "ı" and "İ" that of "i";
//  - blanks first, then punctuation, other symbols and digits, then letters;
//  - letters with marks that Turkish does not count as letters of their own (â, î, û, é, ...)
//    sort with their base letter and only after it where the texts are otherwise equal;
//  - letter case decides last, small before capital ("alfa" < "Alfa" < "Beta").
// Control codes count for nothing. Texts that differ only in them compare equal.
#ifndef TOLVAR_CORE_TURKISH_COLLATION_H_
#define TOLVAR_CORE_TURKISH_COLLATION_H_

#include <string>
#include <string_view>

namespace tolvar {

// A key whose octet-wise order (std::string's operator<) is the Turkish order of `text`.
std::string TurkishSortKey(std::string_view text);

// Negative, zero or positive as `a` sorts before, with or after `b`.
int CompareTurkish(std::string_view a, std::string_view b);

// True when `a` sorts before `b`: a strict weak order for std::sort and std::stable_sort.
struct TurkishLess {
  bool operator()(std::string_view a, std::string_view b) const {
    return CompareTurkish(a, b) < 0;
  }
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_TURKISH_COLLATION_H_
