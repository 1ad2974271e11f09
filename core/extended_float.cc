#include "core/extended_float.h"

#include <bit>

namespace tolvar {
namespace {

using extended_float_internal::kTopBit;
using extended_float_internal::Multiply;
using extended_float_internal::ShiftRightRounded;

constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 51;
constexpr std::uint64_t kInfinityBits = 0x7FF0000000000000u;

// An unsigned 128-bit number in two halves, for the general sum.
struct U128 {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;

  bool IsZero() const { return hi == 0 && lo == 0; }
  // Position of the top set bit; the value must not be 0.
  int TopBit() const { return hi != 0 ? 127 - std::countl_zero(hi) : 63 - std::countl_zero(lo); }
};

U128 ShiftLeft(U128 v, int n) {  // 0 <= n < 128
  if (n == 0) return v;
  if (n >= 64) return {v.lo << (n - 64), 0};
  return {(v.hi << n) | (v.lo >> (64 - n)), v.lo << n};
}

U128 ShiftRight(U128 v, int n) {  // 0 <= n < 128
  if (n == 0) return v;
  if (n >= 64) return {0, v.hi >> (n - 64)};
  return {v.hi >> n, (v.lo >> n) | (v.hi << (64 - n))};
}

U128 LowBits(U128 v, int n) {  // the n lowest bits, 0 <= n < 128
  if (n >= 64) return {n == 64 ? 0 : v.hi & ((std::uint64_t{1} << (n - 64)) - 1), v.lo};
  return {0, n == 0 ? 0 : v.lo & ((std::uint64_t{1} << n) - 1)};
}

U128 Add(U128 a, U128 b) {
  const std::uint64_t lo = a.lo + b.lo;
  return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
}

U128 Subtract(U128 a, U128 b) {  // a >= b
  return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo};
}

}  // namespace

ExtendedFloat ExtendedFloat::DefaultNaN() {
  return ExtendedFloat(Kind::kNaN, true, 0, 0xFFF8000000000000u);
}

ExtendedFloat ExtendedFloat::FromUnusualDouble(std::uint64_t bits) {
  const bool negative = (bits >> 63) != 0;
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (((bits >> 52) & 0x7FF) == 0x7FF) {
    if (fraction == 0) return Infinity(negative);
    return ExtendedFloat(Kind::kNaN, negative, 0, bits | kQuietBit);
  }
  if (fraction == 0) return Zero(negative);
  return Normalized(negative, 63 - 1074, fraction);  // subnormal: fraction × 2^-1074
}

ExtendedFloat ExtendedFloat::TimesUnusual(const ExtendedFloat& other) const {
  if (kind_ == Kind::kNaN) return *this;
  if (other.kind_ == Kind::kNaN) return other;
  const bool negative = negative_ != other.negative_;
  if (kind_ == Kind::kInfinite || other.kind_ == Kind::kInfinite) {
    if (IsZero() || other.IsZero()) return DefaultNaN();
    return Infinity(negative);
  }
  return Zero(negative);  // one of them is 0
}

ExtendedFloat ExtendedFloat::PlusGeneral(const ExtendedFloat& other) const {
  if (kind_ == Kind::kNaN) return *this;
  if (other.kind_ == Kind::kNaN) return other;
  if (kind_ == Kind::kInfinite) {
    if (other.kind_ == Kind::kInfinite && other.negative_ != negative_) return DefaultNaN();
    return *this;
  }
  if (other.kind_ == Kind::kInfinite) return other;
  if (IsZero() && other.IsZero()) return Zero(negative_ && other.negative_);
  if (IsZero()) return other;
  if (other.IsZero()) return *this;

  // x is the operand of larger magnitude.
  const bool swap = exponent_ < other.exponent_ ||
                    (exponent_ == other.exponent_ && significand_ < other.significand_);
  const ExtendedFloat& x = swap ? other : *this;
  const ExtendedFloat& y = swap ? *this : other;
  const int distance = x.exponent_ - y.exponent_;

  // Both significands get 62 bits of room below them. What y loses below that when aligned
  // only matters as "something nonzero", kept in one extra lowest bit: never a rounding
  // boundary, which lies at least 61 bits higher.
  const U128 xw = ShiftLeft(U128{0, x.significand_}, 62);
  U128 yw = ShiftLeft(U128{0, y.significand_}, 62);
  bool sticky = false;
  if (distance >= 127) {
    sticky = true;
    yw = U128{};
  } else if (distance > 0) {
    sticky = !LowBits(yw, distance).IsZero();
    yw = ShiftRight(yw, distance);
  }
  U128 sum;
  if (x.negative_ == y.negative_) {
    sum = ShiftLeft(Add(xw, yw), 1);
    if (sticky) sum.lo |= 1;
  } else {
    sum = ShiftLeft(Subtract(xw, yw), 1);
    if (sticky) sum = Subtract(sum, U128{0, 1});
  }
  if (sum.IsZero()) return Zero(false);  // exact cancellation gives +0

  // sum × 2^(x.exponent_ - 126), rounded to 64 bits.
  const int top = sum.TopBit();
  int exponent = x.exponent_ - 126 + top;
  if (top <= 63) return ExtendedFloat(Kind::kFinite, x.negative_, exponent, sum.lo << (63 - top));
  const int shift = top - 63;
  const U128 rest = ShiftLeft(LowBits(sum, shift), 128 - shift);  // left-aligned in 128 bits
  std::uint64_t kept = ShiftRight(sum, shift).lo;
  kept = extended_float_internal::RoundByRest(kept, rest.hi | (rest.lo != 0 ? 1 : 0));
  if (kept == 0) {
    kept = kTopBit;
    ++exponent;
  }
  return ExtendedFloat(Kind::kFinite, x.negative_, exponent, kept);
}

double ExtendedFloat::ToDoubleUnusual() const {
  if (kind_ == Kind::kNaN) return std::bit_cast<double>(significand_);
  std::uint64_t bits = negative_ ? kTopBit : 0;
  if (kind_ == Kind::kInfinite || exponent_ > 1023) {
    bits |= kInfinityBits;
  } else if (IsZero()) {
  } else if (exponent_ >= -1022) {
    // 53 of the 64 bits; a carry to 2^53 runs into the exponent field, up to infinity.
    bits += (static_cast<std::uint64_t>(exponent_ + 1022) << 52) +
            ShiftRightRounded(significand_, 11);
  } else if (const int shift = 11 + (-1022 - exponent_); shift <= 64) {
    // Subnormal: fewer bits, down to none. A carry to 2^52 gives the smallest normal number.
    bits |= ShiftRightRounded(significand_, shift);
  }
  return std::bit_cast<double>(bits);
}

}  // namespace tolvar
