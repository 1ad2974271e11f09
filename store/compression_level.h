// How a stored item's content is encoded. Every level but kNone makes the content one zlib
// stream (RFC 1950) at the zlib level that ZlibLevel gives; kNone keeps the file's octets as
// they are.
#ifndef TOLVAR_STORE_COMPRESSION_LEVEL_H_
#define TOLVAR_STORE_COMPRESSION_LEVEL_H_

namespace tolvar {

// The values are persisted (store/storage_format.h): they keep their numbers 0 to 3.
enum class CompressionLevel { kNone = 0, kFastest = 1, kDefault = 2, kMax = 3 };

// The zlib compression level of `level`: 1 for kFastest, zlib's default (-1) for kDefault,
// 9 for kMax and 0 for kNone, which is never handed to zlib.
constexpr int ZlibLevel(CompressionLevel level) {
  switch (level) {
    case CompressionLevel::kFastest:
      return 1;
    case CompressionLevel::kDefault:
      return -1;
    case CompressionLevel::kMax:
      return 9;
    case CompressionLevel::kNone:
      break;
  }
  return 0;
}

}  // namespace tolvar

#endif  // TOLVAR_STORE_COMPRESSION_LEVEL_H_
