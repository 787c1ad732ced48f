// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The x87 80-bit extended format computed in software, for the machines
// whose long double is something else. A value holds what the x87 holds: a
// sign, a 15-bit biased exponent and a 64-bit significand with its integer
// bit written out. Every operation rounds to nearest, ties to even, with
// gradual underflow, signed zeros, infinities and NaNs, so that its results
// are the x87's bit for bit (NaNs included: the x87's rules for which NaN an
// operation passes on, and its negative default NaN for an invalid
// operation). Raw bits are taken as the x87 takes them: the encodings that
// it refuses (an exponent with the integer bit clear: unnormals,
// pseudo-zeros, pseudo-infinities and pseudo-NaNs) are NaNs to every test
// and give the default NaN in every operation, whatever the other operand;
// a pseudo-denormal (exponent 0, integer bit set) is the number it spells,
// and results never take that form. Everything is constexpr and in this header: the engine
// performs these operations millions of times a search, and they must
// inline.

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace tavimo {

// The two fields of an x87 value, the same on every machine.
struct ExtendedBits {
  std::uint64_t significand = 0;   // the integer bit is bit 63
  std::uint16_t signExponent = 0;  // the sign is bit 15, the exponent (bias 16383) below
  friend constexpr bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

namespace soft_extended_detail {

__extension__ typedef unsigned __int128 U128;
__extension__ typedef __int128 I128;

inline constexpr int kBias = 16383;
inline constexpr int kMaxField = 0x7FFF;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
inline constexpr std::uint16_t kSignBit = 0x8000;

constexpr int LeadingZeros(U128 x) noexcept {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(x));
}

// x shifted right by `shift` bits, the bits shifted out kept as one sticky
// bit in bit 0 so that a later rounding still sees them.
constexpr U128 ShiftRightSticky(U128 x, int shift) noexcept {
  if (shift <= 0) return x;
  if (shift >= 128) return U128{x != 0};
  return (x >> shift) | U128{(x << (128 - shift)) != 0};
}

// 128 bits divided by 64, the quotient known to fit 64 bits.
constexpr void Divide(U128 dividend, std::uint64_t divisor, std::uint64_t& quotient,
                      std::uint64_t& remainder) noexcept {
#if defined(__x86_64__)
  if (!std::is_constant_evaluated()) {
    std::uint64_t q = 0, r = 0;
    asm("divq %4"
        : "=a"(q), "=d"(r)
        : "a"(static_cast<std::uint64_t>(dividend)), "d"(static_cast<std::uint64_t>(dividend >> 64)),
          "rm"(divisor));
    quotient = q;
    remainder = r;
    return;
  }
#endif
  quotient = static_cast<std::uint64_t>(dividend / divisor);
  remainder = static_cast<std::uint64_t>(dividend % divisor);
}

}  // namespace soft_extended_detail

class SoftExtended {
  using U128 = soft_extended_detail::U128;
  using I128 = soft_extended_detail::I128;

 public:
  constexpr SoftExtended() noexcept = default;  // +0

  template <std::integral I>
    requires(!std::same_as<I, bool>)
  constexpr SoftExtended(I value) noexcept {  // NOLINT: converts as the built-in types do
    if constexpr (std::is_signed_v<I>) {
      const auto wide = static_cast<std::int64_t>(value);
      const std::uint64_t magnitude =
          wide < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(wide) : static_cast<std::uint64_t>(wide);
      *this = Exact(wide < 0, 0, magnitude);
    } else {
      *this = Exact(false, 0, static_cast<std::uint64_t>(value));
    }
  }
  constexpr SoftExtended(double value) noexcept { *this = FromBinary(std::bit_cast<std::uint64_t>(value), 52, 11); }
  constexpr SoftExtended(float value) noexcept { *this = FromBinary(std::bit_cast<std::uint32_t>(value), 23, 8); }
  // The platform's long double is not this format: a value of it would be
  // rounded twice on its way here, so it is refused.
  SoftExtended(long double) = delete;

  static constexpr SoftExtended FromBits(ExtendedBits bits) noexcept {
    SoftExtended x;
    x.significand_ = bits.significand;
    x.signExponent_ = bits.signExponent;
    return x;
  }
  constexpr ExtendedBits Bits() const noexcept { return {significand_, signExponent_}; }

  explicit constexpr operator double() const noexcept { return std::bit_cast<double>(ToBinary(52, 11)); }
  explicit constexpr operator float() const noexcept {
    return std::bit_cast<float>(static_cast<std::uint32_t>(ToBinary(23, 8)));
  }

  // Truncation toward zero. A NaN, or a value outside the type, gives the
  // x87's "integer indefinite" (the lowest value) for signed types.
  template <std::integral I>
    requires(!std::same_as<I, bool>)
  explicit constexpr operator I() const noexcept {
    if constexpr (std::is_signed_v<I>) {
      constexpr auto lowest = std::numeric_limits<I>::min();
      const std::int64_t wide = TruncateSigned();
      if (wide < std::numeric_limits<I>::min() || wide > std::numeric_limits<I>::max()) return lowest;
      return static_cast<I>(wide);
    } else {
      return static_cast<I>(TruncateUnsigned());
    }
  }

  // --- classification ---
  constexpr bool Negative() const noexcept { return (signExponent_ & soft_extended_detail::kSignBit) != 0; }
  constexpr int Field() const noexcept { return signExponent_ & soft_extended_detail::kMaxField; }
  // An encoding the x87 refuses as an operand: the integer bit clear under
  // an exponent that is not 0.
  constexpr bool IsUnsupported() const noexcept {
    return Field() != 0 && (significand_ & soft_extended_detail::kIntegerBit) == 0;
  }
  constexpr bool IsNaN() const noexcept {
    return (Field() == soft_extended_detail::kMaxField && (significand_ << 1) != 0) || IsUnsupported();
  }
  constexpr bool IsInf() const noexcept {
    return Field() == soft_extended_detail::kMaxField && significand_ == soft_extended_detail::kIntegerBit;
  }
  constexpr bool IsFinite() const noexcept { return Field() != soft_extended_detail::kMaxField && !IsUnsupported(); }
  constexpr bool IsZero() const noexcept { return Field() == 0 && significand_ == 0; }

  constexpr SoftExtended Abs() const noexcept {
    return FromBits({significand_, static_cast<std::uint16_t>(signExponent_ & ~soft_extended_detail::kSignBit)});
  }
  constexpr SoftExtended operator-() const noexcept {
    return FromBits({significand_, static_cast<std::uint16_t>(signExponent_ ^ soft_extended_detail::kSignBit)});
  }
  constexpr SoftExtended operator+() const noexcept { return *this; }

  // The nearest whole number, ties to even (the x87's frndint in its default
  // rounding). A NaN or an infinity comes back as it is.
  constexpr SoftExtended RoundToInteger() const noexcept {
    using namespace soft_extended_detail;
    if (IsUnsupported()) return DefaultNaN();
    const int exponent = Field() - kBias;
    if (exponent >= 63) return IsNaN() ? Quiet() : *this;
    if (exponent < -1) return Exact(Negative(), 0, 0);
    const int fractionBits = 63 - exponent;  // 1..64
    const U128 whole = U128{significand_};
    const std::uint64_t integer = static_cast<std::uint64_t>(whole >> fractionBits);
    const U128 rest = whole & ((U128{1} << fractionBits) - 1);
    const U128 half = U128{1} << (fractionBits - 1);
    const bool up = rest > half || (rest == half && (integer & 1) != 0);
    return Exact(Negative(), 0, integer + (up ? 1 : 0));
  }

  // The neighbour of this value toward `to` (`to` itself when equal), as
  // nextafterl steps on the x87: through the subnormals, to the infinities.
  // (An unsupported encoding gives the default NaN, where nextafterl steps
  // its bits as if they were a number.)
  constexpr SoftExtended NextToward(SoftExtended to) const noexcept {
    using namespace soft_extended_detail;
    if (IsNaN() || to.IsNaN()) return *this + to;
    if (*this == to) return to;
    if (IsZero()) return FromBits({1, static_cast<std::uint16_t>(to.Negative() ? kSignBit : 0)});
    const bool away = (to > *this) != Negative();  // the magnitude grows
    const auto sign = static_cast<std::uint16_t>(signExponent_ & kSignBit);
    int field = Field();
    std::uint64_t m = significand_;
    if (away) {
      if (++m == 0) {
        m = kIntegerBit;
        ++field;
      } else if (field == 0 && m == kIntegerBit) {
        field = 1;
      }
    } else if (m == kIntegerBit && field > 1) {
      m = ~std::uint64_t{0};
      --field;
    } else {
      --m;
      if (field == 1 && m < kIntegerBit) field = 0;
    }
    return FromBits({m, static_cast<std::uint16_t>(sign | field)});
  }

  // This value x 2^n, rounded once (the x87's fscale, and ldexpl).
  constexpr SoftExtended ScaleB(int n) const noexcept {
    using namespace soft_extended_detail;
    if (IsUnsupported()) return DefaultNaN();
    if (IsNaN()) return Quiet();
    if (IsInf() || IsZero()) return *this;
    // Beyond these the result is an infinity or a zero all the same.
    n = n < -40000 ? -40000 : n > 40000 ? 40000 : n;
    int exponent = 0;
    const std::uint64_t m = Normalised(exponent);
    return Round(Negative(), exponent + n, U128{m} << 64);
  }

  // --- arithmetic ---
  friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) noexcept { return AddSigned(a, b, false); }
  friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) noexcept { return AddSigned(a, b, true); }

  friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) noexcept {
    using namespace soft_extended_detail;
    const bool negative = a.Negative() != b.Negative();
    if (!a.IsFinite() || !b.IsFinite()) {
      if (a.IsUnsupported() || b.IsUnsupported()) return DefaultNaN();
      if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
      if (a.IsZero() || b.IsZero()) return DefaultNaN();
      return Infinity(negative);
    }
    if (a.IsZero() || b.IsZero()) return Exact(negative, 0, 0);
    int ea = 0, eb = 0;
    const std::uint64_t ma = a.Normalised(ea), mb = b.Normalised(eb);
    const U128 product = U128{ma} * mb;
    const int shift = static_cast<int>(product >> 127) ^ 1;
    return Round(negative, ea + eb - kBias + 1 - shift, product << shift);
  }

  friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) noexcept {
    using namespace soft_extended_detail;
    const bool negative = a.Negative() != b.Negative();
    if (!a.IsFinite() || !b.IsFinite()) {
      if (a.IsUnsupported() || b.IsUnsupported()) return DefaultNaN();
      if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
      if (a.IsInf() && b.IsInf()) return DefaultNaN();
      if (a.IsInf()) return Infinity(negative);
      return Exact(negative, 0, 0);
    }
    if (b.IsZero()) return a.IsZero() ? DefaultNaN() : Infinity(negative);
    if (a.IsZero()) return Exact(negative, 0, 0);
    int ea = 0, eb = 0;
    const std::uint64_t ma = a.Normalised(ea), mb = b.Normalised(eb);
    const bool atLeast = ma >= mb;
    const U128 dividend = U128{ma} << (atLeast ? 63 : 64);
    std::uint64_t quotient = 0, remainder = 0;
    Divide(dividend, mb, quotient, remainder);
    // Below the quotient, a round bit and a sticky bit say where the rest
    // lies against one half: that decides every rounding, subnormal ones too.
    std::uint64_t low = 0;
    if (remainder != 0) {
      const U128 twice = U128{remainder} * 2;
      low = twice > mb ? (kIntegerBit | 1) : twice == mb ? kIntegerBit : 1;
    }
    return Round(negative, ea - eb + kBias - (atLeast ? 0 : 1), (U128{quotient} << 64) | low);
  }

  constexpr SoftExtended& operator+=(SoftExtended b) noexcept { return *this = *this + b; }
  constexpr SoftExtended& operator-=(SoftExtended b) noexcept { return *this = *this - b; }
  constexpr SoftExtended& operator*=(SoftExtended b) noexcept { return *this = *this * b; }
  constexpr SoftExtended& operator/=(SoftExtended b) noexcept { return *this = *this / b; }

  // --- comparison: a NaN is unordered, -0 equals +0 ---
  friend constexpr bool operator==(SoftExtended a, SoftExtended b) noexcept {
    return !a.IsNaN() && !b.IsNaN() && a.Key() == b.Key();
  }
  friend constexpr bool operator<(SoftExtended a, SoftExtended b) noexcept {
    return !a.IsNaN() && !b.IsNaN() && a.Key() < b.Key();
  }
  friend constexpr bool operator>(SoftExtended a, SoftExtended b) noexcept { return b < a; }
  friend constexpr bool operator<=(SoftExtended a, SoftExtended b) noexcept {
    return !a.IsNaN() && !b.IsNaN() && a.Key() <= b.Key();
  }
  friend constexpr bool operator>=(SoftExtended a, SoftExtended b) noexcept { return b <= a; }

  // --- special values ---
  static constexpr SoftExtended Infinity(bool negative = false) noexcept {
    using namespace soft_extended_detail;
    return FromBits({kIntegerBit, static_cast<std::uint16_t>(kMaxField | (negative ? kSignBit : 0))});
  }
  // The x87's answer to an invalid operation: a negative quiet NaN.
  static constexpr SoftExtended DefaultNaN() noexcept {
    using namespace soft_extended_detail;
    return FromBits({kIntegerBit | kQuietBit, static_cast<std::uint16_t>(kMaxField | kSignBit)});
  }

  // m * 2^exponent2, which the caller knows to be representable exactly.
  static constexpr SoftExtended Exact(bool negative, int exponent2, std::uint64_t m) noexcept {
    using namespace soft_extended_detail;
    const auto sign = static_cast<std::uint16_t>(negative ? kSignBit : 0);
    if (m == 0) return FromBits({0, sign});
    const int shift = std::countl_zero(m);
    return FromBits({m << shift, static_cast<std::uint16_t>(sign | (exponent2 + 63 - shift + kBias))});
  }

  // Rounds sig * 2^(exponent - 16383 - 127) to the format: sig has bit 127
  // set, `exponent` is the biased exponent the result has when normal.
  static constexpr SoftExtended Round(bool negative, int exponent, U128 sig) noexcept {
    using namespace soft_extended_detail;
    if (exponent >= kMaxField) return Infinity(negative);
    if (exponent <= 0) {
      sig = ShiftRightSticky(sig, 1 - exponent);
      exponent = 0;
    }
    std::uint64_t high = static_cast<std::uint64_t>(sig >> 64);
    const auto low = static_cast<std::uint64_t>(sig);
    if (low > kIntegerBit || (low == kIntegerBit && (high & 1) != 0)) {
      ++high;
      if (high == 0) {
        high = kIntegerBit;
        if (++exponent >= kMaxField) return Infinity(negative);
      } else if (exponent == 0 && high == kIntegerBit) {
        exponent = 1;  // a subnormal rounded up to the smallest normal
      }
    }
    return FromBits({high, static_cast<std::uint16_t>((negative ? kSignBit : 0) | exponent)});
  }

 private:
  // A pseudo-denormal in the form results take: the same value with
  // exponent 1. Any other value as it is.
  constexpr SoftExtended Canonical() const noexcept {
    if (Field() != 0 || (significand_ & soft_extended_detail::kIntegerBit) == 0) return *this;
    return FromBits({significand_, static_cast<std::uint16_t>(signExponent_ | 1)});
  }

  // A key that orders the values as numbers: -0 and +0 share 0, and a
  // pseudo-denormal is keyed as the normal it equals.
  constexpr I128 Key() const noexcept {
    const U128 magnitude = (U128{static_cast<std::uint64_t>(Canonical().Field())} << 64) | significand_;
    const auto key = static_cast<I128>(magnitude);
    return Negative() ? -key : key;
  }

  // The significand with its top bit set, and the biased exponent that goes
  // with it (below 1 for a subnormal). The value is finite and not zero.
  constexpr std::uint64_t Normalised(int& exponent) const noexcept {
    const int field = Field();
    exponent = field == 0 ? 1 : field;
    const int shift = std::countl_zero(significand_);
    exponent -= shift;
    return significand_ << shift;
  }

  constexpr SoftExtended Quiet() const noexcept {
    return FromBits({significand_ | soft_extended_detail::kQuietBit, signExponent_});
  }
  constexpr bool IsSignalling() const noexcept { return IsNaN() && (significand_ & soft_extended_detail::kQuietBit) == 0; }

  // Which NaN an operation with a NaN operand passes on, as the x87 decides:
  // a quiet one before a signalling one, else the larger significand, and
  // of two that differ only in sign, the positive one. Always quieted.
  static constexpr SoftExtended PropagateNaN(SoftExtended a, SoftExtended b) noexcept {
    const SoftExtended qa = a.Quiet(), qb = b.Quiet();
    if (a.IsSignalling() || b.IsSignalling()) {
      if (a.IsSignalling()) {
        if (!b.IsSignalling()) return b.IsNaN() ? qb : qa;
      } else {
        return a.IsNaN() ? qa : qb;
      }
    } else if (!a.IsNaN()) {
      return qb;
    } else if (!b.IsNaN()) {
      return qa;
    }
    const std::uint64_t magA = a.significand_ & ~soft_extended_detail::kIntegerBit;
    const std::uint64_t magB = b.significand_ & ~soft_extended_detail::kIntegerBit;
    if (magA != magB) return magA < magB ? qb : qa;
    if (qa.significand_ != qb.significand_) return qa.significand_ < qb.significand_ ? qb : qa;
    return a.signExponent_ < b.signExponent_ ? qa : qb;
  }

  static constexpr SoftExtended AddSigned(SoftExtended a, SoftExtended b, bool subtract) noexcept {
    using namespace soft_extended_detail;
    bool signA = a.Negative();
    bool signB = b.Negative() != subtract;
    if (!a.IsFinite() || !b.IsFinite()) {
      if (a.IsUnsupported() || b.IsUnsupported()) return DefaultNaN();
      if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
      if (a.IsInf() && b.IsInf()) return signA == signB ? a : DefaultNaN();
      return a.IsInf() ? a : Infinity(signB);
    }
    if (b.IsZero()) {
      if (a.IsZero()) return Exact(signA && signB, 0, 0);
      return a.Canonical();
    }
    if (a.IsZero()) {
      return FromBits({b.significand_, static_cast<std::uint16_t>(b.Canonical().Field() | (signB ? kSignBit : 0))});
    }
    int ea = a.Field() == 0 ? 1 : a.Field();
    int eb = b.Field() == 0 ? 1 : b.Field();
    std::uint64_t ma = a.significand_, mb = b.significand_;
    if (ea < eb || (ea == eb && ma < mb)) {
      std::swap(ea, eb);
      std::swap(ma, mb);
      std::swap(signA, signB);
    }
    // 63 bits below the significands, and a sticky bit under them, hold
    // everything the rounding needs; the bit above takes a carry.
    const U128 big = U128{ma} << 63;
    const U128 small = ShiftRightSticky(U128{mb} << 63, ea - eb);
    const U128 sum = signA == signB ? big + small : big - small;
    if (sum == 0) return SoftExtended{};  // x - x is +0 when rounding to nearest
    const int shift = LeadingZeros(sum);
    return Round(signA, ea + 1 - shift, sum << shift);
  }

  // From the bits of an IEEE binary format (double: 52 and 11, float: 23
  // and 8), exactly.
  static constexpr SoftExtended FromBinary(std::uint64_t bits, int FractionBits, int ExponentBits) noexcept {
    using namespace soft_extended_detail;
    const int kBinaryBias = (1 << (ExponentBits - 1)) - 1;
    const int kBinaryMax = (1 << ExponentBits) - 1;
    const bool negative = ((bits >> (FractionBits + ExponentBits)) & 1) != 0;
    const int field = static_cast<int>((bits >> FractionBits) & kBinaryMax);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << FractionBits) - 1);
    const auto sign = static_cast<std::uint16_t>(negative ? kSignBit : 0);
    if (field == kBinaryMax) {
      if (fraction == 0) return Infinity(negative);
      return FromBits({kIntegerBit | kQuietBit | (fraction << (63 - FractionBits)), static_cast<std::uint16_t>(sign | kMaxField)});
    }
    if (field == 0) return Exact(negative, 1 - kBinaryBias - FractionBits, fraction);
    return Exact(negative, field - kBinaryBias - FractionBits, fraction | (std::uint64_t{1} << FractionBits));
  }

  // To the bits of an IEEE binary format, rounded to nearest even.
  constexpr std::uint64_t ToBinary(int FractionBits, int ExponentBits) const noexcept {
    using namespace soft_extended_detail;
    using Word = std::uint64_t;
    const int kBinaryBias = (1 << (ExponentBits - 1)) - 1;
    const Word kBinaryMax = (Word{1} << ExponentBits) - 1;
    const int kDropped = 63 - FractionBits;
    const Word sign = Negative() ? Word{1} << (FractionBits + ExponentBits) : 0;
    if (IsUnsupported()) return DefaultNaN().ToBinary(FractionBits, ExponentBits);
    const Word infinity = sign | (kBinaryMax << FractionBits);
    if (IsInf()) return infinity;
    if (IsNaN()) {
      const auto fraction = static_cast<Word>((significand_ >> kDropped) & ((std::uint64_t{1} << FractionBits) - 1));
      return infinity | fraction | (Word{1} << (FractionBits - 1));
    }
    if (IsZero()) return sign;
    int exponent = 0;
    const std::uint64_t m = Normalised(exponent);
    int field = exponent - kBias + kBinaryBias;
    int dropped = kDropped;
    if (field <= 0) {
      dropped += 1 - field;
      field = 0;
    }
    if (dropped > 65) return sign;  // below half the smallest subnormal
    const U128 whole = U128{m};
    auto kept = static_cast<std::uint64_t>(whole >> dropped);
    const U128 rest = whole & ((U128{1} << dropped) - 1);
    const U128 half = U128{1} << (dropped - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
    if (field == 0) return sign | static_cast<Word>(kept);  // a carry makes it the smallest normal
    if (kept >> (FractionBits + 1)) {
      kept >>= 1;
      ++field;
    }
    if (field >= static_cast<int>(kBinaryMax)) return infinity;
    return sign | (static_cast<Word>(field) << FractionBits) | static_cast<Word>(kept & ((std::uint64_t{1} << FractionBits) - 1));
  }

  constexpr std::int64_t TruncateSigned() const noexcept {
    using namespace soft_extended_detail;
    constexpr auto kIndefinite = std::numeric_limits<std::int64_t>::min();
    if (!IsFinite()) return kIndefinite;
    const int exponent = Field() - kBias;
    if (exponent < 0) return 0;
    if (exponent >= 63) return kIndefinite;  // also -2^63 itself, which is the same value
    const std::uint64_t magnitude = significand_ >> (63 - exponent);
    return Negative() ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  }
  constexpr std::uint64_t TruncateUnsigned() const noexcept {
    using namespace soft_extended_detail;
    if (IsNaN()) return kIntegerBit;  // the x87's integer indefinite, as a compiled conversion gives it
    if (!IsFinite() || Negative()) return 0;
    const int exponent = Field() - kBias;
    if (exponent < 0) return 0;
    if (exponent >= 64) return kIntegerBit;
    return significand_ >> (63 - exponent);
  }

  std::uint64_t significand_ = 0;
  std::uint16_t signExponent_ = 0;
};

}  // namespace tavimo

