// Writing items out (SaveToFile, SaveToStream), making them (LoadFromStream) and re-encoding
// them, through real files.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "core/error.h"
#include "store/storage.h"
#include "store_test_util.h"

namespace tolvar {
namespace {

using test::Load;
using test::ReadWholeFile;
using test::SampleOctets;
using test::ScratchDir;
using test::SetRawContent;
using test::WriteWholeFile;

std::string LengthField(std::uint32_t length) {
  return std::string{static_cast<char>(length & 0xFF), static_cast<char>(length >> 8 & 0xFF),
                     static_cast<char>(length >> 16 & 0xFF), static_cast<char>(length >> 24)};
}

// One zlib stream of `octets`, made by zlib itself rather than by the store.
std::string Deflated(const std::string& octets) {
  uLongf size = compressBound(static_cast<uLong>(octets.size()));
  std::string out(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                      reinterpret_cast<const Bytef*>(octets.data()),
                      static_cast<uLong>(octets.size()), Z_DEFAULT_COMPRESSION),
            Z_OK);
  out.resize(size);
  return out;
}

std::string Inflated(const std::string& stream) {
  std::string out(16 << 20, '\0');
  uLongf size = static_cast<uLongf>(out.size());
  EXPECT_EQ(
      uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                 reinterpret_cast<const Bytef*>(stream.data()), static_cast<uLong>(stream.size())),
      Z_OK);
  out.resize(size);
  return out;
}

std::string Hex2(const std::string& octets) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X %02X", static_cast<unsigned char>(octets.at(0)),
                static_cast<unsigned char>(octets.at(1)));
  return text;
}

TEST(StoreWriteOut, EveryLevelRoundTripsThroughAFile) {
  struct Level {
    CompressionLevel level;
    const char* streamHeader;  // nullptr: the content is the file itself
  };
  const Level levels[] = {{CompressionLevel::kNone, nullptr},
                          {CompressionLevel::kFastest, "78 01"},
                          {CompressionLevel::kDefault, "78 9C"},
                          {CompressionLevel::kMax, "78 DA"}};
  // Larger than one piece of the write-out buffer, so the file leaves in several pieces.
  const std::string files[] = {"x", "reference list\r\n8699999999999\r\n", SampleOctets(200000)};
  ScratchDir dir;
  const auto path = dir.path() / "out.bin";
  for (const Level& l : levels) {
    for (const std::string& file : files) {
      SCOPED_TRACE(::testing::Message()
                   << "level " << static_cast<int>(l.level) << ", " << file.size() << " octets");
      Storage storage;
      StoredItem* item = storage.Add();
      item->SetCompression(l.level);
      Load(storage, item, file);
      if (l.streamHeader == nullptr) {
        EXPECT_EQ(item->Content(), file);
        EXPECT_EQ(item->FileSize(), 0);  // kNone leaves FileSize alone
      } else {
        EXPECT_EQ(Hex2(item->Content()), l.streamHeader);
        EXPECT_EQ(Inflated(item->Content()),
                  LengthField(static_cast<std::uint32_t>(file.size())) + file);
        EXPECT_EQ(item->FileSize(), static_cast<std::int32_t>(file.size()));
      }
      storage.SaveToFile(item, path);
      EXPECT_EQ(ReadWholeFile(path), file);
    }
  }
}

TEST(StoreWriteOut, ReplacesALongerFileWithoutATail) {
  ScratchDir dir;
  const auto path = dir.path() / "srvfiyat.csv";
  WriteWholeFile(path, std::string(100000, 'Z'));
  Storage storage;
  StoredItem* item = storage.Add();
  Load(storage, item, "8690000000001\r\n");
  storage.SaveToFile(item, path);
  storage.SaveToFile(item, path);
  EXPECT_EQ(ReadWholeFile(path), "8690000000001\r\n");
}

TEST(StoreWriteOut, StreamGetsTheFileAtItsCurrentPosition) {
  Storage storage;
  StoredItem* item = storage.Add();
  Load(storage, item, "GTIN");
  std::ostringstream out;
  out << "before:";
  storage.SaveToStream(item, out);
  EXPECT_EQ(out.str(), "before:GTIN");
}

