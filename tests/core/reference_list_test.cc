/*
 * Tests reference lists. Loading a file turns every line ending into CRLF and adds one after a
 * last line that lacks it. Membership is a plain substring test over the whole list text, with the
 * header and the line breaks included. A random test checks that answers for 13-digit codes match
 * std::string::find on the same text.
 */
#include "core/reference_list.h"

#include <gtest/gtest.h>

#include <random>

#include "core/error.h"
#include "temp_dir.h"

namespace tolvar {
namespace {

TEST(LoadReferenceList, EveryLineEndsInCrLfWhateverTheFileUsed) {
  test::TempDir dir;
  const std::string expected = "\"GTIN\"\r\n8690000000001\r\n8690000000002\r\n";
  EXPECT_EQ(LoadReferenceList(dir.Write("crlf", expected)).Text(), expected);
  EXPECT_EQ(LoadReferenceList(dir.Write("lf", "\"GTIN\"\n8690000000001\n8690000000002\n")).Text(),
            expected);
  EXPECT_EQ(LoadReferenceList(dir.Write("last", "\"GTIN\"\r\n8690000000001\r\n8690000000002"))
                .Text(),
            expected);
  // A file that does not exist raises Error rather than giving an empty list.
  EXPECT_THROW(LoadReferenceList(dir.path() / "missing.csv"), Error);
}

TEST(IsInReferenceList, FollowsTheSubstringRule) {
  const ReferenceList list("\"GTIN\"\r\n8697929010313\r\n8691234567890\r\n");
  struct Case {
    const char* barcode;
    bool in;
  } cases[] = {
      {"8697929010313", true},   {"08697929010313", false}, {"8697929010314", false},
      {"", false},               {"GTIN", true},            {"TIN", true},
      {"gtin", false},           {"7929", true},            {"0313\r\n869", true},
      {"86912345678901", false}, {"\"GTIN\"", true},        {"8690000000000", false},
  };
  // Because the test is on substrings, pieces of the header and a span across a CRLF are found.
  // Case still matters, and the empty barcode is not found.
  for (const Case& c : cases) EXPECT_EQ(IsInReferenceList(list, c.barcode), c.in) << c.barcode;
}

TEST(IsInReferenceList, ThirteenDigitAnswersEqualASearchOfTheText) {
  // Digit runs of every length, so that 13-digit codes also hide inside longer runs.
  std::mt19937 rng(7);
  std::string text;
  for (int line = 0; line < 300; ++line) {
    const int length = 1 + static_cast<int>(rng() % 20);
    for (int i = 0; i < length; ++i) text += static_cast<char>('0' + rng() % 3);
    // About one line in five ends in "x" instead of CRLF, so separators other than a line break
    // also occur.
    text += (rng() % 5 == 0) ? "x" : "\r\n";
  }
  const ReferenceList list(text);
  for (int probe = 0; probe < 20000; ++probe) {
    std::string barcode;
    // Probes use only the digits 0 to 2, the same as the text, so many of them hit and many miss.
    for (int i = 0; i < 13; ++i) barcode += static_cast<char>('0' + rng() % 3);
    ASSERT_EQ(IsInReferenceList(list, barcode), text.find(barcode) != std::string::npos)
        << barcode;
  }
}

}  // namespace
}  // namespace tolvar
