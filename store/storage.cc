/*
 * Holds the Storage item table and the paths that move an item's file in and out. LoadFromStream
 * turns a seekable stream into content: either the raw octets, or a zlib stream that begins with a
 * four-octet little-endian length. SaveToStream inflates that content back piece by piece. Every
 * SaveToFile overload ends in one that routes a writer callback's output through ReplacementBuffer
 * into a FileReplacement, committing only after success. The private rename, compression and name
 * helpers, open to StoredItem as a friend, compare names without regard to ASCII case. A
 * compression change re-encodes by passing the file through a memory stream, unless a LoadScope is
 * alive.
 */
#include "store/storage.h"

#include <charconv>
#include <cerrno>
#include <optional>
#include <sstream>
#include <streambuf>
#include <system_error>
#include <vector>

#include "core/cp1254.h"
#include "core/error.h"
#include "core/file_error.h"
#include "core/file_replacement.h"
#include "core/text_file.h"
#include "store/ratio_text.h"
#include "store/zlib_reader.h"
#include "store/zlib_writer.h"

namespace tolvar {
namespace {

constexpr int kVersionNumber = 277;
constexpr const char kDefaultNamePrefix[] = "mxStoredItem";
// Inflated and deflated octets move through buffers of this size, never through a copy of a
// whole file.
constexpr std::size_t kPieceSize = 64 * 1024;
// The largest source LoadFromStream accepts; it keeps the length within the four-octet length
// field and within the int32 FileSize.
constexpr std::int64_t kMaxFileSize = 0x7FFFFFFF;

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

[[noreturn]] void ThrowShortRead(const StoredItem& item) {
  throw Error(ErrorKind::kDamaged,
              Utf8ToCp1254("Programın içindeki \"") + item.Name() +
                  Utf8ToCp1254("\" verisi bozuk: beklenenden kısa."),
              "Stream read error: the item inflates to fewer octets than its length field says");
}

// errno is cleared first, so only an error this write sets is reported; a stream that fails
// without setting errno is reported as EIO.
void WriteOrThrow(std::ostream& destination, const char* octets, std::size_t n) {
  errno = 0;
  destination.write(octets, static_cast<std::streamsize>(n));
  if (!destination) {
    const int error = errno != 0 ? errno : EIO;
    const ErrorKind kind = FileErrorKindFromErrno(error);
    throw Error(kind, Utf8ToCp1254("Veri yazılamadı: ") + FileReason(kind) + ".",
                "Stream write error: " + Utf8ToCp1254(std::generic_category().message(error)));
  }
}

// Falls back to the path as given when it cannot be made absolute, so messages still name the
// file.
std::filesystem::path FullPath(const std::filesystem::path& path) {
  std::error_code ignored;
  const std::filesystem::path full = std::filesystem::absolute(path, ignored);
  return full.empty() ? path : full;
}

// A stream buffer that writes into a FileReplacement and keeps its first error for the caller
// (a stream only knows that a write failed, not why).
class ReplacementBuffer : public std::streambuf {
 public:
  explicit ReplacementBuffer(FileReplacement& out) : out_(out) {}
  const std::optional<Error>& failure() const { return failure_; }

 protected:
  // After the first failure, every later write reports 0 octets, so the stream stays bad and
  // FileReplacement is not written to again; SaveToFile rethrows the kept Error with its own
  // reason.
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    if (failure_) return 0;
    try {
      out_.Write(data, static_cast<std::size_t>(size));
    } catch (const Error& e) {
      failure_ = e;
      return 0;
    }
    return size;
  }
  // The buffer never sets a put area, so single characters arrive here; EOF is a flush request and
  // is answered as success.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char octet = traits_type::to_char_type(c);
    return xsputn(&octet, 1) == 1 ? c : traits_type::eof();
  }

 private:
  FileReplacement& out_;
  std::optional<Error> failure_;
};

}  // namespace

Storage::Storage() = default;
Storage::~Storage() = default;

const StoredItem* Storage::ItemAt(int position) const {
  if (position < 0 || position >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(position)].get();
}

StoredItem* Storage::ItemAt(int position) {
  if (position < 0 || position >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(position)].get();
}

