#include "core/turkish_collation.h"

#include <array>
#include <cstdint>

namespace tolvar {
namespace {

// Each octet has three weights: what it is (primary), its mark (secondary) and its case
// (tertiary). A key lists the primary weights of the whole text, then the secondary ones, then
// the tertiary ones, each level closed by kLevelEnd, which is below every weight: a text that is
// a beginning of another sorts first.
constexpr std::uint8_t kLevelEnd = 1;
constexpr std::uint8_t kIgnored = 0;

// Primary weight groups.
constexpr std::uint8_t kBlankBase = 0x02;
constexpr std::uint8_t kPunctuationBase = 0x08;
constexpr std::uint8_t kDigitBase = 0x70;
constexpr std::uint8_t kLetterBase = 0x80;

// Secondary weights: no mark, then the marks.
enum Mark : std::uint8_t {
  kNoMark = 2,
  kAcute,
  kGrave,
  kCircumflex,
  kTilde,
  kDiaeresis,
  kRing,
  kLigature,
  kStroke,
  kCaron,
  kVariant,  // a form of the letter such as ª, º, ß
};

// Tertiary weights.
constexpr std::uint8_t kSmall = 2;
constexpr std::uint8_t kCapital = 3;

struct Weights {
  std::uint8_t primary = kIgnored;
  std::uint8_t secondary = kNoMark;
  std::uint8_t tertiary = kSmall;
};

// The Turkish alphabet, with the letters other alphabets add where they fall in ours.
constexpr std::string_view kAlphabet =
    "a" "b" "c" "\xE7" "d" "e" "f" "g" "\xF0" "h" "\xFD" "i" "j" "k" "l" "m" "n" "o" "\xF6"
    "p" "q" "r" "s" "\xFE" "t" "u" "\xFC" "v" "w" "x" "y" "z";

// Blanks, then punctuation and symbols in the order of the common Unicode collation.
constexpr std::string_view kBlanks = "\x09\x0A\x0B\x0C\x0D\x20\xA0";
constexpr std::string_view kPunctuation =
    "_" "-" "\x96" "\x97" "," ";" ":" "!" "\xA1" "?" "\xBF" "." "\x85" "\xB7" "'" "\x91" "\x92"
    "\x82" "\"" "\x93" "\x94" "\x84" "\xAB" "\x8B" "\xBB" "\x9B" "(" ")" "[" "]" "{" "}" "\xA7"
    "\xB6" "@" "*" "/" "\\" "&" "#" "%" "\x89" "\x86" "\x87" "\x95" "`" "\xB4" "\x88" "^" "\xAF"
    "\x98" "\xA8" "\xB8" "\xB0" "\xA9" "\xAE" "+" "\xB1" "\xF7" "\xD7" "<" "=" ">" "\xAC" "|"
    "\xA6" "~" "\xA4" "\xA2" "$" "\xA3" "\xA5" "\x80" "\x99" "\xB5";

constexpr std::uint8_t LetterWeight(char small) {
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    if (kAlphabet[i] == small) return static_cast<std::uint8_t>(kLetterBase + i);
  }
  return kIgnored;
}

struct Variant {
  unsigned char code;
  char base;  // the small letter it sorts with
  Mark mark;
  bool capital;
};

// Letters of Windows-1254 that sort with a letter of the alphabet.
constexpr Variant kVariants[] = {
    {0xE0, 'a', kGrave, false},      {0xE1, 'a', kAcute, false},
    {0xE2, 'a', kCircumflex, false}, {0xE3, 'a', kTilde, false},
    {0xE4, 'a', kDiaeresis, false},  {0xE5, 'a', kRing, false},
    {0xE6, 'a', kLigature, false},   {0xC0, 'a', kGrave, true},
    {0xC1, 'a', kAcute, true},       {0xC2, 'a', kCircumflex, true},
    {0xC3, 'a', kTilde, true},       {0xC4, 'a', kDiaeresis, true},
    {0xC5, 'a', kRing, true},        {0xC6, 'a', kLigature, true},
    {0xAA, 'a', kVariant, false},    {0xE8, 'e', kGrave, false},
    {0xE9, 'e', kAcute, false},      {0xEA, 'e', kCircumflex, false},
    {0xEB, 'e', kDiaeresis, false},  {0xC8, 'e', kGrave, true},
    {0xC9, 'e', kAcute, true},       {0xCA, 'e', kCircumflex, true},
    {0xCB, 'e', kDiaeresis, true},   {0xEC, 'i', kGrave, false},
    {0xED, 'i', kAcute, false},      {0xEE, 'i', kCircumflex, false},
    {0xEF, 'i', kDiaeresis, false},  {0xCC, 'i', kGrave, true},
    {0xCD, 'i', kAcute, true},       {0xCE, 'i', kCircumflex, true},
    {0xCF, 'i', kDiaeresis, true},   {0xF1, 'n', kTilde, false},
    {0xD1, 'n', kTilde, true},       {0xF2, 'o', kGrave, false},
    {0xF3, 'o', kAcute, false},      {0xF4, 'o', kCircumflex, false},
    {0xF5, 'o', kTilde, false},      {0xF8, 'o', kStroke, false},
    {0x9C, 'o', kLigature, false},   {0xD2, 'o', kGrave, true},
    {0xD3, 'o', kAcute, true},       {0xD4, 'o', kCircumflex, true},
    {0xD5, 'o', kTilde, true},       {0xD8, 'o', kStroke, true},
    {0x8C, 'o', kLigature, true},    {0xBA, 'o', kVariant, false},
    {0xF9, 'u', kGrave, false},      {0xFA, 'u', kAcute, false},
    {0xFB, 'u', kCircumflex, false}, {0xD9, 'u', kGrave, true},
    {0xDA, 'u', kAcute, true},       {0xDB, 'u', kCircumflex, true},
    {0xFF, 'y', kDiaeresis, false},  {0x9F, 'y', kDiaeresis, true},
    {0x9A, 's', kCaron, false},      {0x8A, 's', kCaron, true},
    {0xDF, 's', kVariant, false},    {0x83, 'f', kVariant, false},
};

// The capitals of the alphabet's own letters beyond A-Z; "I" is the capital of "ı".
struct Capital {
  unsigned char code;
  char small;
};
constexpr Capital kCapitals[] = {
    {0xC7, '\xE7'}, {0xD0, '\xF0'}, {0xDD, 'i'},    {0xD6, '\xF6'},
    {0xDE, '\xFE'}, {0xDC, '\xFC'}, {'I', '\xFD'},
};

constexpr std::array<Weights, 256> MakeTable() {
  std::array<Weights, 256> table{};
  for (std::size_t i = 0; i < kBlanks.size(); ++i) {
    table[static_cast<unsigned char>(kBlanks[i])].primary = kBlankBase;
  }
  for (std::size_t i = 0; i < kPunctuation.size(); ++i) {
    table[static_cast<unsigned char>(kPunctuation[i])].primary =
        static_cast<std::uint8_t>(kPunctuationBase + i);
  }
  // Superscript digits sort with their digits.
  for (int d = 0; d <= 9; ++d) table['0' + d].primary = static_cast<std::uint8_t>(kDigitBase + d);
  table[0xB9] = {static_cast<std::uint8_t>(kDigitBase + 1), kVariant, kSmall};
  table[0xB2] = {static_cast<std::uint8_t>(kDigitBase + 2), kVariant, kSmall};
  table[0xB3] = {static_cast<std::uint8_t>(kDigitBase + 3), kVariant, kSmall};
  for (char c : kAlphabet) table[static_cast<unsigned char>(c)].primary = LetterWeight(c);
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (c == 'I') continue;
    table[static_cast<unsigned char>(c)] = {LetterWeight(static_cast<char>(c - 'A' + 'a')), kNoMark,
                                            kCapital};
  }
  for (const Capital& capital : kCapitals) {
    table[capital.code] = {LetterWeight(capital.small), kNoMark, kCapital};
  }
  for (const Variant& variant : kVariants) {
    table[variant.code] = {LetterWeight(variant.base), variant.mark,
                           variant.capital ? kCapital : kSmall};
  }
  // Fractions and whatever else is left (controls, unassigned codes) count for nothing, except
  // the fractions, which sort as their first digit.
  table[0xBC] = {static_cast<std::uint8_t>(kDigitBase + 1), kVariant, kSmall};
  table[0xBD] = {static_cast<std::uint8_t>(kDigitBase + 1), kVariant, kSmall};
  table[0xBE] = {static_cast<std::uint8_t>(kDigitBase + 3), kVariant, kSmall};
  return table;
}

