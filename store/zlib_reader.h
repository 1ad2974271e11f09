// ZlibReader inflates one zlib stream (RFC 1950) held in memory, piece by piece, into buffers
// that the caller owns, so that no inflated copy of the whole stream is ever held.
#ifndef TOLVAR_STORE_ZLIB_READER_H_
#define TOLVAR_STORE_ZLIB_READER_H_

#include <zlib.h>

#include <cstddef>
#include <string_view>

namespace tolvar {

class ZlibReader {
 public:
  // Starts reading `compressed` from its first octet. The octets must outlive the reader.
  explicit ZlibReader(std::string_view compressed);
  ~ZlibReader();

  ZlibReader(const ZlibReader&) = delete;
  ZlibReader& operator=(const ZlibReader&) = delete;

  // Inflates up to `n` octets into `buffer` and returns how many it produced. Fewer than `n`
  // come back only when the stream has ended or the compressed octets ran out before its end.
  // Throws tolvar::Error "Decompression error: <zlib's reason>" when the octets are not a valid
  // zlib stream.
  std::size_t Read(char* buffer, std::size_t n);

 private:
  z_stream stream_{};
  bool ended_ = false;
};

}  // namespace tolvar

#endif  // TOLVAR_STORE_ZLIB_READER_H_
