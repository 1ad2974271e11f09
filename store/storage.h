// Storage is a store of files kept compressed in memory: an ordered table of StoredItem,
// addressed by 0-based position. The store is filled when the program is built (Add,
// LoadFromStream, the item setters) and persisted with WriteTo; the running program reads it
// back with ReadFrom and only writes items out (ItemAt, SaveToFile, SaveToStream).
//
// A store that nothing changes may write its items out from several threads at once.
#ifndef TOLVAR_STORE_STORAGE_H_
#define TOLVAR_STORE_STORAGE_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "store/compression_level.h"
#include "store/stored_item.h"

namespace tolvar {

class Storage {
 public:
  // While a LoadScope lives the store counts as being read: the items accept FileName and
  // FileSize, and a change of Compression does not re-encode. ReadFrom holds one itself; a
  // build tool holds one to record where an item came from. Scopes nest.
  class LoadScope {
   public:
    explicit LoadScope(Storage& storage) : storage_(storage) { ++storage_.loading_; }
    ~LoadScope() { --storage_.loading_; }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

   private:
    Storage& storage_;
  };

  Storage();
  ~Storage();

  // Items point back at their store, so a store stays where it was made.
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  // ---- The table.

  int Count() const { return static_cast<int>(items_.size()); }

  // The item at `position`, or nullptr for a position outside 0..Count()-1.
  const StoredItem* ItemAt(int position) const;
  StoredItem* ItemAt(int position);

  // Appends an item with Tag 0, empty FileName, FileSize 0, kDefault and empty content, named
  // "mxStoredItem" followed by the smallest whole number from 1 up that no item of the store
  // bears as its name (without regard to letter case). The item lives until Clear, ReadFrom or
  // the store's end.
  StoredItem* Add();

  // Removes every item.
  void Clear();

  // True while a LoadScope is alive.
  bool Loading() const { return loading_ > 0; }

  // ---- Derived values.

  // The sum of the items' Size.
  std::int64_t Size() const;
  // The sum of the items' FileSize.
  std::int64_t OriginalSize() const;
  // Size against OriginalSize as a percentage text, e.g. "24.56%"; "100%" when OriginalSize is 0.
  std::string Ratio() const;
  // "1.21", formed from the store's version number 277 as high octet '.' low octet.
  std::string Version() const;

  // ---- Writing items out.

  // Writes the item's file to `path` (UTF-8 where the platform's paths are narrow), replacing
  // any file of that name with nothing of it left. The file is written with SaveToStream under
  // a temporary name in the same folder and renamed to `path` only when complete: on any
  // failure nothing is left under the temporary name and a file already at `path` stays as it
  // was. Throws tolvar::Error (core/file_error.h) naming the full path:
  //  - kFileNotFound, kAccessDenied, kIsFolder, kDiskFull or kIoError when the file cannot be
  //    created, written or put in place (a missing folder, no permission, a folder in the
  //    file's place, disk full), the system's text as detail;
  //  - kDamaged for a null item or a content that SaveToStream cannot inflate.
  void SaveToFile(const StoredItem* item, const std::filesystem::path& path) const;

  // The item's uncompressed file in memory, as SaveToStream would write it, for a caller that
  // unpacks ahead of writing; nothing when the content does not inflate (SaveToFile reports
  // that when it comes to it). Never throws.
  std::optional<std::string> UnpackedAhead(const StoredItem* item) const noexcept;
  // SaveToFile() of an item whose uncompressed file UnpackedAhead() gave as `unpacked`: the same
  // file, written without inflating the item again.
  void SaveToFile(const StoredItem* item, const std::filesystem::path& path,
                  std::string_view unpacked) const;

  // Writes the item's uncompressed file at the destination's current position. A compressed
  // item is inflated afresh on every call, piece by piece through a fixed-size buffer; the
  // octets after the first L are not read. An item with empty content writes nothing. Throws
  // tolvar::Error:
  //  - kDamaged, detail "Decompression error: <zlib's reason>", when the content does not
  //    inflate, and detail "Stream read error: ..." when it inflates to fewer octets than its
  //    length field says;
  //  - the kind of the system's error (kDiskFull, kIoError, ...), detail "Stream write
  //    error: ...", when the destination fails.
  // Octets written before a failure stay written.
  void SaveToStream(const StoredItem* item, std::ostream& destination) const;

  // ---- Making items (build time).

  // Makes the item's content from all the octets of `source` (from its start; the stream must
  // be seekable). With no source or an empty one the content ends up empty and FileSize stays.
  // Under kNone the content is the octets unchanged and FileSize stays; otherwise it is a zlib
  // stream of the length L and the octets, and FileSize becomes L. Throws tolvar::Error when
  // the source cannot be read or holds 2 GiB or more; the content is then empty.
  void LoadFromStream(StoredItem* item, std::istream* source);

  // ---- Persisted form (see store/storage_format.h for the layout).

  // Writes the table: for each item in order its Tag, Name, FileName, FileSize, Compression
  // (only when not kDefault) and content, with the derived values alongside for information.
  void WriteTo(std::ostream& out) const;

  // Replaces the table with the one in `image`, as WriteTo wrote it; the derived values in the
  // image are ignored. Throws tolvar::Error when the image is damaged or of an unknown format
  // version; the store is empty then.
  void ReadFrom(std::string_view image);

 private:
  friend class StoredItem;

  // SaveToFile() with the file's octets written by `write`.
  void SaveToFile(const StoredItem* item, const std::filesystem::path& path,
                  const std::function<void(std::ostream&)>& write) const;
  void RenameItem(StoredItem* item, std::string_view name);
  void ChangeCompression(StoredItem* item, CompressionLevel level);
  bool NameTaken(std::string_view name, const StoredItem* except) const;

  std::vector<std::unique_ptr<StoredItem>> items_;
  int loading_ = 0;
};

}  // namespace tolvar

#endif  // TOLVAR_STORE_STORAGE_H_
