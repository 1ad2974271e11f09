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

}  // namespace

ListEncoding DetectListEncoding(std::string_view octets) {
  if (octets.substr(0, kUtf8Bom.size()) == kUtf8Bom) return ListEncoding::kUtf8WithBom;
  Utf8Survey survey;
  survey.Feed(octets);
  return survey.Encoding();
}

void Utf8Survey::Feed(std::string_view piece) {
  if (wellFormed_ + illFormed_ >= kDecidingParts) return;  // decided
  std::string joined;
  if (!pending_.empty()) {
    // The sequence that the last piece cut off goes on here.
    joined.reserve(pending_.size() + piece.size());
    joined.append(pending_).append(piece);
    piece = joined;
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
  std::size_t wellFormed = 0;
  std::size_t illFormed = 0;
  CountUtf8Sequences(piece.substr(0, cut), wellFormed, illFormed,
                     kDecidingParts - wellFormed_ - illFormed_);
  wellFormed_ += wellFormed;
  illFormed_ += illFormed;
  if (wellFormed_ + illFormed_ >= kDecidingParts) {
    pending_.clear();
    return;
  }
  pending_.assign(piece.substr(cut));
}

ListEncoding Utf8Survey::Encoding() const {
  // A sequence cut short by the end of the text is one ill-formed part.
  const std::size_t illFormed = illFormed_ + (pending_.empty() ? 0 : 1);
  return wellFormed_ > illFormed ? ListEncoding::kUtf8 : ListEncoding::kCp1254;
}

}  // namespace tolvar
