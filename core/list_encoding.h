// How a list file's octets become the core's Windows-1254 text.
//
// ITS lists are Windows-1254, but a list saved again by another program may be UTF-8. A file
// that starts with the UTF-8 byte order mark, or that is well-formed UTF-8 throughout and holds
// a non-ASCII octet, is read as UTF-8 and converted (Utf8ToCp1254, core/cp1254.h). Every other
// file is taken octet for octet. A Windows-1254 text with Turkish letters is practically never
// well-formed UTF-8: its letters are single octets of 0x80 and above, which UTF-8 allows only
// inside sequences.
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
  void Feed(std::string_view piece);
  // kUtf8 when everything fed is well-formed UTF-8 and holds a non-ASCII octet, else kCp1254.
  ListEncoding Encoding() const;

 private:
  bool valid_ = true;
  bool nonAscii_ = false;
  std::string pending_;  // the beginning of a sequence that the last piece cut off
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_LIST_ENCODING_H_
