// The settings text that the pharmacy management application keeps in the ExtraInfo blob of its
// Ayar table: lines of the form name=value, Windows-1254 text.
#ifndef TOLVAR_PHARMACYDB_EXTRA_INFO_H_
#define TOLVAR_PHARMACYDB_EXTRA_INFO_H_

#include <string>
#include <string_view>
#include <vector>

namespace tolvar::pharmacydb {

// The name of the entry that holds the pharmacy's GLN.
inline constexpr std::string_view kGlnEntry = "WS_GLN";

// The lines of `text`. A line ends at a carriage return, a line feed, or the pair carriage
// return and line feed; a line end at the very end of the text starts no further line.
std::vector<std::string_view> SplitLines(std::string_view text);

// The value of the entry called `name` in `text`. A line is an entry when it holds '='; its
// name is the text before the first '=', its value everything after it. The first entry whose
// name equals `name` when letter case is ignored gives the value; names and values are not
// trimmed, so blanks around a name make it another name. Empty text when no entry matches.
// Letter case is folded for A-Z only; the entry names looked up here (kGlnEntry) consist of
// such letters and '_', and no other letter of Windows-1254 folds to one of them.
std::string ExtraInfoValue(std::string_view text, std::string_view name);

}  // namespace tolvar::pharmacydb

#endif  // TOLVAR_PHARMACYDB_EXTRA_INFO_H_
