// The lines of a text file that the pharmacist chose for a data set (a price list, a reference
// list), as Windows-1254 text.
#ifndef TOLVAR_STORE_TEXT_LINES_H_
#define TOLVAR_STORE_TEXT_LINES_H_

#include <string>
#include <string_view>
#include <vector>

namespace tolvar {

// The octets decoded as core/list_encoding.h decides (a byte order mark dropped) and cut at
// CR LF, LF or CR; a last line without a break counts, an empty last piece does not.
std::vector<std::string> TextLines(std::string_view octets);

// `field` without blanks (spaces, tabs) at either end and without one pair of double quotes
// around what remains.
std::string_view TrimmedField(std::string_view field);

}  // namespace tolvar

#endif  // TOLVAR_STORE_TEXT_LINES_H_
