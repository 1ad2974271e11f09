// Storage::WriteTo and Storage::ReadFrom: the persisted form laid out in
// store/storage_format.h.
#include "store/storage_format.h"

#include <string>
#include <string_view>

#include "core/cp1254.h"
#include "core/error.h"
#include "store/storage.h"

namespace tolvar {
namespace {

using namespace storage_format;

// Writes the image's primitives little-endian to a stream, throwing on the first failed write so
// WriteTo stops there.
class ImageWriter {
 public:
  explicit ImageWriter(std::ostream& out) : out_(out) {}

  void Octets(std::string_view octets) {
    out_.write(octets.data(), static_cast<std::streamsize>(octets.size()));
    if (!out_) throw Error("Stream write error");
  }
  void U8(std::uint8_t value) { Octets(std::string_view(reinterpret_cast<char*>(&value), 1)); }
  void U32(std::uint32_t value) { Unsigned(value, 4); }
  void I32(std::int32_t value) { Unsigned(static_cast<std::uint32_t>(value), 4); }
  void I64(std::int64_t value) { Unsigned(static_cast<std::uint64_t>(value), 8); }
  void Text(std::string_view text) {
    U32(static_cast<std::uint32_t>(text.size()));
    Octets(text);
  }

 private:
  // Emits the lowest width octets, lowest first; for example, 0x01020304 at width 4 gives 04 03 02
  // 01. Signed values go through as their unsigned bits.
  void Unsigned(std::uint64_t value, int width) {
    char octets[8];
    for (int i = 0; i < width; ++i) octets[i] = static_cast<char>(value >> (8 * i) & 0xFF);
    Octets(std::string_view(octets, static_cast<std::size_t>(width)));
  }

  std::ostream& out_;
};

// Consumes a view of the image from the front, checking the remaining length before every read.
// The returned views point into the image, so they live only as long as it does.
class ImageReader {
 public:
  explicit ImageReader(std::string_view image) : rest_(image) {}

  bool AtEnd() const { return rest_.empty(); }
  std::size_t Remaining() const { return rest_.size(); }

  std::string_view Octets(std::size_t n) {
    if (n > rest_.size()) Damaged("a value runs past the end");
    const std::string_view octets = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return octets;
  }
  std::uint8_t U8() { return static_cast<std::uint8_t>(Unsigned(1)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
  // Goes through uint32 so the four octets come back as the same bits, which gives a negative
  // value for a negative int32 that was written.
  std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Unsigned(4))); }
  std::int64_t I64() { return static_cast<std::int64_t>(Unsigned(8)); }
  // A count larger than what remains is caught by Octets before any octet is taken.
  std::string_view Text() { return Octets(U32()); }

  [[noreturn]] static void Damaged(const std::string& why) {
    throw Error(ErrorKind::kDamaged, Utf8ToCp1254("Programın içindeki veri tablosu bozuk."),
                "Stored item table is damaged: " + why);
  }

 private:
  // Builds the value from the last octet down, so the first octet ends up lowest; this reverses
  // ImageWriter::Unsigned.
  std::uint64_t Unsigned(int width) {
    const std::string_view octets = Octets(static_cast<std::size_t>(width));
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
      value = value << 8 | static_cast<unsigned char>(octets[static_cast<std::size_t>(i)]);
    }
    return value;
  }

  std::string_view rest_;
};

}  // namespace

