// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/elementary.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace tavimo {
namespace {

// The routines are written once over the number type: in SoftExtended,
// the reference, and in Extended, which on x86-64 is the x87's own long
// double. The x87 rounds each operation exactly as SoftExtended does, so
// both give the same bits; the native one is only faster.
template <typename X>
struct Ops;

template <>
struct Ops<SoftExtended> {
  static constexpr SoftExtended FromBits(ExtendedBits bits) { return SoftExtended::FromBits(bits); }
  static ExtendedBits Bits(SoftExtended x) { return x.Bits(); }
  static SoftExtended Round(SoftExtended x) { return x.RoundToInteger(); }
};

#if !TAVIMO_SOFT_EXTENDED
template <>
struct Ops<Extended> {
  // The bits as they lie in memory, in a constant expression.
  struct Raw {
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::uint16_t padding[3];
  };
  static_assert(sizeof(Raw) == sizeof(Extended));
  static constexpr Extended FromBits(ExtendedBits bits) {
    return std::bit_cast<Extended>(Raw{bits.significand, bits.signExponent, {0, 0, 0}});
  }
  static ExtendedBits Bits(Extended x) { return BitsOf(x); }
  static Extended Round(Extended x) { return RoundToInteger(x); }
};
#endif

// The constants, each rounded once to the format from 200 digits
// (scripts/elementary_tables.py prints them).

// exp: x = (64 k + j) ln2/64 + r, |r| <= ln2/128, and
// exp(x) = 2^k 2^(j/64) exp(r).
constexpr ExtendedBits kTwoToSixtyFourths[64] = {
    {0x8000000000000000, 0x3FFF}, {0x8164D1F3BC030773, 0x3FFF},
    {0x82CD8698AC2BA1D7, 0x3FFF}, {0x843A28C3ACDE4046, 0x3FFF},
    {0x85AAC367CC487B15, 0x3FFF}, {0x871F61969E8D1010, 0x3FFF},
    {0x88980E8092DA8527, 0x3FFF}, {0x8A14D575496EFD9A, 0x3FFF},
    {0x8B95C1E3EA8BD6E7, 0x3FFF}, {0x8D1ADF5B7E5BA9E6, 0x3FFF},
    {0x8EA4398B45CD53C0, 0x3FFF}, {0x9031DC431466B1DC, 0x3FFF},
    {0x91C3D373AB11C336, 0x3FFF}, {0x935A2B2F13E6E92C, 0x3FFF},
    {0x94F4EFA8FEF70961, 0x3FFF}, {0x96942D3720185A00, 0x3FFF},
    {0x9837F0518DB8A96F, 0x3FFF}, {0x99E0459320B7FA65, 0x3FFF},
    {0x9B8D39B9D54E5539, 0x3FFF}, {0x9D3ED9A72CFFB751, 0x3FFF},
    {0x9EF5326091A111AE, 0x3FFF}, {0xA0B0510FB9714FC2, 0x3FFF},
    {0xA27043030C496819, 0x3FFF}, {0xA43515AE09E6809E, 0x3FFF},
    {0xA5FED6A9B15138EA, 0x3FFF}, {0xA7CD93B4E965356A, 0x3FFF},
    {0xA9A15AB4EA7C0EF8, 0x3FFF}, {0xAB7A39B5A93ED337, 0x3FFF},
    {0xAD583EEA42A14AC6, 0x3FFF}, {0xAF3B78AD690A4375, 0x3FFF},
    {0xB123F581D2AC2590, 0x3FFF}, {0xB311C412A9112489, 0x3FFF},
    {0xB504F333F9DE6484, 0x3FFF}, {0xB6FD91E328D17791, 0x3FFF},
    {0xB8FBAF4762FB9EE9, 0x3FFF}, {0xBAFF5AB2133E45FB, 0x3FFF},
    {0xBD08A39F580C36BF, 0x3FFF}, {0xBF1799B67A731083, 0x3FFF},
    {0xC12C4CCA66709456, 0x3FFF}, {0xC346CCDA24976407, 0x3FFF},
    {0xC5672A115506DADD, 0x3FFF}, {0xC78D74C8ABB9B15D, 0x3FFF},
    {0xC9B9BD866E2F27A3, 0x3FFF}, {0xCBEC14FEF2727C5D, 0x3FFF},
    {0xCE248C151F8480E4, 0x3FFF}, {0xD06333DAEF2B2595, 0x3FFF},
    {0xD2A81D91F12AE45A, 0x3FFF}, {0xD4F35AABCFEDFA1F, 0x3FFF},
    {0xD744FCCAD69D6AF4, 0x3FFF}, {0xD99D15C278AFD7B6, 0x3FFF},
    {0xDBFBB797DAF23755, 0x3FFF}, {0xDE60F4825E0E9124, 0x3FFF},
    {0xE0CCDEEC2A94E111, 0x3FFF}, {0xE33F8972BE8A5A51, 0x3FFF},
    {0xE5B906E77C8348A8, 0x3FFF}, {0xE8396A503C4BDC68, 0x3FFF},
    {0xEAC0C6E7DD24392F, 0x3FFF}, {0xED4F301ED9942B84, 0x3FFF},
    {0xEFE4B99BDCDAF5CB, 0x3FFF}, {0xF281773C59FFB13A, 0x3FFF},
    {0xF5257D152486CC2C, 0x3FFF}, {0xF7D0DF730AD13BB9, 0x3FFF},
    {0xFA83B2DB722A033A, 0x3FFF}, {0xFD3E0C0CF486C175, 0x3FFF},
};

// log: x = 2^e F (1 + u), F = j/128 the nearest to x/2^e in
// [sqrt(1/2), sqrt(2)], and ln(1 + u) = 2 atanh(s), s = (f - F) / (f + F).
constexpr int kFirstF = 91;   // sqrt(1/2) x 128 rounded up
constexpr int kLastF = 181;   // sqrt(2) x 128 rounded down
struct LogPair {
  ExtendedBits ln;
  ExtendedBits log2;
};
constexpr LogPair kLogOfF[kLastF - kFirstF + 1] = {
    {{0xAEADEEFACAF97D35, 0xBFFD}, {0xFC02574686680CC7, 0xBFFD}},
    {{0xA9157039C51EBE71, 0xBFFD}, {0xF3EFAFF29C559A78, 0xBFFD}},
    {{0xA38C6E138E20D832, 0xBFFD}, {0xEBF36055E1ABC61F, 0xBFFD}},
    {{0x9E1293B9998C1DAA, 0xBFFD}, {0xE40CEE16A2FF21C5, 0xBFFD}},
    {{0x98A78F0E9AE71D85, 0xBFFD}, {0xDC3BE2BD8D837F7F, 0xBFFD}},
    {{0x934B1089A6DC93C2, 0xBFFD}, {0xD47FCB8C0852F0C1, 0xBFFD}},
    {{0x8DFCCB1AD35CA6ED, 0xBFFD}, {0xCCD83954B6359379, 0xBFFD}},
    {{0x88BC74113F23DEF2, 0xBFFD}, {0xC544C055FDE99333, 0xBFFD}},
    {{0x8389C3026AC3139B, 0xBFFD}, {0xBDC4F81679556990, 0xBFFD}},
    {{0xFCC8E3659D9BCBED, 0xBFFC}, {0xB6587B432E47501B, 0xBFFD}},
    {{0xF29877FF38809091, 0xBFFC}, {0xAEFEE78F75707221, 0xBFFD}},
    {{0xE881BF932AF3DAC1, 0xBFFC}, {0xA7B7DD96762CC3C7, 0xBFFD}},
    {{0xDE8439C1DEC56877, 0xBFFC}, {0xA08300BE1F651473, 0xBFFD}},
    {{0xD49F69E456CF1B79, 0xBFFC}, {0x995FF71B8773432D, 0xBFFD}},
    {{0xCAD2D6E7B80BF914, 0xBFFC}, {0x924E69589E6B6268, 0xBFFD}},
    {{0xC11E0B2A8D1E0DDC, 0xBFFC}, {0x8B4E029B1F8AC392, 0xBFFD}},
    {{0xB780945BAB55DCE4, 0xBFFC}, {0x845E706CAFD1BF61, 0xBFFD}},
    {{0xADFA035AA1ED8FDC, 0xBFFC}, {0xFAFEC54831F1A484, 0xBFFC}},
    {{0xA489EC199DAB06F3, 0xBFFC}, {0xED61169F220E97F2, 0xBFFC}},
    {{0x9B2FE580AC80B17D, 0xBFFC}, {0xDFE33D3FFFA66038, 0xBFFC}},
    {{0x91EB89524E100D24, 0xBFFC}, {0xD284A5AA69414202, 0xBFFC}},
    {{0x88BC74113F23DEF2, 0xBFFC}, {0xC544C055FDE99333, 0xBFFC}},
    {{0xFF4489CEDEAB2CA7, 0xBFFB}, {0xB823018E3CFC25F1, 0xBFFC}},
    {{0xED393B1C22351280, 0xBFFB}, {0xAB1EE14FFD659064, 0xBFFC}},
    {{0xDB56446D6AD8DF00, 0xBFFB}, {0x9E37DB2866F2850B, 0xBFFC}},
    {{0xC99AF2EACA4C4571, 0xBFFB}, {0x916D6E1559A4B697, 0xBFFC}},
    {{0xB8069857560707A3, 0xBFFB}, {0x84BF1C673032495D, 0xBFFC}},
    {{0xA6988AE903F562ED, 0xBFFB}, {0xF058D74797EAB326, 0xBFFB}},
    {{0x9550252238BD245D, 0xBFFB}, {0xD769C8D5B33A7280, 0xBFFB}},
    {{0x842CC5ACF1D03445, 0xBFFB}, {0xBEB024B67DDA633A, 0xBFFB}},
    {{0xE65B9E6EED965C37, 0xBFFA}, {0xA62B07F3457C4070, 0xBFFB}},
    {{0xC4A550A4FD9A19A9, 0xBFFA}, {0x8DD9953002A4E866, 0xBFFB}},
    {{0xA33576A16F1F4C64, 0xBFFA}, {0xEB75E8F8FF5FF023, 0xBFFA}},
    {{0x820AEC4F3A222381, 0xBFFA}, {0xBB9CA64ECAC6AAEF, 0xBFFA}},
    {{0xC24929464655F45D, 0xBFF9}, {0x8C25C7262B57C149, 0xBFFA}},
    {{0x8102B2C49AC23A50, 0xBFF9}, {0xBA1F7430F9AAB1B3, 0xBFF9}},
    {{0x8080ABAC46F38946, 0xBFF8}, {0xB963DD107B993ADB, 0xBFF8}},
    {{0, 0}, {0, 0}},
    {{0xFF015358833C47E2, 0x3FF7}, {0xB7F285B778428BFC, 0x3FF8}},
    {{0xFE054587E01F1E7D, 0x3FF8}, {0xB73CB42E16914C53, 0x3FF9}},
    {{0xBDC8D83EAD88D549, 0x3FF9}, {0x88E68EA899A0976C, 0x3FFA}},
    {{0xFC14D873C1980268, 0x3FF9}, {0xB5D69BAC77EC398A, 0x3FFA}},
    {{0x9CF43DCFF5EAFD48, 0x3FFA}, {0xE26FD5C8555AF7A8, 0x3FFA}},
    {{0xBBA2C7B196E7E232, 0x3FFA}, {0x8759C4FD14FCD59E, 0x3FFB}},
    {{0xDA16EB88CB8DF614, 0x3FFA}, {0x9D517EE93F8E16C0, 0x3FFB}},
    {{0xF85186008B15330C, 0x3FFA}, {0xB31FB7D64898B3E6, 0x3FFB}},
    {{0x8B29B7751BD70743, 0x3FFB}, {0xC8C50B72319AD574, 0x3FFB}},
    {{0x9A0EBCB0DE8E8495, 0x3FFB}, {0xDE4212056D5DD31E, 0x3FFB}},
    {{0xA8D839F830C1FB49, 0x3FFB}, {0xF397608BFD2D90E6, 0x3FFB}},
    {{0xB78694572B5A5CDF, 0x3FFB}, {0x8462C466D3CF1CB1, 0x3FFC}},
    {{0xC61A2EB18CD907AD, 0x3FFB}, {0x8EE68CBAA95BDAF5, 0x3FFC}},
    {{0xD49369D256AB1B28, 0x3FFB}, {0x99574F13C570D0FB, 0x3FFC}},
    {{0xE2F2A47ADE3A18AF, 0x3FFB}, {0xA3B54FCC1FBA698A, 0x3FFC}},
    {{0xF1383B7157972F4F, 0x3FFB}, {0xAE00D1CFDEB43CFD, 0x3FFC}},
    {{0xFF64898EDF55D551, 0x3FFB}, {0xB83A16A77813F94E, 0x3FFC}},
    {{0x86BBF3E68472CB35, 0x3FFC}, {0xC2615E81781D97EF, 0x3FFC}},
    {{0x8DB956A97B3D0148, 0x3FFC}, {0xCC76E83BF386F818, 0x3FFC}},
    {{0x94AA97C0FFA91A60, 0x3FFC}, {0xD67AF16DA7649F7F, 0x3FFC}},
    {{0x9B8FE100F47BA1DE, 0x3FFC}, {0xE06DB66ECA6F7207, 0x3FFC}},
    {{0xA2695B665BE8F33F, 0x3FFC}, {0xEA4F726192CB7E48, 0x3FFC}},
    {{0xA9372F1D0DA1BD17, 0x3FFC}, {0xF4205F3A7352663E, 0x3FFC}},
    {{0xAFF983853C9E9E44, 0x3FFC}, {0xFDE0B5C81340511D, 0x3FFC}},
    {{0xB6B07F38CE90E46B, 0x3FFC}, {0x83C856DD81804B78, 0x3FFD}},
    {{0xBD5C481086C848DF, 0x3FFC}, {0x88983ED6985BAE58, 0x3FFD}},
    {{0xC3FD032906488481, 0x3FFC}, {0x8D602D948F838294, 0x3FFD}},
    {{0xCA92D4E7A2B5A3B2, 0x3FFC}, {0x92203D587039CC12, 0x3FFD}},
    {{0xD11DE0FF15AB18CA, 0x3FFC}, {0x96D887E26CD57B79, 0x3FFD}},
    {{0xD79E4A7405FF96C6, 0x3FFC}, {0x9B892675266F66CD, 0x3FFD}},
    {{0xDE1433A16C66B150, 0x3FFC}, {0xA03231D8D8224BAE, 0x3FFD}},
    {{0xE47FBE3CD4D10D61, 0x3FFC}, {0xA4D3C25E68DC57F2, 0x3FFD}},
    {{0xEAE10B5A7DDC8ADD, 0x3FFC}, {0xA96DEFE264B59BEE, 0x3FFD}},
    {{0xF1383B7157972F4F, 0x3FFC}, {0xAE00D1CFDEB43CFD, 0x3FFD}},
    {{0xF7856E5EE2C9B291, 0x3FFC}, {0xB28C7F233BDD3729, 0x3FFD}},
    {{0xFDC8C36AF1F1546B, 0x3FFC}, {0xB7110E6CE866F2BC, 0x3FFD}},
    {{0x82012CA5A68206D7, 0x3FFD}, {0xBB8E95D3F7D9DF23, 0x3FFD}},
    {{0x851927139C871AFC, 0x3FFD}, {0xC0052B18B0E2A195, 0x3FFD}},
    {{0x882C5FCD7256A8C5, 0x3FFD}, {0xC474E39705912D26, 0x3FFD}},
    {{0x8B3AE55D5D30701D, 0x3FFD}, {0xC8DDD448F8B845A6, 0x3FFD}},
    {{0x8E44C60B4CCFD7DE, 0x3FFD}, {0xCD4011C8F11979A6, 0x3FFD}},
    {{0x914A0FDE7BCB2D12, 0x3FFD}, {0xD19BB053FB0284EC, 0x3FFD}},
    {{0x944AD09EF4351AF6, 0x3FFD}, {0xD5F0C3CBF8FA470D, 0x3FFD}},
    {{0x974715D708E984E1, 0x3FFD}, {0xDA3F5FB9C4150521, 0x3FFD}},
    {{0x9A3EECD4C3EAA6B2, 0x3FFD}, {0xDE87974F3C81855A, 0x3FFD}},
    {{0x9D3262AB4A2F4E39, 0x3FFD}, {0xE2C97D694ADAB3F4, 0x3FFD}},
    {{0xA0218434353F1DE8, 0x3FFD}, {0xE7052491D2C3E64B, 0x3FFD}},
    {{0xA30C5E10E2F613E8, 0x3FFD}, {0xEB3A9F01975077F2, 0x3FFD}},
    {{0xA5F2FCABBBC506DA, 0x3FFD}, {0xEF69FEA211B26276, 0x3FFD}},
    {{0xA8D56C396FC1684E, 0x3FFD}, {0xF393550F3AA69063, 0x3FFD}},
    {{0xABB3B8BA2AD362A5, 0x3FFD}, {0xF7B6B399471103E9, 0x3FFD}},
    {{0xAE8DEDFAC04E5284, 0x3FFD}, {0xFBD42B4658367671, 0x3FFD}},
    {{0xB1641795CE3CA97B, 0x3FFD}, {0xFFEBCCD41FFCD5CE, 0x3FFD}},
};

// A constant that a double holds exactly or closely enough: a double in
// the native build, where the x87 takes it straight from memory (a load of
// the 80-bit format is slow), the same value already converted in the soft
// one. Either way the operation sees the same value.
template <typename X>
using Short = std::conditional_t<std::is_same_v<X, SoftExtended>, SoftExtended, double>;

// Each function's constants lie together, a cache line or two: the rating
// calls them between long searches that leave little of them in the cache.
template <typename X>
struct Constants {
  constexpr Constants() {
    for (int j = 0; j < 64; ++j) twoToSixtyFourths[j] = Ops<X>::FromBits(kTwoToSixtyFourths[j]);
    for (int j = kFirstF; j <= kLastF; ++j) {
      logOfF[j - kFirstF] = {Short<X>(j / 128.0), Ops<X>::FromBits(kLogOfF[j - kFirstF].ln),
                             Ops<X>::FromBits(kLogOfF[j - kFirstF].log2)};
    }
  }
  // exp: ln2/64 split so that t * stepHigh is exact for |t| < 2^17 (47
  // bits), 64/ln2, 1.5 x 2^63, and 1/n! for n = 7 down to 2: a double's
  // rounding of r^n/n! lies below 2^-78.
  Short<X> stepHigh = Short<X>(0x1.62e42fefa3ap-7);
  Short<X> stepLow = Short<X>(-0x1.0ca86c3898dp-55);
  Short<X> stepsPerUnit = Short<X>(0x1.71547652b82fep+6);
  Short<X> shifter = Short<X>(0x1.8p63);
  Short<X> expTerms[6] = {Short<X>(1.0 / 5040), Short<X>(1.0 / 720), Short<X>(1.0 / 120),
                          Short<X>(1.0 / 24),   Short<X>(1.0 / 6),   Short<X>(0.5)};
  // The logarithms: ln 2 split so that e * ln2High is exact for |e| < 2^11,
  // 1/7, 1/5 and 1/3 (a double's rounding lies below 2^-72 of the sum),
  // and log2(e).
  Short<X> ln2High = Short<X>(0x1.62e42fefa39eep-1);
  Short<X> ln2Low = Short<X>(0x1.35793c7673008p-53);
  Short<X> atanhTerms[3] = {Short<X>(1.0 / 7), Short<X>(1.0 / 5), Short<X>(1.0 / 3)};
  X log2E = Ops<X>::FromBits({0xB8AA3B295C17F0BC, 0x3FFF});
  // F = j/128, ln F and log2 F.
  struct LogOfF {
    Short<X> f;
    X ln;
    X log2;
  };
  LogOfF logOfF[kLastF - kFirstF + 1];
  X twoToSixtyFourths[64];
};

template <typename X>
constexpr Constants<X> kConstants{};

constexpr std::uint64_t kSqrt2Significand = 0xB504F333F9DE6484;  // sqrt(2) x 2^63

// x = 2^exponent * f with f in [sqrt(1/2), sqrt(2)), for x's biased
// exponent `field` and significand m (its top bit set); `index`: of the
// table's F nearest to f. Gives f's biased exponent: f's significand is m.
inline int Reduce(int field, std::uint64_t m, int& exponent, int& index) {
  exponent = field - 16383;
  if (m > kSqrt2Significand) {
    ++exponent;
    index = static_cast<int>(((m >> 56) + 1) >> 1) - kFirstF;  // f x 128 rounded, f in (sqrt(1/2), 1)
    return 16382;
  }
  index = static_cast<int>(((m >> 55) + 1) >> 1) - kFirstF;  // f in [1, sqrt(2)]
  return 16383;
}

// 2 atanh(s) = ln((1 + s) / (1 - s)) for |s| <= 0.0028, where the terms
// after s^7/7 lie below 2^-71 of the sum.
template <typename X>
X TwiceAtanh(X s) {
  const Constants<X>& c = kConstants<X>;
  const X s2 = s * s;
  X sum = c.atanhTerms[0];
  for (int i = 1; i < 3; ++i) sum = sum * s2 + c.atanhTerms[i];
  const X twice = s + s;
  return twice + twice * (s2 * sum);
}

// ln(f / F) for the f and index of Reduce.
template <typename X>
X LnOverF(X f, int index) {
  const X F = kConstants<X>.logOfF[index].f;
  return TwiceAtanh((f - F) / (f + F));  // f - F exact: the two lie within a factor of two
}

// 2^k as a double, for -1022 <= k <= 1023.
inline double PowerOfTwo(int k) { return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52); }

