// The byte stream of an Excel 97-2003 workbook (BIFF8): records of a 2-byte id, a 2-byte data
// length and at most 8,224 bytes of data, little-endian throughout.
//
// Records are built in place (Begin, the data, End) and passed on to the sink in blocks, so a
// writer holds one block, never the whole stream. Without a sink the stream only counts, which
// lets a writer learn where each part will stand before writing it for real.
#ifndef TOLVAR_OUTPUT_XLS_BIFF8_STREAM_H_
#define TOLVAR_OUTPUT_XLS_BIFF8_STREAM_H_

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tolvar {

// Where the bytes go. Write() throws when they cannot be written.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
};

// Every byte appended to a vector: for tests and for reading a stream back in memory.
class VectorByteSink : public ByteSink {
 public:
  void Write(const std::uint8_t* data, std::size_t size) override {
    bytes.insert(bytes.end(), data, data + size);
  }
  std::vector<std::uint8_t> bytes;
};

class Biff8Stream {
 public:
  static constexpr std::size_t kMaxRecordData = 8224;

  explicit Biff8Stream(ByteSink* sink) : sink_(sink) {}
  Biff8Stream(const Biff8Stream&) = delete;
  Biff8Stream& operator=(const Biff8Stream&) = delete;

  // The offset from the start of the stream at which the next byte will stand.
  std::uint64_t Position() const { return flushed_ + buffer_.size(); }

  void Begin(std::uint16_t id);
  void End();
  bool InRecord() const { return recordStart_ != kNoRecord; }
  // Bytes of data in the open record so far, and the room left in it.
  std::size_t DataSize() const { return buffer_.size() - recordStart_ - 4; }
  std::size_t Room() const { return kMaxRecordData - DataSize(); }
  // The offset of the next byte from the start of the open record's header.
  std::size_t OffsetInRecord() const { return buffer_.size() - recordStart_; }

  void U8(std::uint8_t value) { buffer_.push_back(value); }
  void U16(std::uint16_t value);
  void U32(std::uint32_t value);
  void F64(double value);
  void Zeros(std::size_t count) { buffer_.insert(buffer_.end(), count, 0); }
  // UTF-16 code units, one byte each when `compressed` (every unit below 0x100).
  void Chars(const QChar* chars, std::size_t count, bool compressed);

  // Unicode strings with an 8-bit (Short) or 16-bit length, compressed where they can be.
  void ShortUnicodeString(const QString& text);
  void UnicodeString(const QString& text);

  // Bytes outside any record (the padding after the last record).
  void Padding(std::size_t count);

  // Passes everything built so far to the sink.
  void Flush();

 private:
  static constexpr std::size_t kNoRecord = static_cast<std::size_t>(-1);
  static constexpr std::size_t kBlockSize = 64 * 1024;

  ByteSink* sink_;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t flushed_ = 0;
  std::size_t recordStart_ = kNoRecord;
};

// True when every code unit fits in one byte, so the string may be written compressed.
bool FitsCompressed(const QString& text);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_XLS_BIFF8_STREAM_H_
