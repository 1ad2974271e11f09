// Extended-precision arithmetic of the x87 floating-point unit, done with 64-bit integers.
//
// The amounts were first worked out with the x87 80-bit registers (64-bit significand), and
// pharmacists compare their invoices with those figures to the last digit. Compilers for ARM64,
// and MSVC everywhere, have no such `long double`: there it is a plain double and the results
// would differ silently. This type gives the same bits on every compiler and CPU.
#ifndef TOLVAR_CORE_EXTENDED_FLOAT_H_
#define TOLVAR_CORE_EXTENDED_FLOAT_H_

#include <bit>
#include <cstdint>

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

namespace tolvar {

// A number as an x87 register holds it: sign, 64-bit significand, exponent. Each operation
// rounds its exact result to 64 significant bits, a value exactly halfway going to the even
// neighbour (the unit's default mode), and ToDouble() rounds to double as storing the register
// to memory does, gradual underflow and overflow to infinity included.
//
// The exponent is not bounded: the values this program forms (a double times a constant, a
// difference, a rounding) stay far inside the 80-bit range, where the unit never overflows or
// underflows, so no limit is needed to get its results.
//
// Special values behave as on the unit: an operation with a NaN gives that NaN made quiet (the
// left one when both are NaNs); inf - inf and inf × 0 give the unit's default NaN (negative,
// quiet); x - x gives +0.
namespace extended_float_internal {

struct Product {
  std::uint64_t hi;
  std::uint64_t lo;
};

// The full 128-bit product; only this step differs by compiler.
inline Product Multiply(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  __extension__ typedef unsigned __int128 Wide;  // a GNU extension, hence the marker
  const Wide p = static_cast<Wide>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#elif defined(_MSC_VER) && defined(_M_X64)
  Product r;
  r.lo = _umul128(a, b, &r.hi);
  return r;
#elif defined(_MSC_VER) && defined(_M_ARM64)
  return {__umulh(a, b), a * b};
#else
  const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
#endif
}

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// The kept part rounded by the dropped bits `rest`, which stand left-aligned (bit 63 is worth
// half a unit of the kept part): up when more than half, or half with the kept part odd.
inline std::uint64_t RoundByRest(std::uint64_t kept, std::uint64_t rest) {
  return kept + ((rest > kTopBit || (rest == kTopBit && (kept & 1) != 0)) ? 1 : 0);
}

// significand >> shift, rounded to nearest even by the dropped bits; 0 < shift <= 64.
inline std::uint64_t ShiftRightRounded(std::uint64_t significand, int shift) {
  if (shift == 64) return RoundByRest(0, significand);
  return RoundByRest(significand >> shift, significand << (64 - shift));
}

}  // namespace extended_float_internal

// A number as an x87 register holds it: sign, 64-bit significand, exponent. Each operation
// rounds its exact result to 64 significant bits, a value exactly halfway going to the even
// neighbour (the unit's default mode), and ToDouble() rounds to double as storing the register
// to memory does, gradual underflow and overflow to infinity included.
//
// The exponent is not bounded: the values this program forms (a double times a constant, a
// difference, a rounding) stay far inside the 80-bit range, where the unit never overflows or
// underflows, so no limit is needed to get its results.
//
// Special values behave as on the unit: an operation with a NaN gives that NaN made quiet (the
// left one when both are NaNs); inf - inf and inf × 0 give the unit's default NaN (negative,
// quiet); x - x gives +0.
//
// The common cases (normal doubles, products, a difference that cancels the top bits) are
// inline here, since the amounts of every pack go through them; the rest is in the .cc file.
class ExtendedFloat {
 public:
  // Exact: every double is an extended value.
  static ExtendedFloat FromDouble(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0 || biased == 0x7FF) return FromUnusualDouble(bits);
    return ExtendedFloat(Kind::kFinite, (bits >> 63) != 0, biased - 1023,
                         (bits << 11) | extended_float_internal::kTopBit);
  }
  // The value (-1)^negative × significand × 2^(exponent - 63); significand has its top bit
  // set (or is 0 for zero). 1.08 rounded to 64 bits, for one, is (false, 0, 0x8A3D70A3D70A3D71).
  static constexpr ExtendedFloat FromParts(bool negative, int exponent, std::uint64_t significand) {
    return ExtendedFloat(Kind::kFinite, negative, exponent, significand);
  }

  ExtendedFloat Times(const ExtendedFloat& other) const {
    using namespace extended_float_internal;
    if (!IsFiniteNonZero() || !other.IsFiniteNonZero()) return TimesUnusual(other);
    // Both significands have their top bit set, so the product's top bit is bit 127 or 126.
    const Product p = Multiply(significand_, other.significand_);
    int exponent = exponent_ + other.exponent_;
    std::uint64_t kept;
    std::uint64_t rest;
    if ((p.hi & kTopBit) != 0) {
      kept = p.hi;
      rest = p.lo;
      ++exponent;
    } else {
      kept = (p.hi << 1) | (p.lo >> 63);
      rest = p.lo << 1;
    }
    kept = RoundByRest(kept, rest);
    if (kept == 0) {  // carried out of the top: 2^64 is 2^63 of the next exponent
      kept = kTopBit;
      ++exponent;
    }
    return ExtendedFloat(Kind::kFinite, negative_ != other.negative_, exponent, kept);
  }

