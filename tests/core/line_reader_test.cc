#include "core/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error.h"
#include "core/stock_loss_list.h"
#include "temp_dir.h"

namespace tolvar {
namespace {

std::vector<std::string> ReadAll(LineReader& reader) {
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.NextLine(line)) lines.emplace_back(line);
  return lines;
}

// The reader must cut exactly as SplitLines does on the whole text, and count as many lines.
void ExpectSameAsSplitting(const test::TempDir& dir, const std::string& text) {
  const auto path = dir.Write("list.csv", text);
  LineReader reader(path);
  const std::vector<std::string> expected = SplitLines(text);
  EXPECT_EQ(reader.CountLines(), expected.size());
  EXPECT_EQ(ReadAll(reader), expected);
  EXPECT_EQ(reader.CountLines(), expected.size());  // counting again starts over
  EXPECT_EQ(ReadAll(reader), expected);
}

TEST(LineReader, CutsAndCountsAsTheWholeText) {
  test::TempDir dir;
  const char* cases[] = {"",          "a",          "a\r\n",      "a\r\nb",   "a\rb\nc\r\nd",
                         "\r\n\r\n",  "\n",         "\r",         "\r\r\n",   "a\n\rb",
                         "x\r\n\r",   "\n\n\nz\n"};
  for (const char* text : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(text)));
    ExpectSameAsSplitting(dir, text);
  }
}

TEST(LineReader, LinesAcrossChunksAndLongerThanAChunk) {
  test::TempDir dir;
  constexpr std::size_t kChunk = 1 << 20;
  // A CR LF pair split by the chunk boundary ends one line, not two.
  std::string split(kChunk - 1, 'a');
  split += "\r\nb\r\n";
  ExpectSameAsSplitting(dir, split);
  // A CR alone at the boundary, then text.
  std::string lone(kChunk - 1, 'a');
  lone += "\rb";
  ExpectSameAsSplitting(dir, lone);
  // One line of three chunks between short ones, and many short lines with every break.
  std::string mixed = "kisa\r\n" + std::string(3 * kChunk + 7, 'x') + "\nson";
  for (int i = 0; i < 300000; ++i) mixed += i % 3 == 0 ? "s\r\n" : i % 3 == 1 ? "t\r" : "u\n";
  ExpectSameAsSplitting(dir, mixed);
}

// A UTF-8 list with a few ill-formed parts is read as UTF-8, "?" for each part, and the lines
// that held one are noted, by number from 1; a Windows-1254 list notes none.
TEST(LineReader, NotesTheLinesOfIllFormedUtf8) {
  test::TempDir dir;
  struct Case {
    std::string text;
    std::vector<std::string> lines;
    std::vector<std::uint64_t> invalid;
  } cases[] = {
      {"\xC4\xB0la\xC3\xA7\r\nA\xFF\xFE" "B\r\n\xC5\x9E" "ifa \xC3\xA7\xC3\xA7\nx\xC3",
       {"\xDDla\xE7", "A??B", "\xDE" "ifa \xE7\xE7", "x?"},
       {2, 4}},
      {"\xEF\xBB\xBF\xFF\r\n\xC3\xA7", {"?", "\xE7"}, {1}},  // with a byte order mark
      {"\xDE" "ifa\r\n\xDDla\xE7", {"\xDE" "ifa", "\xDDla\xE7"}, {}},  // Windows-1254
      {"\xC3\xA7\xC3\xA7\xC3\xA7\r\n\r\n\xC0\xAF", {"\xE7\xE7\xE7", "", "??"}, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    LineReader reader(dir.Write("list.csv", c.text));
    reader.CountLines();
    EXPECT_EQ(ReadAll(reader), c.lines);
    EXPECT_EQ(reader.InvalidUtf8Lines(), c.invalid);
    reader.CountLines();  // counting again starts over
    EXPECT_TRUE(reader.InvalidUtf8Lines().empty());
    EXPECT_EQ(ReadAll(reader), c.lines);
    EXPECT_EQ(reader.InvalidUtf8Lines(), c.invalid);
  }
}

TEST(LineReader, AMissingFileOrAFolderIsAnErrorOfItsKind) {
  test::TempDir dir;
  try {
    LineReader reader(dir.path() / "yok.csv");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kFileNotFound);
    EXPECT_NE(e.message().find("yok.csv"), std::string::npos);
  }
  EXPECT_THROW(LineReader reader(dir.path()), Error);
}

}  // namespace
}  // namespace tolvar
