// Files in folders named with Turkish letters: opened through the wide API on Windows, handed
// to narrow-name libraries under a name they can open, and read as lists with CR LF lines.
#include "core/file_open.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/error.h"
#include "core/narrow_file_name.h"
#include "core/reference_list.h"
#include "core/settings.h"
#include "core/stock_loss_list.h"
#include "core/text_file.h"
#include "tests/core/temp_dir.h"

namespace tolvar {
namespace {

// "Çalışma Şubesi İğdır": letters outside every code page but Turkish, in UTF-8.
const std::string kTurkishFolder =
    "\u00C7al\u0131\u015Fma \u015Eubesi \u0130\u011Fd\u0131r";

const std::string kListText =
    "\"STOKZARARIT\xDDP\xDD\";\"FIRMA GLN\";\"FIRMA ADI\";\"GTIN\";\"ADI\";\"SN\";"
    "\"DEPO GLN\";\"DEPO ADI\"\r\n"
    "\"Fiyat D\xFC\xFE\xFC\xFE\xFC\";\"8680000000001\";\"ABD\xDD ECZA\";\"08699999999999\";"
    "\"\xDDLA\xC7\";\"S1\";\"8680000000002\";\"MERKEZ DEPO\"\r\n";

// The octets of a file read by plain fopen under a narrow name, as FreeXL reads.
std::string ReadNarrow(const char* name) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) return "<cannot open>";
  std::string octets;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) octets.append(buffer, n);
  std::fclose(file);
  return octets;
}

class TurkishFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = dir_.path() / PathFromUtf8(kTurkishFolder);
    std::filesystem::create_directory(folder_);
    list_ = folder_ / PathFromUtf8("fiyat d\u00FC\u015F\u00FC\u015F\u00FC.csv");
    const UniqueFile file = OpenFile(list_, "wb");
    ASSERT_TRUE(file);
    ASSERT_EQ(std::fwrite(kListText.data(), 1, kListText.size(), file.get()), kListText.size());
  }

  test::TempDir dir_;
  std::filesystem::path folder_;
  std::filesystem::path list_;
};

TEST_F(TurkishFolder, ListsAreWrittenAndReadThroughThePath) {
  EXPECT_EQ(ReadWholeFile(list_), kListText);
  const std::vector<std::string> lines = ReadStockLossList(list_);
  ASSERT_EQ(lines.size(), 2u);  // CR LF ends a line; nothing of it stays
  EXPECT_TRUE(IsStockLossHeader(lines[0]));
  EXPECT_EQ(ParseStockLossLine(lines[1]).firmName, "ABD\xDD ECZA");
  EXPECT_EQ(ParseStockLossLine(lines[1]).barcode, "8699999999999");

  const std::filesystem::path codes = folder_ / "srvfiyat.csv";
  {
    const UniqueFile file = OpenFile(codes, "wb");
    std::fputs("GTIN\r\n8699999999999\r\n", file.get());
  }
  EXPECT_TRUE(IsInReferenceList(LoadReferenceList(codes), "8699999999999"));
}

TEST_F(TurkishFolder, MessagesNameTheFolderInWindows1254) {
  EXPECT_TRUE(PathText(folder_).ends_with("\xC7" "al\xFD\xFEma \xDE" "ubesi \xDD\xF0" "d\xFDr"))
      << PathText(folder_);
  try {
    ReadWholeFile(folder_ / "yok.csv");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("\xDD\xF0" "d\xFDr"), std::string::npos) << e.what();
  }
}

TEST_F(TurkishFolder, NarrowNameOpensTheSameFile) {
  const NarrowFileName name(list_);
  EXPECT_EQ(ReadNarrow(name.c_str()), kListText);

  std::string copyName;
  {
    const NarrowFileName copy = NarrowFileName::ByCopy(list_);
    EXPECT_TRUE(copy.IsCopy());
    copyName = copy.c_str();
    EXPECT_EQ(copyName.find(kTurkishFolder), std::string::npos);
    EXPECT_EQ(copyName.substr(copyName.size() - 4), ".csv");
    EXPECT_EQ(ReadNarrow(copy.c_str()), kListText);
  }
  EXPECT_EQ(ReadNarrow(copyName.c_str()), "<cannot open>");  // the copy is gone
}

#ifdef _WIN32
// The default working folder is the installation's c:\zelk\Zaviri (made here by the test, as
// the pharmacy's installation would).
TEST(DefaultWorkingFolder, ListsAreReadFromIt) {
  const std::filesystem::path workDir = Settings::Defaults().workDir;
  ASSERT_EQ(workDir.native(), L"c:\\zelk\\Zaviri");
  std::filesystem::create_directories(workDir / "Rapor");
  const WorkingFiles files(workDir);
  {
    const UniqueFile file = OpenFile(files.priceCutList, "wb");
    ASSERT_TRUE(file);
    std::fputs("GTIN\r\n8699999999999\r\n", file.get());
  }
  EXPECT_TRUE(IsInReferenceList(LoadReferenceList(files.priceCutList), "8699999999999"));
  EXPECT_EQ(ReadNarrow(NarrowFileName(files.priceCutList).c_str()),
            "GTIN\r\n8699999999999\r\n");
  std::filesystem::remove(files.priceCutList);
}
#endif

}  // namespace
}  // namespace tolvar
