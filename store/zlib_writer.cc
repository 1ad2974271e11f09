/*
 * Deflates octets into one zlib stream that is appended to a caller's string. Write splits its
 * input into 64 KiB pieces and hands each to Deflate without flushing. Finish calls Deflate with
 * no input and Z_FINISH to drain what is left, trailer included. Any zlib failure becomes a
 * tolvar::Error carrying zlib's reason.
 */
#include "store/zlib_writer.h"

#include <algorithm>
#include <limits>

#include "core/error.h"

namespace tolvar {
namespace {

// Bounds both an input piece and the stack output buffer, so each piece's size fits in uInt.
constexpr std::size_t kPieceSize = 64 * 1024;

[[noreturn]] void ThrowCompressionError(const z_stream& stream, int code) {
  // Prefers the message zlib set on the stream, else the generic text for the code.
  const char* reason = stream.msg != nullptr ? stream.msg : zError(code);
  throw Error(std::string("Compression error: ") + reason);
}

}  // namespace

ZlibWriter::ZlibWriter(int level, std::string* destination) : destination_(destination) {
  const int code = deflateInit(&stream_, level);
  if (code != Z_OK) ThrowCompressionError(stream_, code);
}

ZlibWriter::~ZlibWriter() { deflateEnd(&stream_); }

void ZlibWriter::Write(std::string_view octets) {
  // Fed in pieces because zlib counts its input in uInt.
  while (!octets.empty()) {
    const std::size_t piece = std::min(octets.size(), kPieceSize);
    Deflate(octets.substr(0, piece), Z_NO_FLUSH);
    octets.remove_prefix(piece);
  }
}

void ZlibWriter::Finish() { Deflate({}, Z_FINISH); }

void ZlibWriter::Deflate(std::string_view octets, int flush) {
  stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(octets.data()));
  stream_.avail_in = static_cast<uInt>(octets.size());
  char out[kPieceSize];
  int code;
  // Repeats while deflate filled the whole buffer, since more output may be pending; under
  // Z_FINISH it also repeats until Z_STREAM_END, so the trailer is appended in full.
  do {
    stream_.next_out = reinterpret_cast<Bytef*>(out);
    stream_.avail_out = sizeof out;
    code = deflate(&stream_, flush);
    if (code == Z_STREAM_ERROR) ThrowCompressionError(stream_, code);
    // Appends only the produced octets: the buffer size less the space still free.
    destination_->append(out, sizeof out - stream_.avail_out);
  } while (stream_.avail_out == 0 || (flush == Z_FINISH && code != Z_STREAM_END));
}

}  // namespace tolvar
