#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `tavimo-cli batch` and `tavimo-cli batch --distinct` over every
# four-card hand of a deck (values 1..13, 1820 hands), in turns, and checks
# that every run of each prints the same output and that --distinct only
# adds its column.
#
#   bench/batch_bench.sh [RUNS] [PATH/TO/tavimo-cli]
#
# Prints each run's wall times, both medians, their ratio, and the summary.
set -euo pipefail

runs=${1:-5}
source "$(dirname "$0")/common.sh"
find_cli batch_bench "${2:-}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

write_deck "$work/hands"
echo "hands: $(wc -l < "$work/hands"), cli: $cli, cores: $(nproc)"


# Runs one batch and prints its wall time in seconds.
timed_batch() {
  local out=$1 err=$2
  shift 2
  local start end
  start=$(date +%s.%N)
  "$cli" batch "$@" < "$work/hands" > "$out" 2> "$err"
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }'
}

# Builds from before --distinct are timed without it.
with_distinct=1
"$cli" batch --help | grep -q -- '--distinct' || with_distinct=0

plain=()
distinct=()
for ((i = 1; i <= runs; i++)); do
  # Alternating the two keeps a drift of the machine's speed out of the ratio.
  t=$(timed_batch "$work/out.$i" "$work/err.$i")
  plain+=("$t")
  if ((with_distinct)); then
    d=$(timed_batch "$work/dout.$i" "$work/derr.$i" --distinct)
  else
    d=0; : > "$work/dout.$i"
  fi
  distinct+=("$d")
  echo "run $i: batch ${t} s, batch --distinct ${d} s"
  if ! cmp -s "$work/out.1" "$work/out.$i" || ! cmp -s "$work/dout.1" "$work/dout.$i"; then
    echo "batch_bench: output of run $i differs from run 1" >&2
    exit 1
  fi
done
if ((with_distinct)) && ! cmp -s "$work/out.1" <(awk -F'\t' -v OFS='\t' '{ if (NF == 4) $3 = ""; print }' "$work/dout.1" |
                             sed 's/\t\t/\t/'); then
  echo "batch_bench: --distinct changed more than its column" >&2
  exit 1
fi

plain_median=$(printf '%s\n' "${plain[@]}" | median)
if ((!with_distinct)); then
  echo "median: batch ${plain_median} s over $runs runs (no --distinct in this build);" \
    "output identical across runs"
  echo "summary: $(cat "$work/err.1")"
  exit 0
fi
distinct_median=$(printf '%s\n' "${distinct[@]}" | median)
echo "median: batch ${plain_median} s, batch --distinct ${distinct_median} s over $runs runs;" \
  "output identical across runs"
echo "--distinct / plain: $(awk -v a="$distinct_median" -v b="$plain_median" 'BEGIN { printf "%.2f", a / b }')"
echo "summary: $(cat "$work/err.1")"
