// A fast, non-cryptographic hash of a byte string, for the in-memory tables' indexes and text
// pools. The value is used only inside one process run and is never stored.
#ifndef TOLVAR_CORE_TEXT_HASH_H_
#define TOLVAR_CORE_TEXT_HASH_H_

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
  std::uint64_t tail = 0;
  if (n > 0) std::memcpy(&tail, p, n);
  h = (h ^ tail ^ (static_cast<std::uint64_t>(text.size()) << 56)) * 0x94D049BB133111EBULL;
  return MixHash(h);
}

}  // namespace tolvar

#endif  // TOLVAR_CORE_TEXT_HASH_H_
