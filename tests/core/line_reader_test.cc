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
void ExpectSameAsSplitting(const testing::TempDir& dir, const std::string& text) {
  const auto path = dir.Write("list.csv", text);
  LineReader reader(path);
  const std::vector<std::string> expected = SplitLines(text);
  EXPECT_EQ(reader.CountLines(), expected.size());
  EXPECT_EQ(ReadAll(reader), expected);
  EXPECT_EQ(reader.CountLines(), expected.size());  // counting again starts over
  EXPECT_EQ(ReadAll(reader), expected);
}

TEST(LineReader, CutsAndCountsAsTheWholeText) {
  testing::TempDir dir;
  const char* cases[] = {"",          "a",          "a\r\n",      "a\r\nb",   "a\rb\nc\r\nd",
                         "\r\n\r\n",  "\n",         "\r",         "\r\r\n",   "a\n\rb",
                         "x\r\n\r",   "\n\n\nz\n"};
  for (const char* text : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(text)));
    ExpectSameAsSplitting(dir, text);
  }
}

TEST(LineReader, LinesAcrossChunksAndLongerThanAChunk) {
  testing::TempDir dir;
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

TEST(LineReader, AMissingFileOrAFolderIsAnErrorOfItsKind) {
  testing::TempDir dir;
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
