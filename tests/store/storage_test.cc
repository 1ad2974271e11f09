/*
 * Checks the store's item table: the mxStoredItem name Add gives a new item, what a new item
 * holds, renaming that compares names without regard to case, ItemAt outside the table, FileName
 * and FileSize setters that act only inside a LoadScope, and store sizes summed over items. Each
 * test builds its own Storage; the shared Load helper fills content through LoadFromStream at the
 * item's level.
 */
#include "store/storage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error.h"
#include "store/ratio_text.h"
#include "store_test_util.h"

namespace tolvar {
namespace {

using test::Load;

// A store whose items bear `names`, in this order.
void AddNamed(Storage& storage, const std::vector<std::string>& names) {
  // Each Add first gives a generated name that SetName then replaces, so a name repeated in
  // `names` would throw.
  for (const std::string& name : names) storage.Add()->SetName(name);
}

TEST(StoreNaming, NewItemTakesTheSmallestFreeNumber) {
  struct Case {
    std::vector<std::string> existing;
    const char* added;
  };
  // Add takes the smallest free number, not one past the largest, so a gap as in case 4 is filled.
  // "mxStoredItem01", "+2", "2x", the bare prefix and a number too long to read do not block the
  // numbers they resemble, while other letter case does.
  const Case cases[] = {
      {{}, "mxStoredItem1"},
      {{"mxStoredItem1", "mxStoredItem3"}, "mxStoredItem2"},
      {{"mxStoredItem1", "mxStoredItem2"}, "mxStoredItem3"},
      {{"mxStoredItem2"}, "mxStoredItem1"},
      {{"MXSTOREDITEM1", "mxstoreditem2"}, "mxStoredItem3"},
      {{"strFiyatListesi", "mxStoredItem01"}, "mxStoredItem1"},
      {{"mxStoredItem1", "mxStoredItem+2", "mxStoredItem2x", "mxStoredItem"}, "mxStoredItem2"},
      {{"mxStoredItem1", "mxStoredItem99999999999999999999999"}, "mxStoredItem2"},
  };
  for (const Case& c : cases) {
    Storage storage;
    AddNamed(storage, c.existing);
    EXPECT_EQ(storage.Add()->Name(), c.added) << ::testing::PrintToString(c.existing);
  }
}

TEST(StoreNaming, NewItemIsEmptyAndDefault) {
  Storage storage;
  const StoredItem* item = storage.Add();
  EXPECT_EQ(item->Tag(), 0);
  EXPECT_EQ(item->FileName(), "");
  EXPECT_EQ(item->FileSize(), 0);
  EXPECT_EQ(item->Compression(), CompressionLevel::kDefault);
  EXPECT_EQ(item->Content(), "");
  EXPECT_EQ(item->Size(), 0);
  // An item without content shows "100%" with no decimals, the text RatioText gives when the
  // uncompressed size is 0.
  EXPECT_EQ(item->Ratio(), "100%");
  EXPECT_EQ(storage.Count(), 1);
  // ItemAt gives back the very pointer Add returned.
  EXPECT_EQ(storage.ItemAt(0), item);
}

TEST(StoreNaming, RenamingIgnoresCaseAndRefusesTakenNames) {
  struct Case {
    int position;
    const char* newName;
    const char* nameAfter;
    bool fails;
  };
  // A name equal to the item's own apart from case is accepted but keeps the old spelling; one
  // equal to another item's name apart from case throws and leaves the name as it was.
  const Case cases[] = {
      {1, "STRZARARLISTESI", "strZararListesi", false},  // its own name: keeps the old case
      {0, "STRZARARLISTESI", "strFiyatListesi", true},   // another item's name
      {0, "strZararListesi", "strFiyatListesi", true},  {0, "strKKIFiyat", "strKKIFiyat", false},
      {0, "StrFiyatListesi", "strFiyatListesi", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newName);
    Storage storage;
    AddNamed(storage, {"strFiyatListesi", "strZararListesi"});
    StoredItem* item = storage.ItemAt(c.position);
    if (c.fails) {
      try {
        item->SetName(c.newName);
        ADD_FAILURE() << "renamed";
      } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Duplicated stored item name");
      }
    } else {
      item->SetName(c.newName);
    }
    EXPECT_EQ(item->Name(), c.nameAfter);
  }
}

TEST(StoreItems, ItemAtOutsideTheTableIsNull) {
  Storage storage;
  AddNamed(storage, {"a", "b"});
  const Storage& reader = storage;
  // Negative, one-past-the-end and farther positions all give null through both the const and the
  // non-const ItemAt.
  for (int position : {-1, 2, 6}) {
    EXPECT_EQ(storage.ItemAt(position), nullptr) << position;
    EXPECT_EQ(reader.ItemAt(position), nullptr) << position;
  }
  EXPECT_EQ(reader.ItemAt(1)->Name(), "b");
}

TEST(StoreItems, FileNameAndFileSizeAcceptValuesOnlyWhileLoading) {
  Storage storage;
  StoredItem* item = storage.Add();
  // Outside a LoadScope these setters are ignored without throwing.
  item->SetFileName("x.csv");
  item->SetFileSize(99);
  EXPECT_EQ(item->FileName(), "");
  EXPECT_EQ(item->FileSize(), 0);
  {
    Storage::LoadScope loading(storage);
    EXPECT_TRUE(storage.Loading());
    item->SetFileName("x.csv");
    item->SetFileSize(99);
  }
  EXPECT_FALSE(storage.Loading());
  EXPECT_EQ(item->FileName(), "x.csv");
  EXPECT_EQ(item->FileSize(), 99);
  // Tag has no such restriction and takes negative values.
  item->SetTag(-7);
  EXPECT_EQ(item->Tag(), -7);
}

TEST(StoreItems, StoreSizesAreTheSumsOfItsItems) {
  Storage storage;
  // An empty store shows "100%", as both of its sizes are 0.
  EXPECT_EQ(storage.Ratio(), "100%");
  const std::string first = test::SampleOctets(30000);
  const std::string second(5000, 'x');
  Load(storage, storage.Add(), first);
  Load(storage, storage.Add(), second);
  const StoredItem* a = storage.ItemAt(0);
  const StoredItem* b = storage.ItemAt(1);
  // Loading at the default level sets FileSize to the loaded length.
  EXPECT_EQ(a->FileSize(), 30000);
  EXPECT_EQ(b->FileSize(), 5000);
  EXPECT_EQ(storage.OriginalSize(), 35000);
  EXPECT_EQ(storage.Size(), a->Size() + b->Size());
  // Both contents compress, so the summed stored size falls below 35000.
  EXPECT_LT(storage.Size(), storage.OriginalSize());
  // The store's ratio is RatioText over the summed sizes, not a mean of the items' ratios.
  EXPECT_EQ(storage.Ratio(), RatioText(storage.Size(), 35000));
  EXPECT_EQ(a->Ratio(), RatioText(a->Size(), 30000));
}

}  // namespace
}  // namespace tolvar
