#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `tavimo-cli batch` and `tavimo-cli batch --rate` over every
# four-card hand of a deck (values 1..13, 1820 hands), in turns, and checks
# that --rate only adds its two columns.
#
#   bench/batch_rate_bench.sh [RUNS] [PATH/TO/tavimo-cli] [JOBS]
#
# Prints each run's wall times, both medians and their ratio.
set -euo pipefail

runs=${1:-5}
source "$(dirname "$0")/common.sh"
find_cli batch_rate_bench "${2:-}"
jobs=${3:-$(nproc)}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
write_deck "$work/hands"
echo "hands: $(wc -l < "$work/hands"), cli: $cli, jobs: $jobs, cores: $(nproc)"


timed_batch() {
  local out=$1
  shift
  local start end
  start=$(date +%s.%N)
  "$cli" batch --jobs "$jobs" "$@" < "$work/hands" > "$out" 2> /dev/null
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }'
}

plain=()
rated=()
for ((i = 1; i <= runs; i++)); do
  # Alternating the two keeps a drift of the machine's speed out of the ratio.
  p=$(timed_batch "$work/out")
  r=$(timed_batch "$work/rout" --rate)
  plain+=("$p")
  rated+=("$r")
  echo "run $i: batch ${p} s, batch --rate ${r} s"
done
# Without columns 3 and 4, --rate's lines are batch's.
if ! cmp -s "$work/out" <(awk -F'\t' -v OFS='\t' 'NF == 5 { print $1, $2, $5; next } { print }' "$work/rout"); then
  echo "batch_rate_bench: --rate changed more than its columns" >&2
  exit 1
fi
pm=$(printf '%s\n' "${plain[@]}" | median)
rm_=$(printf '%s\n' "${rated[@]}" | median)
echo "median: batch ${pm} s, batch --rate ${rm_} s over $runs runs"
echo "--rate / plain: $(awk -v a="$rm_" -v b="$pm" 'BEGIN { printf "%.2f", a / b }')"
