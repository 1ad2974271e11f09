#include "store/zlib_reader.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/cp1254.h"
#include "core/error.h"

namespace tolvar {
namespace {

[[noreturn]] void ThrowDecompressionError(const z_stream& stream, int code) {
  const char* reason = stream.msg != nullptr ? stream.msg : zError(code);
  throw Error(ErrorKind::kDamaged, Utf8ToCp1254("Programın içindeki veri bozuk: açılamıyor."),
              std::string("Decompression error: ") + reason);
}

}  // namespace

ZlibReader::ZlibReader(std::string_view compressed) {
  // zlib counts its input in uInt; contents of the store stay far below that.
  stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream_.avail_in =
      static_cast<uInt>(std::min<std::size_t>(compressed.size(), std::numeric_limits<uInt>::max()));
  const int code = inflateInit(&stream_);
  if (code != Z_OK) ThrowDecompressionError(stream_, code);
}

ZlibReader::~ZlibReader() { inflateEnd(&stream_); }

std::size_t ZlibReader::Read(char* buffer, std::size_t n) {
  std::size_t produced = 0;
  while (produced < n && !ended_) {
    const auto room =
        static_cast<uInt>(std::min<std::size_t>(n - produced, std::numeric_limits<uInt>::max()));
    stream_.next_out = reinterpret_cast<Bytef*>(buffer + produced);
    stream_.avail_out = room;
    const int code = inflate(&stream_, Z_NO_FLUSH);
    produced += room - stream_.avail_out;
    if (code == Z_STREAM_END) {
      ended_ = true;
    } else if (code == Z_BUF_ERROR) {
      // No progress is possible: the input is used up before the stream's end. The caller
      // sees a short read and decides what that means.
      break;
    } else if (code != Z_OK) {
      ThrowDecompressionError(stream_, code);
    }
  }
  return produced;
}

}  // namespace tolvar