void Storage::WriteTo(std::ostream& out) const {
  ImageWriter w(out);
  // The store fields come before the count, so a reader must skip them by id before it reaches the
  // items.
  w.Octets(std::string_view(kMagic, sizeof kMagic));
  w.U8(kFormatVersion);

  w.U8(kStoreVersion);
  w.Text(Version());
  w.U8(kStoreSize);
  w.I64(Size());
  w.U8(kStoreOriginalSize);
  w.I64(OriginalSize());
  w.U8(kStoreRatio);
  w.Text(Ratio());
  w.U8(kEnd);

  w.U32(static_cast<std::uint32_t>(items_.size()));
  for (const auto& item : items_) {
    w.U8(kTag);
    w.I32(item->tag_);
    w.U8(kName);
    w.Text(item->name_);
    w.U8(kFileName);
    w.Text(item->fileName_);
    w.U8(kFileSize);
    w.I32(item->fileSize_);
    if (item->compression_ != CompressionLevel::kDefault) {
      w.U8(kCompression);
      w.U8(static_cast<std::uint8_t>(item->compression_));
    }
    if (!item->content_.empty()) {
      w.U8(kStoredItem);
      w.Text(item->content_);
    }
    w.U8(kSize);
    w.I64(item->Size());
    w.U8(kRatio);
    w.Text(item->Ratio());
    w.U8(kEnd);
  }
}

void Storage::ReadFrom(std::string_view image) {
  // Clear runs before the scope opens, so the store is empty both on success before reading and
  // after any failure. The scope keeps SetCompression from re-encoding while the fields arrive.
  Clear();
  LoadScope loading(*this);
  try {
    ImageReader r(image);
    if (r.Octets(sizeof kMagic) != std::string_view(kMagic, sizeof kMagic)) {
      ImageReader::Damaged("it does not begin with TMXS");
    }
    if (const std::uint8_t version = r.U8(); version != kFormatVersion) {
      throw Error(ErrorKind::kDamaged, Utf8ToCp1254("Programın içindeki veri tablosu bozuk."),
                  "Stored item table has the unknown format version " + std::to_string(version));
    }
    // Each store field is skipped by the size of its value. Any other id, item ids included, is
    // damage, because its value size is unknown here.
    for (std::uint8_t id = r.U8(); id != kEnd; id = r.U8()) {
      switch (id) {
        case kStoreVersion:
        case kStoreRatio:
          r.Text();
          break;
        case kStoreSize:
        case kStoreOriginalSize:
          r.I64();
          break;
        default:
          ImageReader::Damaged("unknown store field " + std::to_string(id));
      }
    }
    const std::uint32_t count = r.U32();
    // Every item takes at least its end octet.
    if (count > r.Remaining()) ImageReader::Damaged("more items than octets");
    if (count > kMaxItems) ImageReader::Damaged("more than " + std::to_string(kMaxItems) + " items");
    for (std::uint32_t i = 0; i < count; ++i) {
      // Each item starts as Add makes it, with a default name free at that moment; the fields that
      // follow overwrite its values.
      StoredItem* item = Add();
      for (std::uint8_t id = r.U8(); id != kEnd; id = r.U8()) {
        switch (id) {
          case kTag:
            item->SetTag(r.I32());
            break;
          case kName:
            item->SetName(r.Text());
            break;
          case kFileName:
            item->SetFileName(r.Text());
            break;
          case kFileSize:
            item->SetFileSize(r.I32());
            break;
          case kCompression: {
            // Levels above kMax are refused before the cast, so only levels 0 through kMax reach
            // the item.
            const std::uint8_t level = r.U8();
            if (level > static_cast<std::uint8_t>(CompressionLevel::kMax)) {
              ImageReader::Damaged("unknown compression level");
            }
            item->SetCompression(static_cast<CompressionLevel>(level));
            break;
          }
          case kStoredItem:
            // The content is set directly, without LoadFromStream, because the image already holds
            // it encoded at the item's level.
            item->content_ = r.Text();
            break;
          case kSize:
            r.I64();
            break;
          case kRatio:
            r.Text();
            break;
          default:
            ImageReader::Damaged("unknown item field " + std::to_string(id));
        }
      }
    }
    // The count must match exactly; leftover octets mean the image and its count disagree.
    if (!r.AtEnd()) ImageReader::Damaged("octets follow the last item");
  } catch (...) {
    // Items read so far are dropped; the LoadScope still ends as the stack unwinds.
    Clear();
    throw;
  }
}

}  // namespace tolvar