StoredItem* Storage::Add() {
  // The lowest number n for which the default name is free. At most Count() names are taken,
  // so it is at most Count() + 1; one sweep marks the numbers in use.
  const std::size_t prefixSize = sizeof kDefaultNamePrefix - 1;
  std::vector<bool> taken(items_.size() + 2, false);
  for (const auto& item : items_) {
    const std::string_view other = item->name_;
    // A name must have at least one character after the prefix to take a number.
    if (other.size() <= prefixSize ||
        !EqualsIgnoringCase(other.substr(0, prefixSize), kDefaultNamePrefix)) {
      continue;
    }
    std::size_t number = 0;
    const char* end = other.data() + other.size();
    const auto [stop, error] = std::from_chars(other.data() + prefixSize, end, number);
    // Only the spelling to_string gives: "mxStoredItem01" does not take number 1.
    if (error == std::errc() && stop == end && other[prefixSize] != '0' &&
        number < taken.size()) {
      taken[number] = true;
    }
  }
  std::size_t n = 1;
  while (taken[n]) ++n;
  std::string name = kDefaultNamePrefix + std::to_string(n);
  items_.push_back(std::unique_ptr<StoredItem>(new StoredItem(this, std::move(name))));
  return items_.back().get();
}

void Storage::Clear() { items_.clear(); }

std::int64_t Storage::Size() const {
  std::int64_t sum = 0;
  for (const auto& item : items_) sum += item->Size();
  return sum;
}

std::int64_t Storage::OriginalSize() const {
  std::int64_t sum = 0;
  for (const auto& item : items_) sum += item->FileSize();
  return sum;
}

std::string Storage::Ratio() const { return RatioText(Size(), OriginalSize()); }

std::string Storage::Version() const {
  return std::to_string(kVersionNumber >> 8) + "." + std::to_string(kVersionNumber & 0xFF);
}

void Storage::SaveToFile(const StoredItem* item, const std::filesystem::path& path) const {
  SaveToFile(item, path, [&](std::ostream& out) { SaveToStream(item, out); });
}

// Catching everything covers allocation failure as well as damaged content, which keeps the
// function noexcept.
std::optional<std::string> Storage::UnpackedAhead(const StoredItem* item) const noexcept {
  if (item == nullptr) return std::nullopt;
  try {
    std::ostringstream out(std::ios::binary);
    SaveToStream(item, out);
    return std::move(out).str();
  } catch (...) {
    return std::nullopt;
  }
}

void Storage::SaveToFile(const StoredItem* item, const std::filesystem::path& path,
                         std::string_view unpacked) const {
  SaveToFile(item, path, [&](std::ostream& out) {
    WriteOrThrow(out, unpacked.data(), unpacked.size());
  });
}

void Storage::SaveToFile(const StoredItem* item, const std::filesystem::path& path,
                         const std::function<void(std::ostream&)>& write) const {
  if (item == nullptr) {
    throw Error(ErrorKind::kDamaged, Utf8ToCp1254("Programın içinde yazılacak veri yok."));
  }
  const std::filesystem::path full = FullPath(path);
  // Written through a FileReplacement (a temporary file beside it, renamed when complete), so
  // that a failure never leaves a truncated file under the real name.
  FileReplacement out(full);
  ReplacementBuffer buffer(out);
  std::ostream stream(&buffer);
  try {
    // When the buffer failed, the stream's failure turns into a vaguer Error from WriteOrThrow, so
    // the buffer's own error wins. kDamaged from inflating passes through unchanged; any other
    // kind is rethrown as a write error naming the full path. In each case Commit is not reached.
    write(stream);
    stream.flush();
  } catch (const Error& e) {
    if (buffer.failure()) throw *buffer.failure();
    if (e.kind() == ErrorKind::kDamaged) throw;
    throw FileError(FileAction::kWrite, full, e.kind(), e.detail());
  }
  if (buffer.failure()) throw *buffer.failure();
  // A bad stream with no failure recorded by the buffer is reported as EIO.
  if (!stream) throw FileErrorFromErrno(FileAction::kWrite, full, EIO);
  out.Commit();
}

void Storage::SaveToStream(const StoredItem* item, std::ostream& destination) const {
  if (item == nullptr) {
    throw Error(ErrorKind::kDamaged, Utf8ToCp1254("Programın içinde yazılacak veri yok."));
  }
  const std::string& content = item->content_;
  // Empty content is written as is even at a compressing level, because LoadFromStream leaves an
  // empty source as empty content, with no zlib stream.
  if (item->compression_ == CompressionLevel::kNone || content.empty()) {
    WriteOrThrow(destination, content.data(), content.size());
    return;
  }
  ZlibReader reader(content);
  unsigned char length[4];
  // The first four inflated octets are the file length L, little-endian; for example, 10 27 00 00
  // gives 0x2710 = 10000.
  if (reader.Read(reinterpret_cast<char*>(length), sizeof length) != sizeof length) {
    ThrowShortRead(*item);
  }
  std::uint64_t remaining = std::uint64_t{length[0]} | std::uint64_t{length[1]} << 8 |
                            std::uint64_t{length[2]} << 16 | std::uint64_t{length[3]} << 24;
  std::vector<char> piece(kPieceSize);
  while (remaining > 0) {
    const std::size_t want =
        remaining < kPieceSize ? static_cast<std::size_t>(remaining) : kPieceSize;
    const std::size_t got = reader.Read(piece.data(), want);
    // What was read is written before the shortness check, so a short item leaves its partial file
    // at the destination.
    WriteOrThrow(destination, piece.data(), got);
    if (got < want) ThrowShortRead(*item);
    remaining -= got;
  }
}

