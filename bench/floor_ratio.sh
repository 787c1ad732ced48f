#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The search engine against the floor: `tavimo-cli batch --jobs 1` and the
# straight-line floor program (bench/floor.cpp: three operations per shape,
# no texts, no sharing) over every four-card hand of a deck (1820 hands),
# in turns, several runs each. Checks that both count the same solutions
# per hand, then prints both medians and their ratio (below 1 means the
# engine beats the floor).
#
#   bench/floor_ratio.sh [RUNS] [BUILD_DIR]
set -euo pipefail

runs=${1:-7}
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${2:-$here/build}/bin
for program in "$bin/tavimo-cli" "$bin/floor"; do
  if [[ ! -x "$program" ]]; then
    echo "floor_ratio: $program not found; build the project first" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/common.sh"
write_deck "$work/hands"

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" < "$work/hands" > "$work/out" 2> /dev/null
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }'
}

median() {
  sort -n | awk '{ v[NR] = $1 }
    END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.4f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

"$bin/tavimo-cli" batch --jobs 1 < "$work/hands" 2> /dev/null | cut -f1,2 > "$work/engine.counts"
"$bin/floor" < "$work/hands" > "$work/floor.counts"
if ! cmp -s "$work/engine.counts" "$work/floor.counts"; then
  echo "floor_ratio: the engine and the floor count different solutions" >&2
  diff "$work/engine.counts" "$work/floor.counts" | head >&2
  exit 1
fi

engine=()
floor=()
for ((i = 1; i <= runs; i++)); do
  engine+=("$(seconds "$bin/tavimo-cli" batch --jobs 1)")
  floor+=("$(seconds "$bin/floor")")
  echo "run $i: batch --jobs 1 ${engine[-1]} s, floor ${floor[-1]} s"
done
engine_median=$(printf '%s\n' "${engine[@]}" | median)
floor_median=$(printf '%s\n' "${floor[@]}" | median)
echo "median over $runs runs: batch --jobs 1 ${engine_median} s, floor ${floor_median} s"
echo "batch / floor: $(awk -v a="$engine_median" -v b="$floor_median" 'BEGIN { printf "%.2f", a / b }')"
