/*
 * Builds BIFF8 records in a buffer and passes the buffer to the sink in blocks. Begin writes the
 * id and a zero length, the data calls append bytes, and End patches the length in place. Calls
 * made outside that order throw std::logic_error. Strings take one byte per character when every
 * unit fits in a byte, and two bytes otherwise.
 */
#include "output/xls/biff8_stream.h"

#include <bit>
#include <stdexcept>

namespace tolvar {

bool FitsCompressed(const QString& text) {
  for (QChar c : text) {
    if (c.unicode() > 0xFF) return false;
  }
  return true;
}

void Biff8Stream::Begin(std::uint16_t id) {
  // Only one record can be open, because recordStart_ holds a single header position.
  if (InRecord()) throw std::logic_error("BIFF8 record begun inside another");
  recordStart_ = buffer_.size();
  U16(id);
  U16(0);
}

void Biff8Stream::End() {
  if (!InRecord()) throw std::logic_error("BIFF8 record ended outside any");
  const std::size_t size = DataSize();
  if (size > kMaxRecordData) throw std::logic_error("BIFF8 record longer than 8224 bytes");
  // The length is patched little-endian into header bytes 2 and 3; for example, 300 bytes of data
  // gives 0x2C and then 0x01.
  buffer_[recordStart_ + 2] = static_cast<std::uint8_t>(size & 0xFF);
  buffer_[recordStart_ + 3] = static_cast<std::uint8_t>(size >> 8);
  recordStart_ = kNoRecord;
  // Flushing happens only between records, so an open record's header stays in the buffer where
  // End can patch it.
  if (buffer_.size() >= kBlockSize) Flush();
}

void Biff8Stream::U16(std::uint16_t value) {
  buffer_.push_back(static_cast<std::uint8_t>(value & 0xFF));
  buffer_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Biff8Stream::U32(std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    buffer_.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
  }
}

void Biff8Stream::F64(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int shift = 0; shift < 64; shift += 8) {
    buffer_.push_back(static_cast<std::uint8_t>((bits >> shift) & 0xFF));
  }
}

void Biff8Stream::Chars(const QChar* chars, std::size_t count, bool compressed) {
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t unit = chars[i].unicode();
    if (compressed) {
      U8(static_cast<std::uint8_t>(unit));
    } else {
      U16(static_cast<std::uint16_t>(unit));
    }
  }
}

void Biff8Stream::ShortUnicodeString(const QString& text) {
  // Texts longer than 255 units are cut to fit the 8-bit length, and the compression check runs on
  // the cut text.
  const QString cut = text.left(255);
  const bool compressed = FitsCompressed(cut);
  U8(static_cast<std::uint8_t>(cut.size()));
  U8(compressed ? 0 : 1);
  Chars(cut.constData(), static_cast<std::size_t>(cut.size()), compressed);
}

void Biff8Stream::UnicodeString(const QString& text) {
  const QString cut = text.left(0xFFFF);
  const bool compressed = FitsCompressed(cut);
  U16(static_cast<std::uint16_t>(cut.size()));
  U8(compressed ? 0 : 1);
  Chars(cut.constData(), static_cast<std::size_t>(cut.size()), compressed);
}

void Biff8Stream::Padding(std::size_t count) {
  if (InRecord()) throw std::logic_error("BIFF8 padding inside a record");
  Zeros(count);
}

void Biff8Stream::Flush() {
  if (InRecord()) throw std::logic_error("BIFF8 stream flushed inside a record");
  // Without a sink the bytes are dropped but still counted in flushed_, so Position() stays
  // correct.
  if (sink_ != nullptr && !buffer_.empty()) sink_->Write(buffer_.data(), buffer_.size());
  flushed_ += buffer_.size();
  buffer_.clear();
}

}  // namespace tolvar
