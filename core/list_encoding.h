// How a list file's octets become the core's Windows-1254 text.
//
// ITS lists are Windows-1254, but a list saved again by another program may be UTF-8. A file
// that starts with the UTF-8 byte order mark, or whose well-formed UTF-8 sequences of two to
// four octets outnumber its ill-formed parts, is read as UTF-8 and converted (Utf8ToCp1254,
// core/cp1254.h: each ill-formed part becomes "?"). Every other file is taken octet for octet.
// The first kDecidingParts of those sequences and parts decide, so that a long list is not
// decoded twice: they are far more than one damaged place could tip.
// A Windows-1254 text with Turkish letters holds practically no well-formed sequence: its
// letters are single octets of 0x80 and above, which UTF-8 allows only inside sequences, so
// nearly each of them is an ill-formed part. A UTF-8 list damaged in a few places still has far
// more letters than damage, and is read as the UTF-8 it is.
#ifndef TOLVAR_CORE_LIST_ENCODING_H_
#define TOLVAR_CORE_LIST_ENCODING_H_

#include <string>
#include <string_view>

namespace tolvar {

enum class ListEncoding { kCp1254, kUtf8, kUtf8WithBom };

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The encoding of a whole text by the rule above.
ListEncoding DetectListEncoding(std::string_view octets);

// The rule above over a file read in pieces: Feed() every piece in order (a sequence may be
// split between two pieces), then Encoding(). The byte order mark is the caller's to see.
class Utf8Survey {
 public:
  static constexpr std::size_t kDecidingParts = 4096;

  void Feed(std::string_view piece);
  // kUtf8 when the well-formed sequences outnumber the ill-formed parts among the first
  // kDecidingParts of everything fed, else kCp1254.
  ListEncoding Encoding() const;

 private:
  std::size_t wellFormed_ = 0;
  std::size_t illFormed_ = 0;
  std::string pending_;  // the beginning of a sequence that the last piece cut off
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_LIST_ENCODING_H_
