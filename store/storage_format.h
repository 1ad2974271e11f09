// The persisted form of a Storage, as Storage::WriteTo writes it and Storage::ReadFrom
// reads it. Integers are little-endian; a text is a u32 octet count followed by its octets.
//
//   image    := "TMXS" version:u8 store-info count:u32 item{count}
//   store-info := field* kEnd        informational: Version, Size, OriginalSize, Ratio
//   item       := field* kEnd
//   field      := id:u8 value
//
// Item fields, written in this order:
//   kTag          i32    always
//   kName         text   always
//   kFileName     text   always
//   kFileSize     i32    always
//   kCompression  u8     only when not kDefault (0 kNone, 1 kFastest, 2 kDefault, 3 kMax)
//   kStoredItem   u32 N, then the N content octets; only when the content is not empty
//   kSize         i64    informational
//   kRatio        text   informational
// A field that is absent keeps the value of a newly added item. Informational fields are
// skipped on reading: the derived values are always computed afresh. A reader refuses an
// unknown format version, an unknown field id, a value that runs past the end and octets after
// the last item, and an image of more than kMaxItems items: a store holds a handful, and each
// item read is checked against every other item's name.
#ifndef TOLVAR_STORE_STORAGE_FORMAT_H_
#define TOLVAR_STORE_STORAGE_FORMAT_H_

#include <cstdint>

namespace tolvar::storage_format {

inline constexpr char kMagic[4] = {'T', 'M', 'X', 'S'};
inline constexpr std::uint8_t kFormatVersion = 1;
inline constexpr std::uint32_t kMaxItems = 1024;

enum FieldId : std::uint8_t {
  kEnd = 0,
  // Item fields.
  kTag = 1,
  kName = 2,
  kFileName = 3,
  kFileSize = 4,
  kCompression = 5,
  kStoredItem = 6,
  kSize = 7,
  kRatio = 8,
  // Store fields, all informational.
  kStoreVersion = 16,
  kStoreSize = 17,
  kStoreOriginalSize = 18,
  kStoreRatio = 19,
};

}  // namespace tolvar::storage_format

#endif  // TOLVAR_STORE_STORAGE_FORMAT_H_
