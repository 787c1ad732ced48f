#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# batch as a stage of GNU parallel: the input split into blocks, each block
# solved by its own process, the output put back in order, must be the
# output of one process, byte for byte. Exits 77 (skipped) without parallel.
set -euo pipefail
cli=$1
command -v parallel >/dev/null || { echo "GNU parallel is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every hand of a deck, some with a target of their own, and a few invalid.
awk 'BEGIN { for (a = 1; a <= 13; a++) for (b = a; b <= 13; b++)
             for (c = b; c <= 13; c++) for (d = c; d <= 13; d++) {
               t = (a * b + c + d) % 7 == 0 ? " " (a + b) : ""
               print a, b, c, d t }
             print "x 1 2 3"; print "1 2 3" }' > "$work/hands"
"$cli" batch --distinct < "$work/hands" > "$work/one" 2>/dev/null || true
parallel --will-cite --pipe --keep-order -N 97 "$cli" batch --distinct \
  < "$work/hands" > "$work/many" 2>/dev/null || true
cmp "$work/one" "$work/many"

# Five cards each, as batch --cards 5 reads them.
awk 'BEGIN { n = 0; for (a = 1; a <= 9; a += 2) for (b = a; b <= 9; b += 2)
             for (c = b; c <= 9; c += 3) print a, b, c, 4, 6 }' > "$work/five"
"$cli" batch --cards 5 < "$work/five" > "$work/one5" 2>/dev/null
parallel --will-cite --pipe --keep-order -N 7 "$cli" batch --cards 5 < "$work/five" > "$work/many5" 2>/dev/null
cmp "$work/one5" "$work/many5"
echo "parallel output is the output of one process ($(wc -l < "$work/one") and $(wc -l < "$work/one5") lines)"