template <>
class std::numeric_limits<tavimo::SoftExtended> {
  using T = tavimo::SoftExtended;
  static constexpr T Make(std::uint64_t significand, std::uint16_t signExponent) noexcept {
    return T::FromBits({significand, signExponent});
  }

 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr bool has_signaling_NaN = true;
  static constexpr std::float_denorm_style has_denorm = std::denorm_present;
  static constexpr bool has_denorm_loss = false;
  static constexpr std::float_round_style round_style = std::round_to_nearest;
  static constexpr bool is_iec559 = true;
  static constexpr bool is_bounded = true;
  static constexpr bool is_modulo = false;
  static constexpr int digits = 64;
  static constexpr int digits10 = 18;
  static constexpr int max_digits10 = 21;
  static constexpr int radix = 2;
  static constexpr int min_exponent = -16381;
  static constexpr int min_exponent10 = -4931;
  static constexpr int max_exponent = 16384;
  static constexpr int max_exponent10 = 4932;
  static constexpr bool traps = false;
  static constexpr bool tinyness_before = false;

  static constexpr T min() noexcept { return Make(std::uint64_t{1} << 63, 1); }
  static constexpr T lowest() noexcept { return Make(~std::uint64_t{0}, 0xFFFE); }
  static constexpr T max() noexcept { return Make(~std::uint64_t{0}, 0x7FFE); }
  static constexpr T epsilon() noexcept { return Make(std::uint64_t{1} << 63, 16383 - 63); }
  static constexpr T round_error() noexcept { return Make(std::uint64_t{1} << 63, 16383 - 1); }
  static constexpr T infinity() noexcept { return T::Infinity(); }
  static constexpr T quiet_NaN() noexcept { return Make(std::uint64_t{3} << 62, 0x7FFF); }
  static constexpr T signaling_NaN() noexcept { return Make(std::uint64_t{5} << 61, 0x7FFF); }
  static constexpr T denorm_min() noexcept { return Make(1, 0); }
};
