#include "core/list_encoding.h"

#include <cstdint>
#include <cstring>

#include "core/cp1254.h"

namespace tolvar {
namespace {

// The length of the sequence that the octet begins; 0 for an octet that begins none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool HasNonAscii(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    if ((word & 0x8080808080808080ull) != 0) return true;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return true;
  }
  return false;
}

}  // namespace

ListEncoding DetectListEncoding(std::string_view octets) {
  if (octets.substr(0, kUtf8Bom.size()) == kUtf8Bom) return ListEncoding::kUtf8WithBom;
  Utf8Survey survey;
  survey.Feed(octets);
  return survey.Encoding();
}

void Utf8Survey::Feed(std::string_view piece) {
  if (!valid_) return;
  if (!nonAscii_) nonAscii_ = HasNonAscii(piece);
  if (!nonAscii_) return;  // ASCII so far, and ASCII is well-formed
  if (!pending_.empty()) {
    // Complete the sequence that the last piece cut off.
    const std::size_t length = SequenceLength(static_cast<unsigned char>(pending_[0]));
    const std::size_t take = std::min(length - pending_.size(), piece.size());
    pending_.append(piece.substr(0, take));
    piece.remove_prefix(take);
    if (pending_.size() < length) return;
    if (!IsValidUtf8(pending_)) {
      valid_ = false;
      return;
    }
    pending_.clear();
  }
  // A sequence at the very end may go on in the next piece.
  std::size_t cut = piece.size();
  for (std::size_t k = 1; k <= 3 && k <= piece.size(); ++k) {
    const auto octet = static_cast<unsigned char>(piece[piece.size() - k]);
    if ((octet & 0xC0) == 0x80) continue;  // a continuation octet: look further back
    if (SequenceLength(octet) > k) cut = piece.size() - k;
    break;
  }
  if (!IsValidUtf8(piece.substr(0, cut))) {
    valid_ = false;
    return;
  }
  pending_.assign(piece.substr(cut));
}

ListEncoding Utf8Survey::Encoding() const {
  return valid_ && nonAscii_ && pending_.empty() ? ListEncoding::kUtf8 : ListEncoding::kCp1254;
}

}  // namespace tolvar
