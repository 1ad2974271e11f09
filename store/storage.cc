#include "store/storage.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "core/error.h"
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
constexpr std::int64_t kMaxFileSize = 0x7FFFFFFF;

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

std::string ShortReadMessage(const TmxStoredItem& item) {
  return "Stream read error: stored item \"" + item.Name() +
         "\" inflates to fewer octets than its length field says";
}

void WriteOrThrow(std::ostream& destination, const char* octets, std::size_t n) {
  destination.write(octets, static_cast<std::streamsize>(n));
  if (!destination) throw Error("Stream write error");
}

std::string FullPathText(const std::filesystem::path& path) {
  std::error_code ignored;
  const std::filesystem::path full = std::filesystem::absolute(path, ignored);
  return PathText(full.empty() ? path : full);
}

}  // namespace

TmxStorage::TmxStorage() = default;
TmxStorage::~TmxStorage() = default;

const TmxStoredItem* TmxStorage::ItemAt(int position) const {
  if (position < 0 || position >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(position)].get();
}

TmxStoredItem* TmxStorage::ItemAt(int position) {
  if (position < 0 || position >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(position)].get();
}

TmxStoredItem* TmxStorage::Add() {
  std::string name;
  for (int n = 1;; ++n) {
    name = kDefaultNamePrefix + std::to_string(n);
    if (!NameTaken(name, nullptr)) break;
  }
  items_.push_back(std::unique_ptr<TmxStoredItem>(new TmxStoredItem(this, std::move(name))));
  return items_.back().get();
}

void TmxStorage::Clear() { items_.clear(); }

std::int64_t TmxStorage::Size() const {
  std::int64_t sum = 0;
  for (const auto& item : items_) sum += item->Size();
  return sum;
}

std::int64_t TmxStorage::OriginalSize() const {
  std::int64_t sum = 0;
  for (const auto& item : items_) sum += item->FileSize();
  return sum;
}

std::string TmxStorage::Ratio() const { return RatioText(Size(), OriginalSize()); }

std::string TmxStorage::Version() const {
  return std::to_string(kVersionNumber >> 8) + "." + std::to_string(kVersionNumber & 0xFF);
}

void TmxStorage::SaveToFile(const TmxStoredItem* item, const std::filesystem::path& path) const {
  if (item == nullptr) throw Error("No stored item to write");
  // Opened for reading and writing and truncated, so nothing of an older, longer file remains.
  // POSIX has no share modes; on Windows the runtime opens the file without denying others,
  // which the fixed working paths make harmless.
  errno = 0;
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
  if (!file.is_open()) {
    const int error = errno != 0 ? errno : EIO;
    throw Error("Cannot create file \"" + FullPathText(path) + "\". " +
                std::generic_category().message(error));
  }
  SaveToStream(item, file);  // on failure the stream's destructor closes the file
  file.close();
  if (!file) throw Error("Stream write error");
}

void TmxStorage::SaveToStream(const TmxStoredItem* item, std::ostream& destination) const {
  if (item == nullptr) throw Error("No stored item to write");
  const std::string& content = item->content_;
  if (item->compression_ == clNone || content.empty()) {
    WriteOrThrow(destination, content.data(), content.size());
    return;
  }
  ZlibReader reader(content);
  unsigned char length[4];
  if (reader.Read(reinterpret_cast<char*>(length), sizeof length) != sizeof length) {
    throw Error(ShortReadMessage(*item));
  }
  std::uint64_t remaining = std::uint64_t{length[0]} | std::uint64_t{length[1]} << 8 |
                            std::uint64_t{length[2]} << 16 | std::uint64_t{length[3]} << 24;
  std::vector<char> piece(kPieceSize);
  while (remaining > 0) {
    const std::size_t want =
        remaining < kPieceSize ? static_cast<std::size_t>(remaining) : kPieceSize;
    const std::size_t got = reader.Read(piece.data(), want);
    WriteOrThrow(destination, piece.data(), got);
    if (got < want) throw Error(ShortReadMessage(*item));
    remaining -= got;
  }
}

void TmxStorage::LoadFromStream(TmxStoredItem* item, std::istream* source) {
  if (item == nullptr) throw Error("No stored item to load");
  std::string& content = item->content_;
  content.clear();
  if (source == nullptr) return;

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
    if (item->compression_ == clNone) {
      content.reserve(length);
      read_all([&](std::string_view octets) { content.append(octets); });
      return;
    }
    ZlibWriter writer(ZlibLevel(item->compression_), &content);
    const char header[4] = {static_cast<char>(length & 0xFF), static_cast<char>(length >> 8 & 0xFF),
                            static_cast<char>(length >> 16 & 0xFF),
                            static_cast<char>(length >> 24 & 0xFF)};
    writer.Write(std::string_view(header, sizeof header));
    read_all([&](std::string_view octets) { writer.Write(octets); });
    writer.Finish();
    item->fileSize_ = static_cast<std::int32_t>(length);
  } catch (...) {
    content.clear();
    throw;
  }
}

void TmxStorage::RenameItem(TmxStoredItem* item, std::string_view name) {
  if (EqualsIgnoringCase(name, item->name_)) return;
  if (NameTaken(name, item)) throw Error("Duplicated stored item name");
  item->name_ = name;
}

void TmxStorage::ChangeCompression(TmxStoredItem* item, TCompressionLevel level) {
  if (level == item->compression_) return;
  if (Loading()) {
    item->compression_ = level;
    return;
  }
  std::stringstream file(std::ios::in | std::ios::out | std::ios::binary);
  SaveToStream(item, file);
  item->compression_ = level;
  LoadFromStream(item, &file);
}

bool TmxStorage::NameTaken(std::string_view name, const TmxStoredItem* except) const {
  for (const auto& other : items_) {
    if (other.get() != except && EqualsIgnoringCase(other->name_, name)) return true;
  }
  return false;
}

}  // namespace tolvar