  ExtendedFloat Minus(const ExtendedFloat& other) const {
    if (other.kind_ == Kind::kNaN) return kind_ == Kind::kNaN ? *this : other;
    ExtendedFloat negated = other;
    negated.negative_ = !other.negative_;
    return Plus(negated);
  }

  ExtendedFloat Plus(const ExtendedFloat& other) const {
    // Operands of opposite signs at most one binade apart whose difference fits in 64 bits:
    // the difference is exact (the VAT of the amounts is one).
    if (IsFiniteNonZero() && other.IsFiniteNonZero() && negative_ != other.negative_) {
      const bool swap = exponent_ < other.exponent_ ||
                        (exponent_ == other.exponent_ && significand_ < other.significand_);
      const ExtendedFloat& x = swap ? other : *this;
      const ExtendedFloat& y = swap ? *this : other;
      if (x.exponent_ == y.exponent_) {
        const std::uint64_t difference = x.significand_ - y.significand_;
        if (difference == 0) return Zero(false);  // exact cancellation gives +0
        return Normalized(x.negative_, x.exponent_, difference);
      }
      // 2x - y, where 2x is 2^64 + (x << 1): it fits when (x << 1) < y.
      if (x.exponent_ == y.exponent_ + 1 && (x.significand_ << 1) < y.significand_) {
        return Normalized(x.negative_, x.exponent_ - 1, (x.significand_ << 1) - y.significand_);
      }
    }
    return PlusGeneral(other);
  }

  // The nearest whole number, halfway going to even (nearbyint in the default mode); keeps the
  // sign of a result that is 0.
  ExtendedFloat RoundedToInteger() const {
    if (kind_ != Kind::kFinite || significand_ == 0 || exponent_ >= 63) return *this;
    if (exponent_ < -1) return Zero(negative_);  // below one half
    // 1 to 64 fraction bits; the whole part is below 2^63, so rounding up cannot overflow.
    const std::uint64_t whole =
        extended_float_internal::ShiftRightRounded(significand_, 63 - exponent_);
    if (whole == 0) return Zero(negative_);
    return Normalized(negative_, 63, whole);
  }

  double ToDouble() const {
    using namespace extended_float_internal;
    if (!IsFiniteNonZero() || exponent_ < -1022 || exponent_ > 1022) return ToDoubleUnusual();
    // 53 of the 64 bits; a carry to 2^53 runs into the exponent field, as it should.
    const std::uint64_t kept = ShiftRightRounded(significand_, 11);
    const std::uint64_t bits = (negative_ ? kTopBit : 0) +
                               (static_cast<std::uint64_t>(exponent_ + 1022) << 52) + kept;
    return std::bit_cast<double>(bits);
  }

  bool negative() const { return negative_; }
  int exponent() const { return exponent_; }
  std::uint64_t significand() const { return significand_; }

 private:
  enum class Kind : std::uint8_t { kFinite, kInfinite, kNaN };

  constexpr ExtendedFloat(Kind kind, bool negative, int exponent, std::uint64_t significand)
      : kind_(kind), negative_(negative), exponent_(exponent), significand_(significand) {}

  static ExtendedFloat Zero(bool negative) { return ExtendedFloat(Kind::kFinite, negative, 0, 0); }
  static ExtendedFloat Infinity(bool negative) {
    return ExtendedFloat(Kind::kInfinite, negative, 0, 0);
  }
  static ExtendedFloat DefaultNaN();
  // value × 2^(exponent - 63) with the significand's top bit moved to bit 63; value not 0.
  static ExtendedFloat Normalized(bool negative, int exponent, std::uint64_t value) {
    const int shift = std::countl_zero(value);
    return ExtendedFloat(Kind::kFinite, negative, exponent - shift, value << shift);
  }
  static ExtendedFloat FromUnusualDouble(std::uint64_t bits);
  ExtendedFloat TimesUnusual(const ExtendedFloat& other) const;
  ExtendedFloat PlusGeneral(const ExtendedFloat& other) const;
  double ToDoubleUnusual() const;

  bool IsZero() const { return kind_ == Kind::kFinite && significand_ == 0; }
  bool IsFiniteNonZero() const { return kind_ == Kind::kFinite && significand_ != 0; }

  Kind kind_;
  bool negative_;
  int exponent_;
  // For a NaN: the bits of the quiet double, so that its payload survives.
  std::uint64_t significand_;
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_EXTENDED_FLOAT_H_
