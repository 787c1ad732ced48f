#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Paired runs of two tavimo-cli builds on the same input: `batch --jobs 1`
# over a deck of four-card hands repeated ten times (18,200 hands), both
# pinned to one core, in turns (the order swapped every pair, so that a
# drift of the machine's speed stays out of the ratio). The two must print
# the same.
#
#   bench/paired_batch_bench.sh BEFORE AFTER [PAIRS] [CORE] [-- BATCH-ARGS...]
#
# Prints each pair's times, both medians and the median of the per-pair
# ratios AFTER / BEFORE.
set -euo pipefail

before=$1
after=$2
pairs=${3:-10}
core=${4:-$(($(nproc) - 1))}
shift $(($# < 4 ? $# : 4))
[[ ${1:-} == -- ]] && shift
source "$(dirname "$0")/common.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
write_deck "$work/deck"
for ((i = 0; i < 10; i++)); do cat "$work/deck"; done > "$work/hands"
echo "hands: $(wc -l < "$work/hands"), core: $core, args: batch --jobs 1 $*"
lscpu | grep -m1 'Model name' || true

# Runs one batch and prints its wall time in seconds.
timed() {
  local cli=$1 out=$2
  shift 2
  local start end
  start=$(date +%s.%N)
  taskset -c "$core" "$cli" batch --jobs 1 "$@" < "$work/hands" > "$out" 2> /dev/null
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }'
}

times_before=()
times_after=()
ratios=()
for ((i = 1; i <= pairs; i++)); do
  if ((i % 2)); then
    b=$(timed "$before" "$work/before.out" "$@")
    a=$(timed "$after" "$work/after.out" "$@")
  else
    a=$(timed "$after" "$work/after.out" "$@")
    b=$(timed "$before" "$work/before.out" "$@")
  fi
  if ! cmp -s "$work/before.out" "$work/after.out"; then
    echo "paired_batch_bench: the two outputs differ" >&2
    exit 1
  fi
  times_before+=("$b")
  times_after+=("$a")
  ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }')")
  echo "pair $i: before ${b} s, after ${a} s, ratio ${ratios[-1]}"
done
echo "median: before $(printf '%s\n' "${times_before[@]}" | median) s," \
  "after $(printf '%s\n' "${times_after[@]}" | median) s over $pairs pairs; outputs identical"
echo "median ratio after / before: $(printf '%s\n' "${ratios[@]}" | median)"