// The names in a folder.
std::set<std::string> FolderNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Contents that the store did not make itself: what comes out, and how it fails. A failure
// leaves the earlier file as it was and nothing under another name.
TEST(StoreWriteOut, StoredContentDecidesWhatComesOut) {
  const std::string ten = "0123456789";
  const std::string whole = Deflated(LengthField(1000) + SampleOctets(1000));
  std::string badBlockType = Deflated(LengthField(3) + "abc");
  badBlockType[2] = '\xFF';  // first deflate block: final, reserved block type
  std::string badHeader = whole;
  badHeader[1] = '\x9D';  // header check bits no longer add up
  struct Case {
    const char* what;
    std::string content;
    std::string written;  // what the file holds afterwards
    const char* detail;   // beginning of the error's detail; nullptr: no error
  };
  const Case cases[] = {
      {"empty content", "", "", nullptr},
      {"length field 0", Deflated(LengthField(0)), "", nullptr},
      {"length field 0, octets after it", Deflated(LengthField(0) + ten), "", nullptr},
      {"octets after the first L are not read", Deflated(LengthField(4) + ten), "0123", nullptr},
      {"length field longer than the data", Deflated(LengthField(100) + ten), "old contents",
       "Stream read error"},
      {"truncated stream", whole.substr(0, whole.size() / 2), "old contents",
       "Stream read error"},
      {"no room for the length field", Deflated("ab"), "old contents", "Stream read error"},
      {"damaged header", badHeader, "old contents", "Decompression error"},
      {"damaged deflate data", badBlockType, "old contents", "Decompression error"},
  };
  ScratchDir dir;
  const auto path = dir.path() / "item.bin";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Storage storage;
    StoredItem* item = storage.Add();
    SetRawContent(storage, item, c.content, CompressionLevel::kDefault);
    WriteWholeFile(path, "old contents");
    try {
      storage.SaveToFile(item, path);
      EXPECT_EQ(c.detail, nullptr) << "no error";
    } catch (const Error& e) {
      ASSERT_NE(c.detail, nullptr) << e.what();
      EXPECT_EQ(e.kind(), ErrorKind::kDamaged);
      EXPECT_EQ(e.detail().rfind(c.detail, 0), 0u) << e.what();
      EXPECT_EQ(e.message().rfind("Program\xFDn i\xE7indeki", 0), 0u) << e.message();
    }
    EXPECT_EQ(ReadWholeFile(path), c.written);
    EXPECT_EQ(FolderNames(dir.path()), std::set<std::string>{"item.bin"});
    // Unpacked ahead, the item gives the same file; a damaged one gives nothing ahead and is
    // reported when it is written as above.
    const std::optional<std::string> ahead = storage.UnpackedAhead(item);
    EXPECT_EQ(ahead.has_value(), c.detail == nullptr);
    if (ahead) {
      WriteWholeFile(path, "old contents");
      storage.SaveToFile(item, path, *ahead);
      EXPECT_EQ(ReadWholeFile(path), c.written);
    }
  }
}

