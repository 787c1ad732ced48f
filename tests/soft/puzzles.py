#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the inputs of the differential run, the same on every run.

  puzzles.py deck                 the 1820 hands of four cards 1..13
  puzzles.py random N SEED CARDS  N random hands of CARDS cards with a target
  puzzles.py calc                 long decimal texts and sums of them
  puzzles.py quarter              the difference of two exact texts that is
                                  the smallest subnormal, 3.64519953188247E-4951
  puzzles.py quarter-hands        hands with those two texts as cards
"""
import itertools
import random
import sys

# The exact texts of tiny powers of two run to thousands of digits.
if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)

# Values where the formats part: decimals, negatives, huge and tiny ones.
# (Cards take no exponent: 1e20 is written out.)
E20 = "1" + "0" * 20
SPECIAL = [E20, "-" + E20, "0.1", "0.3", "2.5", "-3.5", "18.86", "-5.1", "0.0000001", "0.333",
           "99999999999", "1" + "0" * 300, "0", "-0.5", "1.0000000001"]


def number(rng):
    pick = rng.random()
    if pick < 0.6:
        return str(rng.randint(1, 13))
    if pick < 0.72:
        return rng.choice(SPECIAL)
    if pick < 0.84:
        return f"{rng.randint(0, 13)}.{rng.choice(['5', '25', '1', '2', '75', '333'])}"
    if pick < 0.94:
        return str(rng.randint(-13, -1))
    zeros = "0" * rng.randint(1, 30)
    return f"{rng.randint(1, 9)}{zeros}" if rng.random() < 0.5 else f"0.{zeros}{rng.randint(1, 9)}"


def target(rng):
    pick = rng.random()
    if pick < 0.4:
        return "24"
    if pick < 0.7:
        return rng.choice(["10", "0", "-24", E20, "18.86", "0.5", "36", "-5.1", "1", "100"])
    return number(rng)


def exact_text(n, p):
    """The exact decimal text of n / 2^p: the digits of n x 5^p, p of them after the point."""
    digits = str(n * 5**p).rjust(p + 1, "0")
    return digits[:-p] + "." + digits[-p:]


def quarter():
    """(2^62 + 3/4) x 2^-16445 minus 2^-16383: glibc's strtold reads the first
    one step low, to 2^62 x 2^-16445, which leaves 0."""
    return exact_text(2**64 + 3, 16447) + "-" + exact_text(1, 16383)


def main():
    kind = sys.argv[1]
    if kind == "deck":
        for hand in itertools.combinations_with_replacement(range(1, 14), 4):
            print(*hand)
    elif kind == "random":
        count, seed, cards = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
        rng = random.Random(seed)
        for _ in range(count):
            print(*[number(rng) for _ in range(cards)], target(rng))
    elif kind == "calc":
        rng = random.Random(5)
        for _ in range(60):
            digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(20, 400)))
            point = rng.randint(0, len(digits))
            text = (digits[:point] or "0") + "." + digits[point:]
            print(text)
            print(f"{text}*3-{text}/7")
        # Just above and below a halfway point between two Extended values
        # near 1: 1 + 2^-64 written out in full, then nudged.
        half = "1.0000000000000000000542101086242752217003726400434970855712890625"
        for tail in ["", "0000000000000000000001", "", "-0.0000000000000000000000000000001"]:
            print(half + tail if not tail.startswith("-") else half + tail)
        print("1/3")
        print("2/3*3")
        print("(1e20+1)-1e20")
        print("1" + "0" * 4000 + "/7")
        print("0." + "0" * 4950 + "36451995318824746")
        print(quarter())
    elif kind == "quarter":
        print(quarter())
    elif kind == "quarter-hands":
        above, smallest_normal = quarter().split("-")
        for rest in ["1 2", "3 8", "1 1", "4 6"]:
            print(above, smallest_normal, rest)
    else:
        sys.exit(f"unknown kind {kind}")


main()