template <typename X>
double ExpIn(double x) {
  if (x != x) return x;
  if (x > 800) return std::numeric_limits<double>::infinity();
  if (x < -800) return 0;
  const Constants<X>& c = kConstants<X>;
  const X value = x;
  // x/(ln2/64) rounded to a whole t (|t| < 2^17): adding 1.5 x 2^63 leaves
  // no bit below the units, and rounds as rint does.
  const X t = (value * c.stepsPerUnit + c.shifter) - c.shifter;
  const X r = (value - t * c.stepHigh) - t * c.stepLow;  // the first step exact
  // exp(r) - 1, with |r| <= ln2/128 the terms after r^7/7! below 2^-75.
  X sum = c.expTerms[0];
  for (int i = 1; i < 6; ++i) sum = sum * r + c.expTerms[i];
  const X expm1 = r + r * (r * sum);
  // 2^(j/64) 2^k, the scaling exact: 2^k a double, or two beyond a
  // double's range.
  const auto steps = static_cast<int>(static_cast<double>(t));
  const int k = steps >> 6;  // t = 64 k + j, 0 <= j < 64
  X scaled = c.twoToSixtyFourths[steps & 63];
  if (k >= -1022 && k <= 1023) {
    scaled *= X(PowerOfTwo(k));
  } else {
    scaled = scaled * X(PowerOfTwo(k / 2)) * X(PowerOfTwo(k - k / 2));
  }
  return static_cast<double>(scaled + scaled * expm1);
}

