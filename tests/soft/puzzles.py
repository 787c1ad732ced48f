#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the inputs of the differential run, the same on every run.

  puzzles.py deck                 the 1820 hands of four cards 1..13
  puzzles.py random N SEED CARDS  N random hands of CARDS cards with a target
  puzzles.py calc                 long decimal texts and sums of them
"""
import itertools
import random
import sys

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
    else:
        sys.exit(f"unknown kind {kind}")


main()
