// How a stored item's content is encoded. Every level but clNone makes the content one zlib
// stream (RFC 1950) at the zlib level that ZlibLevel gives; clNone keeps the file's octets as
// they are.
#ifndef TOLVAR_STORE_COMPRESSION_LEVEL_H_
#define TOLVAR_STORE_COMPRESSION_LEVEL_H_

namespace tolvar {

enum TCompressionLevel { clNone, clFastest, clDefault, clMax };

// The zlib compression level of `level`: 1 for clFastest, zlib's default (-1) for clDefault,
// 9 for clMax and 0 for clNone, which is never handed to zlib.
constexpr int ZlibLevel(TCompressionLevel level) {
  switch (level) {
    case clFastest:
      return 1;
    case clDefault:
      return -1;
    case clMax:
      return 9;
    case clNone:
      break;
  }
  return 0;
}

}  // namespace tolvar

#endif  // TOLVAR_STORE_COMPRESSION_LEVEL_H_
