// minimal_pass: the floor for tolvar-batch's calculation. It does the same work the plainest
// honest way, with none of the program's tables, checks or messages: reads both lists in
// chunks, cuts each line, classifies its code by the three reference lists, prices it, keeps
// the first line of each pack (firm, barcode, serial number) and sums per firm and category and
// per firm over all categories, with the program's own amounts (F × 1.08 in extended
// precision). It prints the grand totals as the invoice prints them (each firm's amount and VAT
// base rounded to kuruş, its VAT the difference, the totals the sums of those rows), which must
// equal tolvar-batch's.
//
//   minimal_pass FIYAT.csv KKI.csv PRICES.csv REFERENCE_DIR
//
// PRICES.csv is bench/make_lists.py's GTIN;DSFZARAR; REFERENCE_DIR holds the shipped reference
// lists (data/). Codes are the usual 13 digits, with a leading 0 in the lists' GTIN field.
#include <bit>
#include <cstdint>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/number_format.h"
#include "core/pack_price.h"

namespace {

constexpr std::uint8_t kPriceCut = 1, kKki = 2, kBoth = 4;

struct Sums {
  long count = 0;
  double loss = 0, vatBase = 0, vat = 0;
};

// Calls `line` for every line of the file, without its line break.
template <typename F>
void ForEachLine(const char* path, F&& line) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    std::perror(path);
    std::exit(1);
  }
  std::vector<char> buffer(1 << 20);
  std::size_t kept = 0;
  for (;;) {
    const std::size_t got = std::fread(buffer.data() + kept, 1, buffer.size() - kept, file);
    const std::size_t end = kept + got;
    std::size_t start = 0;
    for (;;) {
      const void* hit = std::memchr(buffer.data() + start, '\n', end - start);
      if (hit == nullptr) break;
      std::size_t stop = static_cast<const char*>(hit) - buffer.data();
      const std::size_t next = stop + 1;
      if (stop > start && buffer[stop - 1] == '\r') --stop;
      line(std::string_view(buffer.data() + start, stop - start));
      start = next;
    }
    kept = end - start;
    if (got == 0) {
      if (kept > 0) line(std::string_view(buffer.data() + start, kept));
      break;
    }
    std::memmove(buffer.data(), buffer.data() + start, kept);
    if (kept == buffer.size()) buffer.resize(buffer.size() * 2);
  }
  std::fclose(file);
}

bool Code(std::string_view digits, std::uint64_t& code) {
  if (digits.size() == 14 && digits[0] == '0') digits.remove_prefix(1);
  if (digits.size() != 13) return false;
  code = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    code = code * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return true;
}

// The fields of a line "a";"b";...: firm name 2, GTIN 3, serial number 5.
bool Cut(std::string_view line, std::string_view* fields, int count) {
  int n = 0;
  std::size_t at = 0;
  while (n < count && at < line.size()) {
    std::size_t stop = line.find(';', at);
    if (stop == std::string_view::npos) stop = line.size();
    std::string_view field = line.substr(at, stop - at);
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
      field = field.substr(1, field.size() - 2);
    }
    fields[n++] = field;
    at = stop + 1;
  }
  return n == count;
}

// The first line of each pack: keys firm + barcode + serial number kept once, in one block,
// found by an open-addressing table of their hashes.
class PackSet {
 public:
  explicit PackSet(std::size_t expected) : slots_(std::bit_ceil(expected + expected / 2 + 16)) {}
  bool Insert(std::string_view a, std::string_view b, std::string_view c) {
    const std::uint64_t hash = Hash(c, Hash(b, Hash(a, 0)));
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.length == 0) {
        slot = {hash, static_cast<std::uint32_t>(keys_.size()),
                static_cast<std::uint32_t>(a.size() + b.size() + c.size() + 2)};
        keys_.append(a).append(1, '\0').append(b).append(1, '\0').append(c);
        return true;
      }
      if (slot.hash == hash && Matches(slot, a, b, c)) return false;
    }
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t offset = 0, length = 0;
  };
  static std::uint64_t Hash(std::string_view s, std::uint64_t h) {
    for (unsigned char c : s) h = (h ^ c) * 0x100000001B3ULL;
    return (h ^ 0xFF) * 0x100000001B3ULL;
  }
  bool Matches(const Slot& slot, std::string_view a, std::string_view b,
               std::string_view c) const {
    std::string_view key(keys_.data() + slot.offset, slot.length);
    if (key.size() != a.size() + b.size() + c.size() + 2) return false;
    return key.substr(0, a.size()) == a && key.substr(a.size() + 1, b.size()) == b &&
           key.substr(a.size() + b.size() + 2) == c;
  }
  std::vector<Slot> slots_;
  std::string keys_;
};

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using FirmSums = std::unordered_map<std::string, Sums, StringHash, std::equal_to<>>;

