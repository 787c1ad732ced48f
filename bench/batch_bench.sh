#!/usr/bin/env bash
# Times `tavimo-cli batch` over every four-card hand of a deck (values 1..13,
# 1820 hands) and checks that every run prints the same output.
#
#   bench/batch_bench.sh [RUNS] [PATH/TO/tavimo-cli]
#
# Prints each run's wall time, the median, and the batch summary.
set -euo pipefail

runs=${1:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
cli=${2:-}
if [[ -z "$cli" ]]; then
  for candidate in "$here/build/bin/tavimo-cli" "$here/build-cli/bin/tavimo-cli"; do
    if [[ -x "$candidate" ]]; then cli=$candidate; break; fi
  done
fi
if [[ -z "$cli" || ! -x "$cli" ]]; then
  echo "batch_bench: tavimo-cli not found; build it or pass its path" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Card values a <= b <= c <= d: 1820 hands.
awk 'BEGIN { for (a = 1; a <= 13; a++) for (b = a; b <= 13; b++)
               for (c = b; c <= 13; c++) for (d = c; d <= 13; d++)
                 print a, b, c, d }' > "$work/hands"
echo "hands: $(wc -l < "$work/hands"), cli: $cli, cores: $(nproc)"

times=()
for ((i = 1; i <= runs; i++)); do
  start=$(date +%s.%N)
  "$cli" batch < "$work/hands" > "$work/out.$i" 2> "$work/err.$i"
  end=$(date +%s.%N)
  t=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }')
  times+=("$t")
  echo "run $i: ${t} s"
  if ! cmp -s "$work/out.1" "$work/out.$i"; then
    echo "batch_bench: output of run $i differs from run 1" >&2
    exit 1
  fi
done

median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 }
  END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
echo "median: ${median} s over $runs runs; output identical across runs"
echo "summary: $(cat "$work/err.1")"
