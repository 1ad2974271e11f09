// A fast, non-cryptographic hash of a byte string, for the in-memory tables' indexes and text
// pools. The value is used only inside one process run and is never stored.
#ifndef TOLVAR_CORE_TEXT_HASH_H_
#define TOLVAR_CORE_TEXT_HASH_H_

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tolvar {

inline std::uint64_t MixHash(std::uint64_t x) {
  x ^= x >> 32;
  x *= 0xD6E8FEB86659FD93ULL;
  x ^= x >> 32;
  return x;
}

// The last `n` (< 8) bytes from `p` as a little-endian word padded with zeros, as memcpy into a
// zeroed word would give them, but read with whole loads: `longText` says that the 8 bytes before
// p + n belong to the text, so one load ending there holds them all.
inline std::uint64_t TailWord(const char* p, std::size_t n, bool longText) {
  if (n == 0) return 0;
  if (longText) {
    std::uint64_t word;
    std::memcpy(&word, p + n - 8, 8);
    if constexpr (std::endian::native == std::endian::little) {
      return word >> (8 * (8 - n));
    } else {
      std::uint64_t tail = 0;
      std::memcpy(&tail, p, n);
      return tail;
    }
  }
  const auto byte = [p](std::size_t i) {
    return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  };
  if (n >= 4) {
    // Two four-byte loads that overlap; the bytes they share are the same in both.
    std::uint32_t low, high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + n - 4, 4);
    if constexpr (std::endian::native == std::endian::little) {
      return std::uint64_t{low} | (std::uint64_t{high} << (8 * (n - 4)));
    }
  }
  std::uint64_t tail = 0;
  for (std::size_t i = 0; i < n; ++i) tail |= byte(i);
  return tail;
}

// Eight bytes at a time; the tail is read as one zero-padded word together with the length.
inline std::uint64_t HashText(std::string_view text, std::uint64_t seed = 0) {
  const char* p = text.data();
  std::size_t n = text.size();
  std::uint64_t h = seed ^ 0x9E3779B97F4A7C15ULL;
  while (n >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 29;
    p += 8;
    n -= 8;
  }
  h = (h ^ TailWord(p, n, text.size() >= 8) ^ (static_cast<std::uint64_t>(text.size()) << 56)) *
      0x94D049BB133111EBULL;
  return MixHash(h);
}

// Whether two texts are equal, as `a == b` says, compared a word at a time without a call: the
// texts of the tables are short, where a call to memcmp costs more than the comparison. Always
// inlined: on the pass's hot path a call would cost as much as the comparison.
#if defined(__GNUC__) || defined(__clang__)
[[gnu::always_inline]]
#endif
inline bool EqualText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
      std::uint64_t x, y;
      std::memcpy(&x, p + i, 8);
      std::memcpy(&y, q + i, 8);
      if (x != y) return false;
    }
    // The last word, overlapping the one before: its bytes are compared again, which is harmless.
    std::uint64_t x, y;
    std::memcpy(&x, p + n - 8, 8);
    std::memcpy(&y, q + n - 8, 8);
    return x == y;
  }
  if (n >= 4) {
    std::uint32_t x0, y0, x1, y1;
    std::memcpy(&x0, p, 4);
    std::memcpy(&y0, q, 4);
    std::memcpy(&x1, p + n - 4, 4);
    std::memcpy(&y1, q + n - 4, 4);
    return x0 == y0 && x1 == y1;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (p[i] != q[i]) return false;
  }
  return true;
}

// Combines the hashes of a key's values, in order, into the key's hash.
inline std::uint64_t CombineHashes(std::uint64_t seed, std::uint64_t valueHash) {
  return MixHash((seed ^ valueHash) * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL);
}

}  // namespace tolvar

#endif  // TOLVAR_CORE_TEXT_HASH_H_