// Files that cannot be made: the message names the full path and the reason in Turkish, the
// system's text follows as detail, and nothing is left behind.
TEST(StoreWriteOut, FailuresNameTheFileAndTheReasonAndLeaveNothing) {
  ScratchDir dir;
  // A missing folder whose name Windows-1254 can hold: "Rapor_ğ" (ğ is 0xF0 there).
  const std::filesystem::path missing = dir.path() / "Rapor_\xC4\x9F";
  const std::filesystem::path folderInPlace = dir.path() / "srvKKI.csv";
  std::filesystem::create_directory(folderInPlace);
  Storage storage;
  StoredItem* item = storage.Add();
  Load(storage, item, "data");
  struct Case {
    std::filesystem::path target;
    std::string pathText;  // Windows-1254
    ErrorKind kind;
    std::string reason;
    bool systemDetail;  // the system's text follows (the folder is seen before asking it)
  } cases[] = {
      {missing / "dsf_fiyat_listesi.xls", dir.path().string() + "/Rapor_\xF0/dsf_fiyat_listesi.xls",
       ErrorKind::kFileNotFound, "olu\xFEturulamad\xFD: dosya ya da klas\xF6r bulunamad\xFD.", true},
      {folderInPlace, folderInPlace.string(), ErrorKind::kIsFolder,
       "olu\xFEturulamad\xFD: bu adda bir klas\xF6r var, dosya de\xF0il.", false},
  };
  for (const Case& c : cases) {
    for (const bool ahead : {false, true}) {
      SCOPED_TRACE(c.pathText + (ahead ? ", unpacked ahead" : ""));
      try {
        if (ahead) {
          storage.SaveToFile(item, c.target, "data");
        } else {
          storage.SaveToFile(item, c.target);
        }
        FAIL() << "written";
      } catch (const Error& e) {
        EXPECT_EQ(e.kind(), c.kind);
        EXPECT_EQ(e.message(), "\"" + c.pathText + "\" dosyas\xFD " + c.reason);
        if (c.systemDetail) {
          EXPECT_FALSE(e.detail().empty()) << "no system reason";
        }
      }
    }
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_TRUE(std::filesystem::is_directory(folderInPlace));
  EXPECT_TRUE(std::filesystem::is_empty(folderInPlace));
  EXPECT_EQ(FolderNames(dir.path()), std::set<std::string>{"srvKKI.csv"});
}

TEST(StoreWriteOut, NoItemIsAnError) {
  ScratchDir dir;
  Storage storage;
  EXPECT_THROW(storage.SaveToFile(storage.ItemAt(0), dir.path() / "x"), Error);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "x"));
}

// A destination that fails says why: a full disk is told apart from other failures.
TEST(StoreWriteOut, FailingDestinationIsAWriteErrorOfItsKind) {
  Storage storage;
  StoredItem* item = storage.Add();
  Load(storage, item, SampleOctets(1 << 20));
  std::ofstream full("/dev/full", std::ios::binary);
  ASSERT_TRUE(full.is_open());
  try {
    storage.SaveToStream(item, full);
    FAIL() << "written";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kDiskFull) << e.what();
    EXPECT_EQ(e.message(), "Veri yaz\xFDlamad\xFD: diskte yer kalmad\xFD.");
    EXPECT_EQ(e.detail().rfind("Stream write error", 0), 0u) << e.detail();
  }
}

TEST(StoreWriteOut, NoSourceOrEmptySourceLeavesTheItemEmpty) {
  Storage storage;
  StoredItem* item = storage.Add();
  for (bool noSource : {true, false}) {
    Load(storage, item, "abc");
    ASSERT_EQ(item->FileSize(), 3);
    std::istringstream empty;
    storage.LoadFromStream(item, noSource ? nullptr : &empty);
    EXPECT_EQ(item->Content(), "") << noSource;
    EXPECT_EQ(item->FileSize(), 3) << noSource;
  }
}

TEST(StoreWriteOut, ChangingTheLevelReEncodes) {
  const std::string file = SampleOctets(100000);
  Storage storage;
  StoredItem* item = storage.Add();
  Load(storage, item, file);
  const std::string asDefault = item->Content();

  item->SetCompression(CompressionLevel::kNone);
  EXPECT_EQ(item->Content(), file);
  EXPECT_EQ(item->FileSize(), 100000);

  item->SetCompression(CompressionLevel::kMax);
  EXPECT_EQ(Hex2(item->Content()), "78 DA");
  EXPECT_EQ(item->FileSize(), 100000);

  item->SetCompression(CompressionLevel::kDefault);
  EXPECT_EQ(item->Content(), asDefault);
  EXPECT_EQ(Hex2(item->Content()), "78 9C");

  std::ostringstream out;
  storage.SaveToStream(item, out);
  EXPECT_EQ(out.str(), file);
}

}  // namespace
}  // namespace tolvar
