// The store built into the program from the files under data/.
#include "store/embedded_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "store_test_util.h"

namespace tolvar {
namespace {

using test::ReadWholeFile;
using test::ScratchDir;

std::filesystem::path DataFile(std::string_view fileName) {
  return std::filesystem::path(TOLVAR_SOURCE_DIR) / "data" / fileName;
}

// An item whose file is not in data/ is passed over: the files are supplied separately, and
// the build packs an empty item in the place of a missing one.
TEST(EmbeddedStore, EveryItemWritesOutItsDataFile) {
  const Storage& store = EmbeddedStore();
  ScratchDir dir;
  int checked = 0;
  for (int position = 0; position < kEmbeddedStoreItemCount; ++position) {
    const EmbeddedStoreItem& shipped = kEmbeddedStoreItems[position];
    SCOPED_TRACE(shipped.name);
    if (!std::filesystem::exists(DataFile(shipped.fileName))) {
      std::cout << "data/" << shipped.fileName << " is not there; item " << position
                << " not checked\n";
      continue;
    }
    const StoredItem* item = store.ItemAt(position);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Name(), shipped.name);
    EXPECT_EQ(item->FileName(), shipped.fileName);
    EXPECT_EQ(item->Compression(), CompressionLevel::kDefault);
    ASSERT_GE(item->Size(), 2);
    EXPECT_EQ(item->Content().substr(0, 2), "\x78\x9C");

    const std::string data = ReadWholeFile(DataFile(shipped.fileName));
    EXPECT_EQ(item->FileSize(), static_cast<std::int32_t>(data.size()));
    // Twice to the same path: the same octets each time.
    const auto path = dir.path() / shipped.fileName;
    for (int round = 0; round < 2; ++round) {
      store.SaveToFile(item, path);
      EXPECT_TRUE(ReadWholeFile(path) == data) << "round " << round << " differs from data/";
    }
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "data/ holds none of the store's files";
}

TEST(EmbeddedStore, PositionsPastTheTableAreNull) {
  const Storage& store = EmbeddedStore();
  EXPECT_EQ(store.Count(), kEmbeddedStoreItemCount);
  EXPECT_EQ(store.ItemAt(store.Count()), nullptr);
  EXPECT_EQ(store.ItemAt(-1), nullptr);
  EXPECT_EQ(&EmbeddedStore(), &store);
}

}  // namespace
}  // namespace tolvar
