/*
 * Holds a list's text and a sorted set of every 13-digit window inside its digit runs. Contains
 * looks up 13-digit barcodes in that set by binary search and falls back to a substring search of
 * the text for anything else.
 */
#include "core/reference_list.h"

#include <algorithm>

#include "core/stock_loss_list.h"
#include "core/text_file.h"

namespace tolvar {
namespace {

constexpr std::size_t kCodeLength = 13;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::uint64_t CodeValue(std::string_view digits) {
  std::uint64_t value = 0;
  for (char c : digits) value = value * 10 + static_cast<std::uint64_t>(c - '0');
  return value;
}

}  // namespace

ReferenceList::ReferenceList(std::string text) : text_(std::move(text)) {
  // Every window of 13 digits inside a run of digits: a 13-digit barcode (digits only, no line
  // break) can occur in the text nowhere else.
  std::size_t runStart = 0;
  // Letting i reach text_.size() treats the end of the text as a non-digit, so the last run is
  // also closed.
  for (std::size_t i = 0; i <= text_.size(); ++i) {
    if (i < text_.size() && IsDigit(text_[i])) continue;
    // A run of 14 digits gives two windows, starting at its first and second digit; a run shorter
    // than 13 gives none.
    for (std::size_t s = runStart; s + kCodeLength <= i; ++s) {
      codes_.push_back(CodeValue(std::string_view(text_).substr(s, kCodeLength)));
    }
    runStart = i + 1;
  }
  // Sorting and removing repeats is what binary_search in Contains relies on.
  std::sort(codes_.begin(), codes_.end());
  codes_.erase(std::unique(codes_.begin(), codes_.end()), codes_.end());
}

bool CodeNumber(std::string_view barcode, std::uint64_t& number) {
  if (barcode.size() != kCodeLength) return false;
  for (char c : barcode) {
    if (!IsDigit(c)) return false;
  }
  number = CodeValue(barcode);
  return true;
}

bool ReferenceList::Contains(std::string_view barcode) const {
  if (barcode.empty()) return false;
  std::uint64_t code = 0;
  if (CodeNumber(barcode, code)) return std::binary_search(codes_.begin(), codes_.end(), code);
  // Barcodes that are not 13-digit codes, such as shorter runs or header words, are answered by
  // searching the text.
  return text_.find(barcode) != std::string::npos;
}

ReferenceList LoadReferenceList(const std::filesystem::path& path) {
  std::string text;
  for (const std::string& line : SplitLines(ReadWholeFile(path))) {
    text += line;
    text += "\r\n";
  }
  return ReferenceList(std::move(text));
}

bool IsInReferenceList(const ReferenceList& list, std::string_view barcode) {
  return list.Contains(barcode);
}

}  // namespace tolvar