Sums& SumsOf(FirmSums& sums, std::string_view firm) {
  auto found = sums.find(firm);
  if (found == sums.end()) found = sums.emplace(std::string(firm), Sums{}).first;
  return found->second;
}

struct Pack {
  std::uint8_t lists = 0;
  bool priced = false;
  tolvar::PackAmounts amounts;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: minimal_pass FIYAT.csv KKI.csv PRICES.csv REFERENCE_DIR\n");
    return 2;
  }
  // One lookup per line answers the three lists and the price.
  std::unordered_map<std::uint64_t, Pack> codes;
  const std::string dir = argv[4];
  const std::pair<const char*, std::uint8_t> files[] = {
      {"/fiyati_dusenler.csv", kPriceCut},
      {"/kki_si_artanlar.csv", kKki},
      {"/fiyati_dusenler_kki_si_artanlar.csv", kBoth}};
  for (const auto& [name, bit] : files) {
    ForEachLine((dir + name).c_str(), [&, bit = bit](std::string_view line) {
      std::uint64_t code;
      if (Code(line, code)) codes[code].lists |= bit;
    });
  }
  ForEachLine(argv[3], [&](std::string_view line) {
    const std::size_t semicolon = line.find(';');
    std::uint64_t code;
    if (semicolon == std::string_view::npos || !Code(line.substr(0, semicolon), code)) return;
    Pack& pack = codes[code];
    if (pack.priced) return;  // the first row of a code counts
    pack.priced = true;
    pack.amounts =
        tolvar::AmountsForPrice(std::strtod(std::string(line.substr(semicolon + 1)).c_str(), nullptr));
  });

  PackSet packs(1 << 18);
  long packCount = 0;
  FirmSums byCategory[3], invoice;
  for (int pass = 0; pass < 2; ++pass) {
    bool header = true;
    ForEachLine(argv[1 + pass], [&](std::string_view line) {
      if (std::exchange(header, false)) return;
      std::string_view f[6];
      std::uint64_t code;
      if (!Cut(line, f, 6) || !Code(f[3], code)) return;
      const auto found = codes.find(code);
      if (found == codes.end()) return;
      const Pack& pack = found->second;
      int category;
      if (pass == 0) {
        category = (pack.lists & kBoth) ? 1 : (pack.lists & kPriceCut) ? 0 : -1;
      } else {
        category = !(pack.lists & kBoth) && (pack.lists & kKki) ? 2 : -1;
      }
      if (category < 0 || !packs.Insert(f[2], f[3], f[5])) return;
      ++packCount;
      if (!pack.priced) return;
      const tolvar::PackAmounts& a = pack.amounts;
      Sums& firm = SumsOf(byCategory[category], f[2]);
      ++firm.count;
      firm.loss += a.loss;
      Sums& bill = SumsOf(invoice, f[2]);
      ++bill.count;
      bill.loss += a.loss;
      bill.vatBase += a.vatBase;
      bill.vat += a.vat;
    });
  }

  long priced = 0;
  std::int64_t loss = 0, vatBase = 0;
  for (const auto& [firm, sums] : invoice) {
    priced += sums.count;
    loss += tolvar::RoundToKurus(sums.loss);
    vatBase += tolvar::RoundToKurus(sums.vatBase);
  }
  const auto amount = [](std::int64_t kurus) {
    return std::to_string(kurus / 100) + "." + std::to_string(kurus % 100 / 10) +
           std::to_string(kurus % 10);
  };
  std::printf("packs %ld priced %ld loss %s vat base %s vat %s\n", packCount, priced,
              amount(loss).c_str(), amount(vatBase).c_str(), amount(loss - vatBase).c_str());
  return 0;
}
