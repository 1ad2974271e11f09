// Helpers shared by the store tests.
#ifndef TOLVAR_TESTS_STORE_STORE_TEST_UTIL_H_
#define TOLVAR_TESTS_STORE_STORE_TEST_UTIL_H_


#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "store/storage.h"
#include "tests/core/temp_dir.h"

namespace tolvar::test {

using ScratchDir = TempDir;

inline std::string ReadWholeFile(const std::filesystem::path& path) { return FileBytes(path); }

inline void WriteWholeFile(const std::filesystem::path& path, std::string_view octets) {
  std::ofstream(path, std::ios::binary) << octets;
}

// Makes the item's content from `octets` at the item's level, as the build does.
inline void Load(Storage& storage, StoredItem* item, const std::string& octets) {
  std::istringstream source(octets);
  storage.LoadFromStream(item, &source);
}

// Puts `content` into the item unchecked, as stored octets of `level`: loaded raw under kNone,
// then relabelled while the store counts as being read, which does not re-encode.
inline void SetRawContent(Storage& storage, StoredItem* item, const std::string& content,
                          CompressionLevel level) {
  {
    Storage::LoadScope raw(storage);
    item->SetCompression(CompressionLevel::kNone);
  }
  Load(storage, item, content);
  Storage::LoadScope raw(storage);
  item->SetCompression(level);
}

// Octets that compress somewhat but not to nothing, `n` of them.
inline std::string SampleOctets(std::size_t n) {
  std::string octets(n, '\0');
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < n; ++i) {
    state = state * 1103515245u + 12345u;
    octets[i] = (i % 3 == 0) ? static_cast<char>(state >> 24) : static_cast<char>('0' + i % 10);
  }
  return octets;
}

}  // namespace tolvar::test

#endif  // TOLVAR_TESTS_STORE_STORE_TEST_UTIL_H_
