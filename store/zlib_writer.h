// ZlibWriter deflates octets handed to it piece by piece into one zlib stream (RFC 1950),
// appended to a string.
#ifndef TOLVAR_STORE_ZLIB_WRITER_H_
#define TOLVAR_STORE_ZLIB_WRITER_H_

#include <zlib.h>

#include <string>
#include <string_view>

namespace tolvar {

class ZlibWriter {
 public:
  // Begins a stream at zlib compression `level` (-1 for zlib's default, 0..9 otherwise) whose
  // octets are appended to `*destination`, which must outlive the writer.
  // Throws tolvar::Error when zlib refuses the level.
  ZlibWriter(int level, std::string* destination);
  ~ZlibWriter();

  ZlibWriter(const ZlibWriter&) = delete;
  ZlibWriter& operator=(const ZlibWriter&) = delete;

  void Write(std::string_view octets);

  // Completes the stream with its Adler-32 trailer. Nothing may be written after it.
  void Finish();

 private:
  void Deflate(std::string_view octets, int flush);

  z_stream stream_{};
  std::string* destination_;
};

}  // namespace tolvar

#endif  // TOLVAR_STORE_ZLIB_WRITER_H_
