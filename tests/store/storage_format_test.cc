// The persisted form: Storage::WriteTo and Storage::ReadFrom.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/error.h"
#include "store/storage.h"
#include "store_test_util.h"

namespace tolvar {
namespace {

using test::Load;
using test::SampleOctets;

// Serializes the whole store through WriteTo into a string, so images can be compared octet for
// octet and fed back to ReadFrom.
std::string Image(const Storage& storage) {
  std::ostringstream out;
  storage.WriteTo(out);
  return out.str();
}

// Items that between them use every field and every level.
void Fill(Storage& storage) {
  // Item i gets levels[i], so the four items between them use every CompressionLevel once.
  const CompressionLevel levels[] = {CompressionLevel::kDefault, CompressionLevel::kNone,
                                     CompressionLevel::kFastest, CompressionLevel::kMax};
  for (int i = 0; i < 4; ++i) {
    StoredItem* item = storage.Add();
    // Item 1 takes the smallest 32-bit tag, written as -2147483647 - 1 because the literal
    // 2147483648 does not fit an int; the others get 0, 2000 and 3000.
    item->SetTag(i == 1 ? -2147483647 - 1 : i * 1000);
    item->SetName("str\xDDtem" + std::to_string(i));  // İ in Windows-1254
    {
      // FileName and FileSize are only accepted while the store counts as loading, so the scope is
      // opened around these two setters and closed before the level is changed.
      Storage::LoadScope loading(storage);
      item->SetFileName("dosya_\xFE" + std::to_string(i) + ".csv");
      item->SetFileSize(i == 1 ? 12345 : 0);
    }
    item->SetCompression(levels[i]);
    // Content lengths are 1, 70001, 140001 and 210001 octets; only item 1 is kNone, which leaves
    // its FileSize 12345 alone, while the others take the loaded length as FileSize.
    Load(storage, item, SampleOctets(static_cast<std::size_t>(i) * 70000 + 1));
  }
  // A fifth item with a name only checks that an item without content or file fields round-trips
  // too.
  storage.Add()->SetName("empty");  // no content at all
}

TEST(StorePersistedForm, RoundTripKeepsEveryItemValue) {
  Storage original;
  Fill(original);
  const std::string image = Image(original);

  Storage copy;
  // ReadFrom must replace the store's items rather than append to them, so the counts below only
  // match if this item is dropped.
  copy.Add();  // replaced by what the image holds
  copy.ReadFrom(image);
  ASSERT_EQ(copy.Count(), original.Count());
  for (int i = 0; i < original.Count(); ++i) {
    SCOPED_TRACE(i);
    const StoredItem* a = original.ItemAt(i);
    const StoredItem* b = copy.ItemAt(i);
    EXPECT_EQ(b->Tag(), a->Tag());
    EXPECT_EQ(b->Name(), a->Name());
    EXPECT_EQ(b->FileName(), a->FileName());
    EXPECT_EQ(b->FileSize(), a->FileSize());
    EXPECT_EQ(b->Compression(), a->Compression());
    EXPECT_EQ(b->Content(), a->Content());
    std::ostringstream fromA;
    std::ostringstream fromB;
    // Comparing the written-out files, not only Content, checks that the copy's content decodes to
    // the same octets.
    original.SaveToStream(a, fromA);
    copy.SaveToStream(b, fromB);
    EXPECT_EQ(fromB.str(), fromA.str());
  }
  // ReadFrom must not leave the store in the loading state, in which the FileName and FileSize
  // setters take values.
  EXPECT_FALSE(copy.Loading());
  // Writing the copy again must give the very same image.
  EXPECT_EQ(Image(copy), image);
}

TEST(StorePersistedForm, WriteToLaysOutTheDocumentedForm) {
  Storage storage;
  StoredItem* plain = storage.Add();  // kDefault, no content: neither field is written
  plain->SetName("a");
  plain->SetTag(5);
  StoredItem* raw = storage.Add();
  raw->SetName("b");
  raw->SetCompression(CompressionLevel::kNone);
  // Load under kNone stores "hi" as it is and leaves FileSize at 0, so FileSize is set afterwards
  // inside a LoadScope.
  Load(storage, raw, "hi");
  {
    Storage::LoadScope loading(storage);
    raw->SetFileName("b.txt");
    raw->SetFileSize(2);
  }
  using namespace std::string_literals;
  // clang-format off
  const std::string expected =
      "TMXS\x01"s
      "\x10\x04\0\0\0" "1.21"     // Version
      "\x11\x02\0\0\0\0\0\0\0"    // Size
      "\x12\x02\0\0\0\0\0\0\0"    // OriginalSize
      "\x13\x07\0\0\0" "100.00%"  // Ratio
      "\0"
      "\x02\0\0\0"                // two items
      "\x01\x05\0\0\0"            // Tag 5
      "\x02\x01\0\0\0" "a"        // Name
      "\x03\0\0\0\0"              // FileName ""
      "\x04\0\0\0\0"              // FileSize 0
      "\x07\0\0\0\0\0\0\0\0"      // Size 0
      "\x08\x04\0\0\0" "100%"     // Ratio
      "\0"
      "\x01\0\0\0\0"              // Tag 0
      "\x02\x01\0\0\0" "b"        // Name
      "\x03\x05\0\0\0" "b.txt"    // FileName
      "\x04\x02\0\0\0"            // FileSize 2
      "\x05\0"                    // kNone
      "\x06\x02\0\0\0" "hi"       // content block
      "\x07\x02\0\0\0\0\0\0\0"    // Size 2
      "\x08\x07\0\0\0" "100.00%"  // Ratio
      "\0"s;
  // clang-format on
  EXPECT_EQ(Image(storage), expected);
}

// An image laid out by hand: its informational values are wrong on purpose and must not count.
TEST(StorePersistedForm, DerivedValuesAreComputedAfresh) {
  using namespace std::string_literals;
  // clang-format off
  const std::string image =
      "TMXS\x01"s
      "\x10\x04\x00\x00\x00" "9.99"s           // Version
      "\x11\x07\x00\x00\x00\x00\x00\x00\x00"s  // Size 7
      "\x13\x02\x00\x00\x00" "1%"s             // Ratio
      "\x00"s
      "\x01\x00\x00\x00"s                      // one item
      "\x02\x03\x00\x00\x00" "abc"s            // Name
      "\x04\x0A\x00\x00\x00"s                  // FileSize 10
      "\x05\x00"s                              // kNone
      "\x06\x05\x00\x00\x00" "hello"s          // content
      "\x07\x63\x00\x00\x00\x00\x00\x00\x00"s  // Size 99
      "\x08\x02\x00\x00\x00" "5%"s             // Ratio
      "\x00"s;
  // clang-format on
  Storage storage;
  // Name, FileSize, level and content are taken from the image; the Version, Size and Ratio
  // written there are ignored and computed again.
  storage.ReadFrom(image);
  ASSERT_EQ(storage.Count(), 1);
  const StoredItem* item = storage.ItemAt(0);
  EXPECT_EQ(item->Name(), "abc");
  // Fields absent from the image keep a new item's defaults: Tag 0 and FileName "".
  EXPECT_EQ(item->Tag(), 0);
  EXPECT_EQ(item->FileName(), "");
  EXPECT_EQ(item->FileSize(), 10);
  EXPECT_EQ(item->Compression(), CompressionLevel::kNone);
  EXPECT_EQ(item->Content(), "hello");
  // Size is the stored content's length, 5 for "hello", not the 99 in the image.
  EXPECT_EQ(item->Size(), 5);
  // The ratio is computed from Size over FileSize: 5 / 10 gives "50.00%", not the "5%" in the
  // image.
  EXPECT_EQ(item->Ratio(), "50.00%");
  // With one item, the store's Size and Ratio equal that item's.
  EXPECT_EQ(storage.Size(), 5);
  EXPECT_EQ(storage.Ratio(), "50.00%");
  // The version is the program's own, whatever the image said.
  EXPECT_EQ(storage.Version(), "1.21");
}

TEST(StorePersistedForm, DamagedImagesAreRefusedAndLeaveTheStoreEmpty) {
  Storage source;
  Load(source, source.Add(), "8690000000001\r\n");
  source.Add()->SetName("second");
  const std::string image = Image(source);
  // The first item was added unnamed and so is named mxStoredItem1; giving the second item that
  // name in capitals yields a case-only duplicate.
  std::string twins = image;
  twins.replace(twins.find("second"), 6, "MXSTOREDITEM1");
  // The name's length field is the four octets just before it, low octet first; its low octet goes
  // from 6 to 13 for the longer name.
  twins[twins.find("MXSTOREDITEM1") - 4] = 13;  // the name's length

  // An image of bare items (each only its end octet), `count` of them.
  const auto bareItems = [](std::uint32_t count) {
    // An empty store's image ends with its four-octet item count, which is cut off and replaced by
    // `count`, low octet first.
    std::string bare = Image(Storage());
    bare.resize(bare.size() - 4);
    for (int shift = 0; shift < 32; shift += 8) bare += static_cast<char>(count >> shift & 0xFF);
    // Each bare item is a lone zero end octet, so every field keeps its default and a name is
    // generated.
    return bare + std::string(count, '\0');
  };

  struct Case {
    const char* what;
    std::string image;
  };
  std::vector<Case> cases = {
      {"more items than a store holds", bareItems(1025)},
      {"other magic", "TMXZ" + image.substr(4)},
      {"unknown format version", image.substr(0, 4) + '\x02' + image.substr(5)},
      {"octets after the last item", image + '\0'},
      {"unknown store field", image.substr(0, 5) + '\x7F' + image.substr(6)},
      {"duplicated names", twins},
  };
  // Every image cut short.
  for (std::size_t n = 0; n < image.size(); ++n) {
    // Every proper prefix, the empty one included, must be refused; only the whole image reads.
    cases.push_back({"cut short", image.substr(0, n)});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.what << " (" << c.image.size() << " octets)");
    Storage storage;
    storage.Add();
    // A refused image must also clear the item the store held before and leave the store out of
    // the loading state.
    EXPECT_THROW(storage.ReadFrom(c.image), Error);
    EXPECT_EQ(storage.Count(), 0);
    EXPECT_FALSE(storage.Loading());
  }
  Storage storage;
  storage.ReadFrom(image);
  EXPECT_EQ(storage.Count(), 2);
  // 1024 bare items are accepted while 1025 are refused, and each gets a generated name, the last
  // being mxStoredItem1024.
  storage.ReadFrom(bareItems(1024));
  EXPECT_EQ(storage.Count(), 1024);
  EXPECT_EQ(storage.ItemAt(1023)->Name(), "mxStoredItem1024");
}

}  // namespace
}  // namespace tolvar
