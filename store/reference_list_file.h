// A reference list chosen by the pharmacist for a data set: one 13-digit code a line, with or
// without a header line holding "GTIN" (quoted or not), CR LF or LF, Windows-1254 or UTF-8
// with or without a byte order mark. Blank lines are skipped; blanks around a code and a pair
// of double quotes around it are allowed.
#ifndef TOLVAR_STORE_REFERENCE_LIST_FILE_H_
#define TOLVAR_STORE_REFERENCE_LIST_FILE_H_

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tolvar {

// The codes of the list in file order (13 digits each; a 14-digit code with a leading 0 is
// taken as 13). Throws tolvar::Error naming the file: kDamaged with the line and the reason for
// a line that is not a valid code (GS1 check digit included); the file's own errors otherwise.
std::vector<std::string> ReadReferenceListFile(const std::filesystem::path& file);

// The same over the file's octets; `file` only names it in messages.
std::vector<std::string> ParseReferenceListText(std::string_view octets,
                                                const std::filesystem::path& file);

// The list in the layout of the lists the program carries: the codes, each followed by CR LF,
// after the header line "GTIN" (with its double quotes) when `withHeader`.
std::string ReferenceListFileText(const std::vector<std::string>& codes, bool withHeader);

}  // namespace tolvar

#endif  // TOLVAR_STORE_REFERENCE_LIST_FILE_H_
