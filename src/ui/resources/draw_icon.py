#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the program's icon, a red and a green felt-tip pen side by side,
as 16-colour XPM pictures of 32x32 and 16x16 pixels. Convert to PNG with
ImageMagick: convert tavimo-32.xpm -define png:bit-depth=4 PNG8:tavimo-32.png
"""

PALETTE = {
    ".": "None",
    "k": "#202020",  # outline
    "R": "#800000",  # red: dark, mid, light
    "r": "#E01010",
    "p": "#FF8080",
    "G": "#006000",  # green: dark, mid, light
    "g": "#10B020",
    "l": "#80FF80",
    "w": "#FFFFFF",  # body label and cone
    "s": "#C0C0C0",
    "d": "#808080",
}


def pen32(grid, left, dark, mid, light):
    """A pen 8 pixels wide, cap on top, felt tip at the bottom."""
    def put(x, y, c):
        grid[y][left + x] = c

    # Cap with a pocket clip on the right.
    for x in range(1, 7):
        put(x, 1, "k")
    for y in range(2, 10):
        put(0, y, "k")
        put(7, y, "k")
        for x in range(1, 7):
            put(x, y, mid)
        put(1, y, light)
        put(6, y, dark)
    for x in range(0, 8):
        put(x, 10, "k")
    # Barrel: white with a coloured band naming the ink.
    for y in range(11, 23):
        put(0, y, "k")
        put(7, y, "k")
        for x in range(1, 7):
            put(x, y, "w")
        put(6, y, "s")
    for y in range(14, 19):
        for x in range(1, 7):
            put(x, y, mid)
        put(1, y, light)
        put(6, y, dark)
    for x in range(0, 8):
        put(x, 23, "k")
    # Cone narrowing to the tip.
    for y, (a, b) in zip(range(24, 27), [(1, 6), (2, 5), (2, 5)]):
        put(a - 1, y, "k")
        put(b + 1, y, "k")
        for x in range(a, b + 1):
            put(x, y, "s")
        put(b, y, "d")
    # Felt tip.
    for y in range(27, 30):
        put(2, y, "k")
        put(5, y, "k")
        put(3, y, mid)
        put(4, y, dark)
    put(3, 30, "k")
    put(4, 30, "k")


def pen16(grid, left, dark, mid, light):
    """A pen 5 pixels wide for the small picture."""
    def put(x, y, c):
        grid[y][left + x] = c

    for x in range(1, 4):
        put(x, 0, "k")
    for y in range(1, 5):
        put(0, y, "k")
        put(4, y, "k")
        put(1, y, light)
        put(2, y, mid)
        put(3, y, dark)
    for x in range(5):
        put(x, 5, "k")
    for y in range(6, 11):
        put(0, y, "k")
        put(4, y, "k")
        for x in range(1, 4):
            put(x, y, "w")
    for y in range(7, 9):
        put(1, y, light)
        put(2, y, mid)
        put(3, y, dark)
    for x in range(5):
        put(x, 11, "k")
    put(0, 12, "k")
    put(1, 12, "s")
    put(2, 12, "s")
    put(3, 12, "d")
    put(4, 12, "k")
    put(1, 13, "k")
    put(2, 13, mid)
    put(3, 13, "k")
    put(2, 14, "k")


def xpm(name, grid):
    used = sorted({c for row in grid for c in row})
    lines = [f"/* XPM */", f"static char *{name}[] = {{",
             f'"{len(grid[0])} {len(grid)} {len(used)} 1",']
    lines += [f'"{c} c {PALETTE[c]}",' for c in used]
    lines += [f'"{"".join(row)}",' for row in grid]
    lines[-1] = lines[-1].rstrip(",")
    lines.append("};")
    return "\n".join(lines) + "\n"


big = [["."] * 32 for _ in range(32)]
pen32(big, 6, "R", "r", "p")
pen32(big, 18, "G", "g", "l")
small = [["."] * 16 for _ in range(16)]
pen16(small, 2, "R", "r", "p")
pen16(small, 9, "G", "g", "l")
assert len(PALETTE) <= 16
open("tavimo-32.xpm", "w").write(xpm("tavimo_32", big))
open("tavimo-16.xpm", "w").write(xpm("tavimo_16", small))