void Storage::LoadFromStream(StoredItem* item, std::istream* source) {
  if (item == nullptr) throw Error("No stored item to load");
  std::string& content = item->content_;
  content.clear();
  if (source == nullptr) return;

  // Clearing the stream's state bits from earlier reads lets the seeks work; the size is measured
  // by seeking to the end and back to the start.
  source->clear();
  source->seekg(0, std::ios::end);
  const std::streamoff end = source->tellg();
  source->seekg(0, std::ios::beg);
  if (end < 0 || !*source) throw Error("Stream read error: cannot measure the source stream");
  if (end == 0) return;
  if (end > kMaxFileSize) throw Error("Stream read error: the source holds 2 GiB or more");
  const auto length = static_cast<std::uint32_t>(end);

  try {
    std::vector<char> piece(kPieceSize);
    // Reads exactly length octets in pieces of at most kPieceSize; for example, 150000 octets
    // arrive as 65536, 65536 and 18928. A short read throws rather than keeping a truncated file.
    auto read_all = [&](auto&& consume) {
      std::uint32_t remaining = length;
      while (remaining > 0) {
        const auto want =
            static_cast<std::streamsize>(remaining < kPieceSize ? remaining : kPieceSize);
        source->read(piece.data(), want);
        if (source->gcount() != want) throw Error("Stream read error: the source ended early");
        consume(std::string_view(piece.data(), static_cast<std::size_t>(want)));
        remaining -= static_cast<std::uint32_t>(want);
      }
    };
    if (item->compression_ == CompressionLevel::kNone) {
      content.reserve(length);
      read_all([&](std::string_view octets) { content.append(octets); });
      return;
    }
    ZlibWriter writer(ZlibLevel(item->compression_), &content);
    // The length goes first, little-endian, as SaveToStream expects; for example, 70000 (0x11170)
    // becomes 70 11 01 00.
    const char header[4] = {static_cast<char>(length & 0xFF), static_cast<char>(length >> 8 & 0xFF),
                            static_cast<char>(length >> 16 & 0xFF),
                            static_cast<char>(length >> 24 & 0xFF)};
    writer.Write(std::string_view(header, sizeof header));
    read_all([&](std::string_view octets) { writer.Write(octets); });
    writer.Finish();
    // FileSize is set only once Finish has succeeded, so a failed compression leaves it as it was.
    item->fileSize_ = static_cast<std::int32_t>(length);
  } catch (...) {
    // No partly written content remains after a failure; the caller sees empty content.
    content.clear();
    throw;
  }
}

void Storage::RenameItem(StoredItem* item, std::string_view name) {
  // A name that equals the current one ignoring case returns at once and leaves the stored
  // spelling unchanged.
  if (EqualsIgnoringCase(name, item->name_)) return;
  // The item itself is excluded, so only another item holding the name counts.
  if (NameTaken(name, item)) throw Error("Duplicated stored item name");
  item->name_ = name;
}

void Storage::ChangeCompression(StoredItem* item, CompressionLevel level) {
  if (level == item->compression_) return;
  // While a LoadScope lives, only the level is recorded, and content read alongside keeps its
  // encoding.
  if (Loading()) {
    item->compression_ = level;
    return;
  }
  // The round trip inflates at the old level, switches the level and compresses again from the
  // stream; this works because a stringstream is seekable, as LoadFromStream requires.
  std::stringstream file(std::ios::in | std::ios::out | std::ios::binary);
  SaveToStream(item, file);
  item->compression_ = level;
  LoadFromStream(item, &file);
}

bool Storage::NameTaken(std::string_view name, const StoredItem* except) const {
  for (const auto& other : items_) {
    if (other.get() != except && EqualsIgnoringCase(other->name_, name)) return true;
  }
  return false;
}

}  // namespace tolvar
