// SPDX-License-Identifier: GPL-3.0-or-later
// The software x87 format against the x87 itself, bit for bit: every
// operation and conversion over millions of random operands across the
// whole exponent range, and every pair of a table of edge values.

#include "tavimo/soft_extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "x87_reference.h"

namespace tavimo {
namespace {

using testing::FromX87;
using testing::Hex;
using testing::Operands;
using testing::ToX87;

// Each case starts from raw bit patterns, does the same work once in SoftExtended and once in the
// compiler's long double, and compares the encodings that come out. Operands come from two
// sources: seeded random generators, so that a failing run can be repeated, and the fixed table of
// EdgeValues. The arithmetic and comparison tests run once per Op through Soft and Hard, while
// conversions, scaling, stepping and limits call both types directly. The random loops count every
// mismatch but print only the first kReported, then fail on the total. The reference side is only
// as good as the platform, so long double must be the 80-bit x87 format here.
constexpr int kRandomPairs = 1'500'000;
constexpr int kReported = 5;

// The numeric value of an enumerator is added to the seeds below, so reordering them changes which
// operands each operation is tested with.
enum class Op { Add, Subtract, Multiply, Divide, Equal, Less, LessEqual };

struct OpCase {
  Op op;
  const char* name;
};

// The operation in both formats; a comparison's answer is given as 0 or 1
// in the significand so that one check covers all.
ExtendedBits Soft(Op op, ExtendedBits a, ExtendedBits b) {
  // Both switches must handle the same enumerators in the same way, since Check treats any
  // difference between Soft and Hard as an error in the soft format.
  const SoftExtended x = SoftExtended::FromBits(a), y = SoftExtended::FromBits(b);
  switch (op) {
    case Op::Add: return (x + y).Bits();
    case Op::Subtract: return (x - y).Bits();
    case Op::Multiply: return (x * y).Bits();
    case Op::Divide: return (x / y).Bits();
    case Op::Equal: return {std::uint64_t{x == y}, 0};
    case Op::Less: return {std::uint64_t{x < y}, 0};
    case Op::LessEqual: return {std::uint64_t{x <= y}, 0};
  }
  // Reached only for a value outside the enumeration. Hard returns the same empty bits there, so
  // an operation left out of both switches would compare equal and seem to pass.
  return {};
}

ExtendedBits Hard(Op op, ExtendedBits a, ExtendedBits b) {
  const long double x = ToX87(a), y = ToX87(b);
  switch (op) {
    case Op::Add: return FromX87(x + y);
    case Op::Subtract: return FromX87(x - y);
    case Op::Multiply: return FromX87(x * y);
    case Op::Divide: return FromX87(x / y);
    case Op::Equal: return {std::uint64_t{x == y}, 0};
    case Op::Less: return {std::uint64_t{x < y}, 0};
    case Op::LessEqual: return {std::uint64_t{x <= y}, 0};
  }
  return {};
}

// GoogleTest builds a new fixture object for each test and parameter, so the failure count starts
// at zero for every operation without being reset.
class SoftOperation : public ::testing::TestWithParam<OpCase> {
 protected:
  // Encodings are compared, not values: a NaN result can match its counterpart, which a
  // floating-point == would deny, and +0 against -0 counts as a mismatch. Failures past kReported
  // are only counted, so a broken operation doesn't print millions of lines; each test must
  // therefore end by checking failures_.
  void Check(ExtendedBits a, ExtendedBits b) {
    const ExtendedBits soft = Soft(GetParam().op, a, b), hard = Hard(GetParam().op, a, b);
    if (soft == hard) return;
    ++failures_;
    if (failures_ <= kReported) {
      ADD_FAILURE() << Hex(a) << ' ' << GetParam().name << ' ' << Hex(b) << ": x87 " << Hex(hard) << ", soft "
                    << Hex(soft);
    }
  }
  int failures_ = 0;
};

TEST_P(SoftOperation, MatchesTheX87OnRandomOperands) {
  // A seed per operation gives each its own repeatable sequence, from 0x5EED0000 for Add to
  // 0x5EED0006 for LessEqual.
  Operands operands(0x5EED0000 + static_cast<std::uint64_t>(GetParam().op));
  for (int i = 0; i < kRandomPairs; ++i) {
    const ExtendedBits a = operands.Value();
    const ExtendedBits b = operands.Partner(a);
    Check(a, b);
    // Subtraction, division and the orderings depend on which operand comes first, so each pair is
    // run both ways: 3,000,000 checks per operation.
    Check(b, a);
  }
  EXPECT_EQ(failures_, 0);
}

// Values where formats go wrong: the ends of the range, the subnormals and
// the step to the normals, ties of every kind, NaNs of both kinds and signs.
std::vector<ExtendedBits> EdgeValues() {
  // The x87 format stores its leading one explicitly in bit 63. A normal value is significand x
  // 2^(field - 16383 - 63), so kTop with field 16383 is exactly 1, and 0xA000000000000000 with
  // field 16386 is 1.25 x 2^3 = 10.
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  const std::vector<std::pair<std::uint64_t, int>> magnitudes = {
      {0, 0},                          // zero
      {1, 0},                          // smallest subnormal
      {2, 0},
      {3, 0},
      {kTop - 1, 0},                   // largest subnormal
      {kTop >> 1, 0},
      {kTop, 1},                       // smallest normal
      {kTop | 1, 1},
      {~std::uint64_t{0}, 1},
      {kTop, 16383},                   // 1
      {kTop | 1, 16383},               // 1 + ulp
      {~std::uint64_t{0}, 16382},      // 1 - ulp/2
      {kTop | (kTop >> 1), 16383},     // 1.5
      {kTop, 16384},                   // 2
      {kTop | (kTop >> 1), 16384},     // 3
      {0xA000000000000000, 16386},     // 10
      {0xC000000000000000, 16387},     // 24
      {0xCCCCCCCCCCCCCCCD, 16379},     // 0.1
      {0xAAAAAAAAAAAAAAAB, 16381},     // 1/3
      {kTop, 16383 + 63},              // 2^63
      {~std::uint64_t{0}, 16383 + 63}, // 2^64 - 1
      {kTop, 16383 + 64},              // 2^64
      {0xAD78EBC5AC620000, 16383 + 66},// 1e20
      {kTop, 0x7FFE},
      {~std::uint64_t{0}, 0x7FFE},     // largest finite
      {kTop, 0x7FFF},                  // infinity
      {0xC000000000000000, 0x7FFF},    // quiet NaN
      {0xC000000000000001, 0x7FFF},
      {0xA000000000000000, 0x7FFF},    // signalling NaN
      {0x8000000000000001, 0x7FFF},
      {kTop, 16383 - 16000},
      {kTop, 16383 + 16000},
      {kTop, 64},                      // products and quotients land subnormal
      {~std::uint64_t{0}, 63},
  };
  std::vector<ExtendedBits> values;
  // Each magnitude is added with both signs, zero and the NaNs included. The 34 rows give 68
  // values, and so 4,624 ordered pairs in the tests that cross the table with itself.
  for (const auto& [significand, field] : magnitudes) {
    values.push_back({significand, static_cast<std::uint16_t>(field)});
    // The sign is bit 15 of the 16-bit word, above the 15-bit exponent field.
    values.push_back({significand, static_cast<std::uint16_t>(field | 0x8000)});
  }
  return values;
}

// Bits read from anywhere: the encodings the x87 refuses, pseudo-denormals,
// anything at all, against ordinary values and each other.
TEST_P(SoftOperation, MatchesTheX87OnRawBits) {
  // The offset of 0x100 keeps these seeds apart from those of the random-operand test, which use
  // only the last few values above 0x5EED0000.
  Operands operands(0x5EED0100 + static_cast<std::uint64_t>(GetParam().op));
  for (int i = 0; i < kRandomPairs / 4; ++i) {
    const ExtendedBits a = operands.Raw();
    // About half the pairs are raw on both sides; the others set a raw pattern against a partner
    // drawn for it.
    const ExtendedBits b = operands.Next() % 2 ? operands.Raw() : operands.Partner(a);
    Check(a, b);
    Check(b, a);
  }
  EXPECT_EQ(failures_, 0);
}

TEST_P(SoftOperation, MatchesTheX87OnEveryPairOfEdgeValues) {
  const std::vector<ExtendedBits> values = EdgeValues();
  for (const ExtendedBits& a : values) {
    // The two loops already visit each pair in both orders, so one Check is enough here.
    for (const ExtendedBits& b : values) Check(a, b);
  }
  EXPECT_EQ(failures_, 0);
}

// This table drives both SoftOperation and the OddEncoding arithmetic test. An Op that is missing
// from it is compiled but not tested.
const OpCase kOperations[] = {{Op::Add, "Add"},     {Op::Subtract, "Subtract"}, {Op::Multiply, "Multiply"},
                              {Op::Divide, "Divide"}, {Op::Equal, "Equal"},       {Op::Less, "Less"},
                              {Op::LessEqual, "LessEqual"}};

// The generator turns the parameter into the last part of the test's name, so each name must be
// unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Operations, SoftOperation, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<OpCase>& info) { return std::string(info.param.name); });

// --- the encodings the x87 refuses, and the pseudo-denormals ---

template <typename T>
std::uint64_t BitsOfValue(T value) {
  // Starting from zero matters for float, which fills only four of the eight bytes; the rest must
  // be equal on both sides. T can be at most eight bytes wide, so a long double must not be
  // passed.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof value);
  return bits;
}


struct OddCase {
  const char* name;
  ExtendedBits bits;
};

class OddEncoding : public ::testing::TestWithParam<OddCase> {
 protected:
  SoftExtended SoftValue() const { return SoftExtended::FromBits(GetParam().bits); }
  long double HardValue() const { return ToX87(GetParam().bits); }
};

// Every operation with every edge value, on both sides (a pseudo-zero
// divisor once ended the program with SIGFPE).
TEST_P(OddEncoding, OperatesAsTheX87) {
  const std::vector<ExtendedBits> values = EdgeValues();
  for (const OpCase& op : kOperations) {
    for (const ExtendedBits& other : values) {
      // Each odd encoding is tried as left and as right operand: 7 operations x 68 edge values x 2
      // orders make 952 comparisons per encoding.
      for (const auto& [a, b] : {std::pair{GetParam().bits, other}, std::pair{other, GetParam().bits}}) {
        EXPECT_EQ(Soft(op.op, a, b), Hard(op.op, a, b)) << Hex(a) << ' ' << op.name << ' ' << Hex(b);
      }
    }
  }
}

TEST_P(OddEncoding, ConvertsAndRoundsAsTheX87) {
  const SoftExtended soft = SoftValue();
  const long double hard = HardValue();
  // Narrowed results are compared as bits, so the sign of a zero and the payload of a NaN must
  // agree too.
  EXPECT_EQ(BitsOfValue(static_cast<double>(soft)), BitsOfValue(static_cast<double>(hard)));
  EXPECT_EQ(BitsOfValue(static_cast<float>(soft)), BitsOfValue(static_cast<float>(hard)));
  EXPECT_EQ(static_cast<std::int64_t>(soft), static_cast<std::int64_t>(hard));
  EXPECT_EQ(static_cast<std::int32_t>(soft), static_cast<std::int32_t>(hard));
  // A negative number has no unsigned counterpart and is left out, but a NaN is compared whatever
  // its sign bit says.
  if (soft.IsNaN() || !soft.Negative()) {
    EXPECT_EQ(static_cast<std::uint64_t>(soft), static_cast<std::uint64_t>(hard));
  }
  EXPECT_EQ(soft.RoundToInteger().Bits(), FromX87(std::rint(hard)));
  EXPECT_EQ(soft.IsNaN(), std::isnan(hard));
  EXPECT_EQ(soft.IsInf(), std::isinf(hard));
  EXPECT_EQ(soft.IsFinite(), std::isfinite(hard));
  EXPECT_EQ(soft.Abs().Bits(), FromX87(std::fabs(hard)));
  EXPECT_EQ((-soft).Bits(), FromX87(-hard));
  // The scales reach past both ends of the range and stop on rounding edges. The pseudo-denormal
  // {kTop, 0} is 2^-16382; scaled by -64 it is half the smallest subnormal, a tie that goes to the
  // even zero. With kTop | 1 it lies just above the half and rounds to the smallest subnormal.
  for (const int n : {-20000, -16446, -16383, -64, -1, 0, 1, 64, 16383, 20000}) {
    EXPECT_EQ(soft.ScaleB(n).Bits(), FromX87(std::ldexp(hard, n))) << n;
  }
}

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// The first twelve encodings have a nonzero exponent field but a clear bit 63, which the x87
// treats as invalid operands. The last three have field 0 with bit 63 set, and these are ordinary
// numbers in an unusual spelling.
INSTANTIATE_TEST_SUITE_P(
    Encodings, OddEncoding,
    ::testing::Values(OddCase{"PseudoZero", {0, 0x3FFF}}, OddCase{"NegativePseudoZero", {0, 0xBFFF}},
                      OddCase{"PseudoZeroLowest", {0, 1}}, OddCase{"PseudoZeroHighest", {0, 0x7FFE}},
                      OddCase{"Unnormal", {kTop >> 1, 0x3FFF}}, OddCase{"UnnormalOne", {1, 0x3FFF}},
                      OddCase{"UnnormalAllOnes", {kTop - 1, 0xFFFE}}, OddCase{"UnnormalSmall", {kTop >> 1, 1}},
                      OddCase{"PseudoInfinity", {0, 0x7FFF}}, OddCase{"NegativePseudoInfinity", {0, 0xFFFF}},
                      OddCase{"PseudoQuietNaN", {kTop >> 1, 0x7FFF}}, OddCase{"PseudoSignallingNaN", {1, 0xFFFF}},
                      OddCase{"PseudoDenormal", {kTop, 0}}, OddCase{"NegativePseudoDenormal", {kTop | 1, 0x8000}},
                      OddCase{"PseudoDenormalAllOnes", {~std::uint64_t{0}, 0}}),
    [](const ::testing::TestParamInfo<OddCase>& info) { return std::string(info.param.name); });

// A pseudo-denormal equals the normal it spells; a refused encoding equals
// nothing, not even itself.
TEST(OddEncodings, CompareAsTheX87) {
  // Field 0 is scaled as if it were field 1, so {kTop, 0} and {kTop, 1} both mean 2^-16382.
  // Equality must therefore go by value and not by encoding.
  const SoftExtended pseudo = SoftExtended::FromBits({kTop, 0});
  EXPECT_TRUE(pseudo == std::numeric_limits<SoftExtended>::min());
  EXPECT_FALSE(pseudo < std::numeric_limits<SoftExtended>::min());
  const SoftExtended unnormal = SoftExtended::FromBits({kTop >> 1, 0x3FFF});
  EXPECT_FALSE(unnormal == unnormal);
  EXPECT_TRUE(unnormal.IsNaN());
  // The result must be the default NaN; no bits of the refused operand may be carried into it.
  EXPECT_EQ((unnormal + 1).Bits(), SoftExtended::DefaultNaN().Bits());
}

// --- ScaleB ---

// Rounded once, as ldexpl: above all where the result lands among the
// subnormals, or a scale past the range comes back into it.
TEST(SoftScaleB, RoundsOnceAsLdexpl) {
  Operands operands(4);
  int failures = 0;
  for (int i = 0; i < kRandomPairs; ++i) {
    const ExtendedBits a = i % 8 == 0 ? operands.Raw() : operands.Value();
    const int field = a.signExponent & 0x7FFF;
    int n = 0;
    switch (operands.Next() % 4) {
      // For a normal operand this puts field + n between -132 and 7. Field 1 is the lowest normal,
      // and at -62 the leading bit falls on the last subnormal place, so results run from deep
      // underflow through every subnormal width into the normals.
      case 0: n = static_cast<int>(operands.Next() % 140) - 70 - (field - 1) - 63; break;  // to the subnormals
      case 1: n = static_cast<int>(operands.Next() % 70000) - 35000; break;
      // Here field + n lies between 0x7FFC and 0x8000. The largest finite field is 0x7FFE, so for
      // normal operands the two highest offsets overflow to infinity.
      case 2: n = 0x7FFE - field + static_cast<int>(operands.Next() % 5) - 2; break;  // to the top
      default: n = static_cast<int>(operands.Next() % 200) - 100; break;
    }
    const ExtendedBits soft = SoftExtended::FromBits(a).ScaleB(n).Bits();
    const ExtendedBits hard = FromX87(std::ldexp(ToX87(a), n));
    if (soft != hard && ++failures <= kReported) {
      ADD_FAILURE() << Hex(a) << " x 2^" << n << ": ldexpl " << Hex(hard) << ", soft " << Hex(soft);
    }
  }
  EXPECT_EQ(failures, 0);
  // Adding such an n to an exponent in plain int could overflow, so ScaleB has to cope with the
  // extremes of its argument type and still give zero and infinity as ldexp does.
  for (const int n : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    EXPECT_EQ(SoftExtended(3).ScaleB(n).Bits(), FromX87(std::ldexp(3.0L, n))) << n;
  }
}

// --- conversions ---

TEST(SoftConversion, ToDoubleAndFloatRoundAsTheX87) {
  Operands operands(1);
  int failures = 0;
  const auto check = [&](ExtendedBits a) {
    const SoftExtended soft = SoftExtended::FromBits(a);
    const long double hard = ToX87(a);
    const bool same = BitsOfValue(static_cast<double>(soft)) == BitsOfValue(static_cast<double>(hard)) &&
                      BitsOfValue(static_cast<float>(soft)) == BitsOfValue(static_cast<float>(hard));
    if (!same && ++failures <= kReported) ADD_FAILURE() << "narrowing " << Hex(a);
  };
  for (const ExtendedBits& a : EdgeValues()) check(a);
  for (int i = 0; i < kRandomPairs; ++i) {
    ExtendedBits a = operands.Value();
    // Half of them where double and float have their own subnormals and
    // overflow, and where the dropped bits are a tie.
    const int region = static_cast<int>(operands.Next() % 4);
    const int field = a.signExponent & 0x7FFF;
    // Zeros, subnormals, infinities and NaNs keep their field. A new exponent over a significand
    // whose bit 63 is clear would make a refused encoding, and this test is about ordinary values.
    if (field != 0 && field != 0x7FFF && region > 1) {
      // These are the fields of the smallest normal double, 2^-1022, and the smallest normal
      // float, 2^-126. The new field lies from 40 below that to 19 above, where the number of bits
      // kept shrinks with the exponent.
      const int centre = region == 2 ? 16383 - 1022 : 16383 - 126;
      const int other = centre + static_cast<int>(operands.Next() % 60) - 40;
      a.signExponent = static_cast<std::uint16_t>((a.signExponent & 0x8000) | other);
      // Clears 0 to 63 low bits and so never bit 63, which keeps the value normal. A normal double
      // drops 11 of the 64 bits; with the low 10 cleared, those 11 are either zero or 0x400, an
      // exact tie.
      if (operands.Next() % 3 == 0) a.significand &= ~((std::uint64_t{1} << (operands.Next() % 64)) - 1);
    } else if (field != 0 && field != 0x7FFF && region == 1) {
      // The largest exponents of double and float. The field chosen next runs from two below to
      // one above, so about a quarter of these values overflow the narrower type, and others can
      // round up into overflow.
      const int top = operands.Next() % 2 ? 16383 + 1023 : 16383 + 127;
      a.signExponent = static_cast<std::uint16_t>((a.signExponent & 0x8000) | (top - 2 + operands.Next() % 4));
    }
    check(a);
  }
  EXPECT_EQ(failures, 0);
}

TEST(SoftConversion, RawBitsConvertAndRoundAsTheX87) {
  Operands operands(5);
  int failures = 0;
  for (int i = 0; i < kRandomPairs / 4; ++i) {
    const ExtendedBits a = operands.Raw();
    const SoftExtended soft = SoftExtended::FromBits(a);
    const long double hard = ToX87(a);
    bool same = BitsOfValue(static_cast<double>(soft)) == BitsOfValue(static_cast<double>(hard)) &&
                BitsOfValue(static_cast<float>(soft)) == BitsOfValue(static_cast<float>(hard)) &&
                static_cast<std::int64_t>(soft) == static_cast<std::int64_t>(hard) &&
                static_cast<std::int32_t>(soft) == static_cast<std::int32_t>(hard) &&
                soft.RoundToInteger().Bits() == FromX87(std::rint(hard)) && soft.IsNaN() == std::isnan(hard) &&
                soft.IsInf() == std::isinf(hard) && soft.IsFinite() == std::isfinite(hard);
    // Unsigned: where the type holds the value, and the NaNs.
    if (soft.IsNaN() || (!soft.Negative() && soft < SoftExtended::Exact(false, 64, 1))) {
      same = same && static_cast<std::uint64_t>(soft) == static_cast<std::uint64_t>(hard);
    }
    if (!same && ++failures <= kReported) ADD_FAILURE() << "raw " << Hex(a);
  }
  EXPECT_EQ(failures, 0);
}

TEST(SoftConversion, FromDoubleAndFloatIsExact) {
  Operands operands(2);
  int failures = 0;
  for (int i = 0; i < kRandomPairs; ++i) {
    std::uint64_t bits = operands.Next();
    // The three masks shape the double only. The float is made from the low 32 bits of the same
    // word, which the first two leave random and the third clears to +0.
    if (i % 8 == 0) bits &= 0x800FFFFFFFFFFFFFULL;  // subnormals and zeros
    if (i % 8 == 1) bits |= 0x7FF0000000000000ULL;  // infinities and NaNs
    // Clears the fraction and keeps sign and exponent, which leaves exact powers of two, or a zero
    // or infinity at the ends.
    if (i % 16 == 2) bits &= 0xFFF0000000000000ULL;
    double d = 0;
    std::memcpy(&d, &bits, 8);
    float f = 0;
    const auto fbits = static_cast<std::uint32_t>(bits);
    std::memcpy(&f, &fbits, 4);
    const bool same = SoftExtended(d).Bits() == FromX87(static_cast<long double>(d)) &&
                      SoftExtended(f).Bits() == FromX87(static_cast<long double>(f));
    if (!same && ++failures <= kReported) ADD_FAILURE() << "widening " << std::hex << bits;
  }
  EXPECT_EQ(failures, 0);
}

TEST(SoftConversion, IntegersBothWays) {
  Operands operands(3);
  int failures = 0;
  for (int i = 0; i < kRandomPairs; ++i) {
    // The random shift of 0 to 63 gives integers of every bit length; without it nearly all would
    // be close to 64 bits long.
    const std::uint64_t raw = operands.Next() >> (operands.Next() % 64);
    // The complement of a small number is a small negative one, 5 becoming -6, so both signs are
    // covered at every size.
    const auto signed64 = static_cast<std::int64_t>(operands.Next() % 2 ? raw : ~raw);
    bool same = SoftExtended(signed64).Bits() == FromX87(static_cast<long double>(signed64)) &&
                SoftExtended(raw).Bits() == FromX87(static_cast<long double>(raw)) &&
                SoftExtended(static_cast<int>(raw)).Bits() == FromX87(static_cast<long double>(static_cast<int>(raw)));
    // Back to integers, truncating, from values in range of the type.
    ExtendedBits a = operands.Value();
    const int field = a.signExponent & 0x7FFF;
    if (field != 0 && field != 0x7FFF) {
      // Unbiased exponents run from -2 to 61, so magnitudes lie from 0.25 to just under 2^62. All
      // fit a signed 64-bit integer, and those below 1 must truncate to zero.
      a.signExponent = static_cast<std::uint16_t>((a.signExponent & 0x8000) | (16383 - 2 + field % 64));
      const SoftExtended soft = SoftExtended::FromBits(a);
      const long double hard = ToX87(a);
      same = same && static_cast<std::int64_t>(soft) == static_cast<std::int64_t>(hard);
      if (!soft.Negative()) same = same && static_cast<std::uint64_t>(soft) == static_cast<std::uint64_t>(hard);
      same = same && soft.RoundToInteger().Bits() == FromX87(std::rint(hard));
    }
    if (!same && ++failures <= kReported) ADD_FAILURE() << "integer " << raw << ' ' << Hex(a);
  }
  EXPECT_EQ(failures, 0);
}

TEST(SoftConversion, RoundToIntegerOnTies) {
  for (const ExtendedBits& a : EdgeValues()) {
    EXPECT_EQ(SoftExtended::FromBits(a).RoundToInteger().Bits(), FromX87(std::rint(ToX87(a)))) << Hex(a);
  }
  // Ties go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2, and
  // 4503599627370495.5 gives 4503599627370496. The value just under 0.5 must not be pulled up to
  // 1, and -0.5 must give a zero that keeps its sign.
  for (double d : {0.5, 1.5, 2.5, -0.5, -2.5, 0.49999999999999994, 4503599627370495.5, -0.0}) {
    EXPECT_EQ(SoftExtended(d).RoundToInteger().Bits(), FromX87(std::rint(static_cast<long double>(d)))) << d;
  }
}

TEST(SoftConversion, NextTowardStepsAsNextafterl) {
  const std::vector<ExtendedBits> values = EdgeValues();
  for (const ExtendedBits& a : values) {
    for (const ExtendedBits& b : values) {
      // The pairs include steps that change the exponent field as well as the significand: from
      // the largest subnormal {kTop - 1, 0} up to {kTop, 1}, and from the largest finite value to
      // infinity. Equal operands return the second one, so +0 toward -0 gives -0.
      const ExtendedBits soft = SoftExtended::FromBits(a).NextToward(SoftExtended::FromBits(b)).Bits();
      EXPECT_EQ(soft, FromX87(std::nextafter(ToX87(a), ToX87(b)))) << Hex(a) << " toward " << Hex(b);
    }
  }
}

// Inside this test Soft and Hard name the two numeric_limits types and hide the functions of the
// same names above.
TEST(SoftLimits, AreTheX87s) {
  using Soft = std::numeric_limits<SoftExtended>;
  using Hard = std::numeric_limits<long double>;
  EXPECT_EQ(Soft::max().Bits(), FromX87(Hard::max()));
  EXPECT_EQ(Soft::lowest().Bits(), FromX87(Hard::lowest()));
  EXPECT_EQ(Soft::min().Bits(), FromX87(Hard::min()));
  EXPECT_EQ(Soft::denorm_min().Bits(), FromX87(Hard::denorm_min()));
  EXPECT_EQ(Soft::epsilon().Bits(), FromX87(Hard::epsilon()));
  EXPECT_EQ(Soft::infinity().Bits(), FromX87(Hard::infinity()));
  EXPECT_EQ(Soft::quiet_NaN().Bits(), FromX87(Hard::quiet_NaN()));
  EXPECT_EQ(Soft::signaling_NaN().Bits(), FromX87(Hard::signaling_NaN()));
  EXPECT_EQ(Soft::digits, Hard::digits);
  EXPECT_EQ(Soft::max_exponent, Hard::max_exponent);
  EXPECT_EQ(Soft::min_exponent, Hard::min_exponent);
  EXPECT_EQ(Soft::digits10, Hard::digits10);
  EXPECT_EQ(Soft::max_digits10, Hard::max_digits10);
}

// The engine's failures are read off the values: an infinite result is an
// overflow, and 0/0 is the negative default NaN the x87 makes.
TEST(SoftFailures, AreTheValuesTheEngineChecks) {
  const SoftExtended big = std::numeric_limits<SoftExtended>::max();
  EXPECT_TRUE((big * 2).IsInf());
  EXPECT_TRUE((big + big).IsInf());
  EXPECT_TRUE((SoftExtended(1) / 0).IsInf());
  EXPECT_TRUE((SoftExtended(-1) / 0).Negative());
  EXPECT_TRUE((SoftExtended(0) / 0).IsNaN());
  volatile long double zero = 0;  // divided by the x87, not folded by the compiler
  // The check before this accepts any NaN; this one also fixes the sign and payload.
  EXPECT_EQ((SoftExtended(0) / 0).Bits(), FromX87(zero / zero));
  constexpr SoftExtended kThird = SoftExtended(1) / 3;  // usable in constant expressions
  // Evaluated at compile time. One third rounds up to 0xAAAAAAAAAAAAAAAB x 2^-65; three times that
  // is 1 + 2^-65, less than half a unit above 1, so the product rounds back to exactly 1.
  static_assert(kThird * 3 == 1);
}

}  // namespace
}  // namespace tavimo
