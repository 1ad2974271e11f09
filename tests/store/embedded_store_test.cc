// The store built into the program from the files under data/.
#include "store/embedded_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "store_test_util.h"

namespace tolvar {
namespace {

using test::ReadWholeFile;
using test::ScratchDir;

struct ShippedItem {
  int position;
  const char* name;
  const char* fileName;
};

const ShippedItem kShippedItems[] = {
    {kPriceWorkbookItem, "strFiyatListesi", "dsf_fiyat_listesi.xls"},
    {kReferenceListsWorkbookItem, "strKKIFiyat", "fiyati_dusenler_kki_si_artanlar.xls"},
    {kPriceCutListItem, "strfiyati_dusenler", "fiyati_dusenler.csv"},
    {kKkiListItem, "strkki_si_artanlar", "kki_si_artanlar.csv"},
    {kBothCausesListItem, "strfiyati_dusenler_kki_si_artanlar",
     "fiyati_dusenler_kki_si_artanlar.csv"},
    {kReportTemplateItem, "strZararListesi", "frZararListesi.fr3"},
};

std::filesystem::path DataFile(const char* fileName) {
  return std::filesystem::path(TOLVAR_SOURCE_DIR) / "data" / fileName;
}

// An item whose file is not in data/ is passed over: the files are supplied separately, and
// the build packs an empty item in the place of a missing one.
TEST(EmbeddedStore, EveryItemWritesOutItsDataFile) {
  const Storage& store = EmbeddedStore();
  ScratchDir dir;
  int checked = 0;
  for (const ShippedItem& shipped : kShippedItems) {
    SCOPED_TRACE(shipped.name);
    if (!std::filesystem::exists(DataFile(shipped.fileName))) {
      std::cout << "data/" << shipped.fileName << " is not there; item " << shipped.position
                << " not checked\n";
      continue;
    }
    const StoredItem* item = store.ItemAt(shipped.position);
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
  EXPECT_GE(store.Count(), kBothCausesListItem + 1);
  EXPECT_LE(store.Count(), kReportTemplateItem + 1);
  EXPECT_EQ(store.ItemAt(store.Count()), nullptr);
  EXPECT_EQ(store.ItemAt(kReportTemplateItem + 1), nullptr);
  EXPECT_EQ(store.ItemAt(-1), nullptr);
  EXPECT_EQ(&EmbeddedStore(), &store);
}

}  // namespace
}  // namespace tolvar
