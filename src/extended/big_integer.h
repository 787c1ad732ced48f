// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Unsigned integers of any size, only as much of them as the exact decimal
// conversions need: products, shifts, comparison, division by a small
// number. Slow and plain; the conversions use them for long texts and for
// magnitudes far from 1, which are rare.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tavimo::big {

__extension__ typedef unsigned __int128 U128;

class BigInteger {
 public:
  BigInteger() = default;
  explicit BigInteger(U128 value) {
    while (value != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(value));
      value >>= 32;
    }
  }

  bool IsZero() const noexcept { return limbs_.empty(); }

  // this = this * factor + addend
  void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t t = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  // Divides by `divisor` in place; returns the remainder.
  std::uint32_t DivideSmall(std::uint32_t divisor) {
    std::uint64_t rest = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      const std::uint64_t t = (rest << 32) | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(t / divisor);
      rest = t % divisor;
    }
    Trim();
    return static_cast<std::uint32_t>(rest);
  }

  void ShiftLeft(long bits) {
    if (IsZero() || bits <= 0) return;
    const auto whole = static_cast<std::size_t>(bits / 32);
    const int part = static_cast<int>(bits % 32);
    if (part != 0) {
      std::uint32_t carry = 0;
      for (std::uint32_t& limb : limbs_) {
        const std::uint32_t next = limb >> (32 - part);
        limb = (limb << part) | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0);
  }

  long BitLength() const noexcept {
    if (IsZero()) return 0;
    return static_cast<long>(limbs_.size() - 1) * 32 + (32 - __builtin_clz(limbs_.back()));
  }

  // The top 64 bits, the number taken as floor(this / 2^(BitLength - 64))
  // (shifted up when it is shorter). Whether bits were cut off is `inexact`.
  std::uint64_t Top64(bool& inexact) const noexcept {
    const long length = BitLength();
    std::uint64_t top = 0;
    inexact = false;
    for (long bit = length - 1, taken = 0; taken < 64; --bit, ++taken) {
      top <<= 1;
      if (bit >= 0) top |= (limbs_[static_cast<std::size_t>(bit / 32)] >> (bit % 32)) & 1;
    }
    for (long bit = length - 65; bit >= 0 && !inexact; --bit) {
      inexact = ((limbs_[static_cast<std::size_t>(bit / 32)] >> (bit % 32)) & 1) != 0;
    }
    return top;
  }

  friend BigInteger operator*(const BigInteger& a, const BigInteger& b) {
    BigInteger product;
    if (a.IsZero() || b.IsZero()) return product;
    product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
        const std::uint64_t t = std::uint64_t{a.limbs_[i]} * b.limbs_[j] + product.limbs_[i + j] + carry;
        product.limbs_[i + j] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
      }
      product.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    product.Trim();
    return product;
  }

  friend int Compare(const BigInteger& a, const BigInteger& b) noexcept {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

  // The decimal digits, without leading zeros ("" for zero).
  std::string Decimal() const {
    BigInteger rest = *this;
    std::string reversed;
    while (!rest.IsZero()) {
      std::uint32_t chunk = rest.DivideSmall(1000000000);
      for (int k = 0; k < 9; ++k) {
        reversed.push_back(static_cast<char>('0' + chunk % 10));
        chunk /= 10;
      }
    }
    while (!reversed.empty() && reversed.back() == '0') reversed.pop_back();
    return {reversed.rbegin(), reversed.rend()};
  }

  // base^exponent, by repeated multiplication with the largest power of
  // `base` that fits a limb.
  static BigInteger Power(std::uint32_t base, long exponent) {
    BigInteger result(1);
    std::uint32_t chunk = 1;
    int inChunk = 0;
    while (std::uint64_t{chunk} * base <= 0xFFFFFFFFu) {
      chunk *= base;
      ++inChunk;
    }
    for (; exponent >= inChunk; exponent -= inChunk) result.MultiplyAdd(chunk, 0);
    for (; exponent > 0; --exponent) result.MultiplyAdd(base, 0);
    return result;
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

}  // namespace tavimo::big