constexpr std::array<Weights, 256> kTable = MakeTable();

}  // namespace

std::string TurkishSortKey(std::string_view text) {
  std::string key;
  key.reserve(3 * text.size() + 3);
  for (char c : text) {
    const Weights& w = kTable[static_cast<unsigned char>(c)];
    if (w.primary != kIgnored) key += static_cast<char>(w.primary);
  }
  key += static_cast<char>(kLevelEnd);
  for (char c : text) {
    const Weights& w = kTable[static_cast<unsigned char>(c)];
    if (w.primary != kIgnored) key += static_cast<char>(w.secondary);
  }
  key += static_cast<char>(kLevelEnd);
  for (char c : text) {
    const Weights& w = kTable[static_cast<unsigned char>(c)];
    if (w.primary != kIgnored) key += static_cast<char>(w.tertiary);
  }
  key += static_cast<char>(kLevelEnd);
  return key;
}

int CompareTurkish(std::string_view a, std::string_view b) {
  // Most names differ in their letters: the first level alone usually decides.
  const auto level = [&](auto weight) {
    std::size_t i = 0, j = 0;
    for (;;) {
      while (i < a.size() && kTable[static_cast<unsigned char>(a[i])].primary == kIgnored) ++i;
      while (j < b.size() && kTable[static_cast<unsigned char>(b[j])].primary == kIgnored) ++j;
      if (i == a.size() || j == b.size()) return (i == a.size() ? 0 : 1) - (j == b.size() ? 0 : 1);
      const int wa = weight(kTable[static_cast<unsigned char>(a[i])]);
      const int wb = weight(kTable[static_cast<unsigned char>(b[j])]);
      if (wa != wb) return wa < wb ? -1 : 1;
      ++i;
      ++j;
    }
  };
  if (int order = level([](const Weights& w) { return w.primary; }); order != 0) return order;
  if (int order = level([](const Weights& w) { return w.secondary; }); order != 0) return order;
  return level([](const Weights& w) { return w.tertiary; });
}

}  // namespace tolvar
