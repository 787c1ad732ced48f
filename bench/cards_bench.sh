#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times hands of more than four cards as a user runs them, whole processes:
#   - solve --target 24 1 2 3 4 5 6, every line written (30965760 candidates);
#   - batch --cards 5 over every five-card hand of 1..13 (6188 hands);
# and the peak memory of each (GNU time's maximum resident set size).
#
#   bench/cards_bench.sh [RUNS] [PATH/TO/tavimo-cli]
set -euo pipefail

runs=${1:-5}
source "$(dirname "$0")/common.sh"
find_cli cards_bench "${2:-}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk 'BEGIN { for (a = 1; a <= 13; a++) for (b = a; b <= 13; b++) for (c = b; c <= 13; c++)
               for (d = c; d <= 13; d++) for (e = d; e <= 13; e++) print a, b, c, d, e }' > "$work/five"
echo "five-card hands: $(wc -l < "$work/five"), cli: $cli, cores: $(nproc)"


# Runs the command (stdin from $1) and prints "wall-seconds peak-KiB".
measure() {
  local input=$1
  shift
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" < "$input" > "$work/out" 2> /dev/null || true
  cat "$work/time"
}

six_wall=(); six_peak=(); five_wall=(); five_peak=()
for ((i = 1; i <= runs; i++)); do
  read -r w m < <(measure /dev/null "$cli" solve --target 24 1 2 3 4 5 6)
  six_wall+=("$w"); six_peak+=("$m")
  lines=$(wc -l < "$work/out")
  read -r w m < <(measure "$work/five" "$cli" batch --cards 5 --jobs 1)
  five_wall+=("$w"); five_peak+=("$m")
  echo "run $i: solve six cards ${six_wall[-1]} s ($lines lines), batch --cards 5 ${five_wall[-1]} s"
done
echo "median: solve --target 24 1 2 3 4 5 6 $(printf '%s\n' "${six_wall[@]}" | median) s," \
  "peak $(printf '%s\n' "${six_peak[@]}" | median) KiB"
echo "median: batch --cards 5 --jobs 1, 6188 hands $(printf '%s\n' "${five_wall[@]}" | median) s," \
  "peak $(printf '%s\n' "${five_peak[@]}" | median) KiB"
