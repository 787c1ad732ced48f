#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the constants of src/extended/elementary.cpp: each value rounded
once, to nearest even, to the x87 format (a 64-bit significand) or to a
double, from 200 digits computed by mpmath.

    python3 scripts/elementary_tables.py > /tmp/tables.txt
"""
import mpmath

mpmath.mp.dps = 200


def bits(value, significant=64, truncate=False):
    """(significand, sign and biased exponent) of value != 0, rounded to
    `significant` bits and written as an x87 significand (the integer bit is
    bit 63)."""
    value = mpmath.mpf(value)
    if value < 0:
        significand, field = bits(-value, significant, truncate)
        return significand, field | 0x8000
    exponent = int(mpmath.floor(mpmath.log(value, 2)))
    scaled = value / mpmath.mpf(2) ** exponent
    if scaled >= 2:
        scaled /= 2
        exponent += 1
    if scaled < 1:
        scaled *= 2
        exponent -= 1
    whole = scaled * mpmath.mpf(2) ** (significant - 1)
    integer = int(mpmath.floor(whole))
    rest = whole - integer
    if not truncate and (rest > 0.5 or (rest == 0.5 and integer % 2 == 1)):
        integer += 1
    if integer >> significant:
        integer >>= 1
        exponent += 1
    return integer << (64 - significant), exponent + 16383


def value_of(significand, field):
    sign = -1 if field & 0x8000 else 1
    return sign * mpmath.mpf(significand) * mpmath.mpf(2) ** ((field & 0x7FFF) - 16383 - 63)


def line(name, value, significant=64, truncate=False):
    significand, field = bits(value, significant, truncate)
    print(f"{name} = {{0x{significand:016X}, 0x{field:04X}}}")
    return value_of(significand, field)


ln2 = mpmath.log(2)


def double(name, value):
    """A constant the code keeps as a double: its hex text, rounded once."""
    print(f"{name} = {float(value).hex()}")
    return mpmath.mpf(float(value))


step = ln2 / 64
high = line("expStepHigh (47 bits)", step, 47)
double("expStepHigh", high)
double("expStepLow", step - high)
double("64/ln2", 64 / ln2)
ln2_high = line("ln2High (52 bits, truncated)", ln2, 52, truncate=True)
double("ln2High", ln2_high)
double("ln2Low", ln2 - ln2_high)
line("log2(e)", 1 / ln2)
print("2^(j/64):")
for j in range(64):
    significand, field = bits(mpmath.mpf(2) ** (mpmath.mpf(j) / 64))
    print(f"    {{0x{significand:016X}, 0x{field:04X}}},")
print("ln(j/128), log2(j/128) for j = 91..181:")
for j in range(91, 182):
    if j == 128:
        print("    {{0, 0}, {0, 0}},")
        continue
    f = mpmath.mpf(j) / 128
    a, b = bits(mpmath.log(f)), bits(mpmath.log(f, 2))
    print(f"    {{{{0x{a[0]:016X}, 0x{a[1]:04X}}}, {{0x{b[0]:016X}, 0x{b[1]:04X}}}}},")
