#include "core/reference_list.h"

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
  for (std::size_t i = 0; i <= text_.size(); ++i) {
    if (i < text_.size() && IsDigit(text_[i])) continue;
    for (std::size_t s = runStart; s + kCodeLength <= i; ++s) {
      codes_.insert(CodeValue(std::string_view(text_).substr(s, kCodeLength)));
    }
    runStart = i + 1;
  }
}

bool ReferenceList::Contains(std::string_view barcode) const {
  if (barcode.empty()) return false;
  if (barcode.size() == kCodeLength) {
    bool digits = true;
    for (char c : barcode) digits = digits && IsDigit(c);
    if (digits) return codes_.count(CodeValue(barcode)) != 0;
  }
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
