/*
 * Turns a chosen list file's octets into lines of Windows-1254 text: TextLines first converts
 * UTF-8 (with or without a byte order mark) to Windows-1254, then cuts the text at line breaks;
 * TrimmedField cleans a single field.
 */
#include "store/text_lines.h"

#include "core/cp1254.h"
#include "core/list_encoding.h"

namespace tolvar {

std::vector<std::string> TextLines(std::string_view octets) {
  std::string text;
  switch (DetectListEncoding(octets)) {
    case ListEncoding::kUtf8WithBom:
      text = Utf8ToCp1254(octets.substr(kUtf8Bom.size()));
      break;
    case ListEncoding::kUtf8:
      text = Utf8ToCp1254(octets);
      break;
    case ListEncoding::kCp1254:
      text.assign(octets);
      break;
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text, start, i - start);
    // A CR directly followed by LF is one break, so "a\r\nb" gives two lines rather than three.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Only a nonempty tail is kept, so a final break adds no empty line.
  if (start < text.size()) lines.emplace_back(text, start);
  return lines;
}

std::string_view TrimmedField(std::string_view field) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!field.empty() && blank(field.front())) field.remove_prefix(1);
  while (!field.empty() && blank(field.back())) field.remove_suffix(1);
  // Quotes come off only after the blanks, so ` "x" ` gives x; a lone `"` stays.
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
    field = field.substr(1, field.size() - 2);
  }
  return field;
}

}  // namespace tolvar
