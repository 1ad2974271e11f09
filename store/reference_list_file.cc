/*
 * Reads and writes reference lists of product codes. The parser splits the octets into lines and
 * trims each line's field. It skips blank fields and a header that comes before any code, then
 * normalizes every other field into a code, and the first bad line fails the whole read.
 * ReadReferenceListFile only loads the file and hands its octets to the parser.
 * ReferenceListFileText builds the CR LF text back from a list of codes.
 */
#include "store/reference_list_file.h"

#include "core/cp1254.h"
#include "core/error.h"
#include "core/file_error.h"
#include "core/text_file.h"
#include "store/gtin_code.h"
#include "store/text_lines.h"

namespace tolvar {
namespace {

// Compares letter by letter against "GTIN", folding ASCII lower case to upper, so "gtin" and
// "Gtin" also match; a field of any other length is refused before the loop.
bool IsHeader(std::string_view field) {
  if (field.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    char c = field[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != "GTIN"[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> ParseReferenceListText(std::string_view octets,
                                                const std::filesystem::path& file) {
  std::vector<std::string> codes;
  const std::vector<std::string> lines = TextLines(octets);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view field = TrimmedField(lines[i]);
    if (field.empty()) continue;
    // The header is only recognized while no code has been taken, so a "GTIN" line after a code
    // goes to NormalizeGtin like any other field.
    if (codes.empty() && IsHeader(field)) continue;
    std::string code;
    const GtinProblem problem = NormalizeGtin(field, code);
    if (problem != GtinProblem::kNone) {
      // The line number in the message is i + 1, counted over all lines, so skipped blank and
      // header lines are counted too.
      throw FileErrorBecause(FileAction::kRead, file, ErrorKind::kDamaged,
                             Utf8ToCp1254("satır ") + std::to_string(i + 1) + ": " +
                                 GtinProblemText(problem) + " (" + QuotedForMessage(field) + ")");
    }
    codes.push_back(std::move(code));
  }
  return codes;
}

std::vector<std::string> ReadReferenceListFile(const std::filesystem::path& file) {
  return ParseReferenceListText(ReadWholeFile(file), file);
}

std::string ReferenceListFileText(const std::vector<std::string>& codes, bool withHeader) {
  std::string text;
  // About 15 octets a line (13 digits plus CR LF) and 8 for the quoted header line, so the text
  // rarely needs to grow.
  text.reserve(codes.size() * 15 + 8);
  if (withHeader) text += "\"GTIN\"\r\n";
  for (const std::string& code : codes) {
    text += code;
    text += "\r\n";
  }
  return text;
}

}  // namespace tolvar
