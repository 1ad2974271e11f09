#include "core/turkish_collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

#include "core/cp1254.h"

namespace tolvar {
namespace {

std::vector<std::string> Cp1254(std::initializer_list<const char*> utf8) {
  std::vector<std::string> texts;
  for (const char* text : utf8) texts.push_back(Utf8ToCp1254(text));
  return texts;
}

// Each list is in Turkish order; every pair must compare as its places say, by CompareTurkish
// and by the sort keys alike.
TEST(TurkishCollation, OrdersAsATurkishReader) {
  const std::vector<std::vector<std::string>> orders = {
      // The letters Turkish has beyond A-Z come right after their neighbours.
      Cp1254({"Abdi İbrahim", "Bayer", "Cem", "Çukurova", "Deva", "Eczacıbaşı", "Gen", "Ğüzel",
              "Hün", "Işık", "İlko", "Jel", "Ören", "Özgür", "Pfizer", "Sanofi", "Şahin", "Uzun",
              "Ülker", "Yıldız", "Zentiva"}),
      // ı before i; I is the capital of ı and İ that of i.
      Cp1254({"ılık", "Ilık", "ilik", "İlik"}),
      // Small before capital, case deciding only when the letters are the same.
      Cp1254({"alfa", "Alfa", "ALFA", "beta", "Beta"}),
      // Blanks and punctuation before digits, digits before letters; a beginning first.
      Cp1254({"", " ", "-", "&amp;", "1 Ecza", "2 Ecza", "Ab", "Ab Cd", "Ab-Cd", "Abc", "Abcd"}),
      // Marks that are not letters of their own sort after the bare letter.
      Cp1254({"hala", "Hala", "hâlâ", "kar", "kâr", "Kâr", "karar"}),
      // ö and ü are letters of their own, after o and u.
      Cp1254({"oz", "Oz", "öa", "Öa", "uz", "üa"}),
  };
  for (const auto& order : orders) {
    for (std::size_t i = 0; i < order.size(); ++i) {
      for (std::size_t j = 0; j < order.size(); ++j) {
        const int expected = i < j ? -1 : (i > j ? 1 : 0);
        const int got = CompareTurkish(order[i], order[j]);
        EXPECT_EQ((got > 0) - (got < 0), expected)
            << Cp1254ToUtf8(order[i]) << " / " << Cp1254ToUtf8(order[j]);
        const int byKey = TurkishSortKey(order[i]).compare(TurkishSortKey(order[j]));
        EXPECT_EQ((byKey > 0) - (byKey < 0), expected)
            << "keys of " << Cp1254ToUtf8(order[i]) << " / " << Cp1254ToUtf8(order[j]);
      }
    }
  }
}

TEST(TurkishCollation, ControlCodesCountForNothing) {
  EXPECT_EQ(CompareTurkish("Ab\x01" "c", "Abc"), 0);
  EXPECT_EQ(TurkishSortKey("A\x7F" "b"), TurkishSortKey("Ab"));
  EXPECT_LT(CompareTurkish("Ab\x01", "Abc"), 0);
}

// The process locale (which Qt sets to the user's) changes nothing.
TEST(TurkishCollation, IsTheSameUnderAnyProcessLocale) {
  std::vector<std::string> names = Cp1254({"Yıldız", "Özgür", "Çukurova", "Işık", "ilik", "Alfa"});
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  std::vector<std::vector<std::string>> sorted;
  for (const char* locale : {"C", "C.UTF-8", "tr_TR.UTF-8", "en_US.UTF-8"}) {
    if (std::setlocale(LC_ALL, locale) == nullptr) continue;
    std::vector<std::string> copy = names;
    std::stable_sort(copy.begin(), copy.end(), TurkishLess());
    sorted.push_back(copy);
  }
  std::setlocale(LC_ALL, previous.c_str());
  ASSERT_FALSE(sorted.empty());
  EXPECT_EQ(sorted.front(), Cp1254({"Alfa", "Çukurova", "Işık", "ilik", "Özgür", "Yıldız"}));
  for (const auto& order : sorted) EXPECT_EQ(order, sorted.front());
}

}  // namespace
}  // namespace tolvar
