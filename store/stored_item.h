// StoredItem is one file carried in a Storage: its values and its content, the stored
// octets of the file. Items exist only inside a store (Storage::Add, Storage::ReadFrom),
// which keeps them at fixed addresses until it is cleared or destroyed.
//
// Content format. For every level but kNone the content is exactly one zlib stream at the
// item's level (see compression_level.h) with nothing after it; inflated it yields a 4-octet
// little-endian length L followed by the L octets of the file. With kNone the content is the
// file's octets unchanged. Storage::LoadFromStream makes the content, Storage::SaveToStream
// and Storage::SaveToFile write the file out again.
#ifndef TOLVAR_STORE_STORED_ITEM_H_
#define TOLVAR_STORE_STORED_ITEM_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "store/compression_level.h"

namespace tolvar {

class Storage;

class StoredItem {
 public:
  StoredItem(const StoredItem&) = delete;
  StoredItem& operator=(const StoredItem&) = delete;

  // Carried along; no meaning to the store. Default 0.
  std::int32_t Tag() const { return tag_; }
  void SetTag(std::int32_t tag) { tag_ = tag; }

  // Unique within the store, compared without regard to ASCII letter case. Setting a name that
  // equals the current one without regard to case changes nothing (the old case stays);
  // setting one that another item of the store bears throws tolvar::Error
  // "Duplicated stored item name".
  const std::string& Name() const { return name_; }
  void SetName(std::string_view name);

  // The name of the file the item was made from; informational. Accepts a new value only while
  // the store is being read (Storage::LoadScope); otherwise setting it has no effect.
  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string_view fileName);

  // The length of the uncompressed file in octets. Accepts a new value only while the store is
  // being read; otherwise setting it has no effect. Storage::LoadFromStream sets it as well.
  std::int32_t FileSize() const { return fileSize_; }
  void SetFileSize(std::int32_t fileSize);

  // Default kDefault. Setting a different level while the store is not being read re-encodes
  // the content: the file is written out under the old level and loaded again under the new one.
  CompressionLevel Compression() const { return compression_; }
  void SetCompression(CompressionLevel level);

  // The stored octets.
  const std::string& Content() const { return content_; }

  // The octet length of the content.
  std::int64_t Size() const { return static_cast<std::int64_t>(content_.size()); }

  // Size against FileSize as a percentage text, e.g. "30.44%"; "100%" when FileSize is 0.
  std::string Ratio() const;

 private:
  friend class Storage;

  StoredItem(Storage* owner, std::string name) : owner_(owner), name_(std::move(name)) {}

  Storage* const owner_;
  std::int32_t tag_ = 0;
  std::string name_;
  std::string fileName_;
  std::int32_t fileSize_ = 0;
  CompressionLevel compression_ = CompressionLevel::kDefault;
  std::string content_;
};

}  // namespace tolvar

#endif  // TOLVAR_STORE_STORED_ITEM_H_