template <typename X>
double LogIn(double x) {
  if (x != x) return x;
  if (x < 0) return -std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return -std::numeric_limits<double>::infinity();
  if (x == std::numeric_limits<double>::infinity()) return x;
  const Constants<X>& c = kConstants<X>;
  // The reduction on the double's own bits: f is a double too.
  const auto bits = std::bit_cast<std::uint64_t>(x);
  int field = static_cast<int>(bits >> 52);
  std::uint64_t m = bits << 11;
  if (field == 0) {  // subnormal: normalise
    const int shift = std::countl_zero(m);
    m <<= shift;
    field = 1 - shift;
  } else {
    m |= std::uint64_t{1} << 63;
  }
  int exponent = 0, index = 0;
  const int fField = Reduce(field - 1023 + 16383, m, exponent, index);
  const X f = std::bit_cast<double>((static_cast<std::uint64_t>(fField - 16383 + 1023) << 52) | ((m << 1) >> 12));
  const X e = exponent;
  return static_cast<double>((e * c.ln2High + c.logOfF[index].ln) + (LnOverF(f, index) + e * c.ln2Low));
}

template <typename X>
double Log2In(X x) {
  const ExtendedBits bits = Ops<X>::Bits(x);
  const bool negative = (bits.signExponent & 0x8000) != 0;
  const bool top = (bits.signExponent & 0x7FFF) == 0x7FFF;
  const bool zero = (bits.signExponent & 0x7FFF) == 0 && bits.significand == 0;
  // An exponent over a clear integer bit: an encoding the x87 refuses.
  const bool refused = (bits.signExponent & 0x7FFF) != 0 && (bits.significand >> 63) == 0;
  if (refused || (top && (bits.significand << 1) != 0)) return static_cast<double>(x);  // NaN
  if (negative && !zero) return -std::numeric_limits<double>::quiet_NaN();
  if (zero) return -std::numeric_limits<double>::infinity();
  if (top) return std::numeric_limits<double>::infinity();
  const Constants<X>& c = kConstants<X>;
  int field = bits.signExponent & 0x7FFF;
  std::uint64_t m = bits.significand;
  if (field == 0) {  // subnormal: normalise
    const int shift = std::countl_zero(m);
    m <<= shift;
    field = 1 - shift;
  }
  int exponent = 0, index = 0;
  const int fField = Reduce(field, m, exponent, index);
  const X f = Ops<X>::FromBits({m, static_cast<std::uint16_t>(fField)});
  return static_cast<double>((X(exponent) + c.logOfF[index].log2) + LnOverF(f, index) * c.log2E);
}

}  // namespace

double Exp(double x) noexcept { return ExpIn<Extended>(x); }
double Log(double x) noexcept { return LogIn<Extended>(x); }
double Log2(Extended x) noexcept { return Log2In<Extended>(x); }

double SoftExp(double x) noexcept { return ExpIn<SoftExtended>(x); }
double SoftLog(double x) noexcept { return LogIn<SoftExtended>(x); }
double SoftLog2(SoftExtended x) noexcept { return Log2In<SoftExtended>(x); }

}  // namespace tavimo
