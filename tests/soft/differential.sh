#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Holds one tavimo-cli to another byte for byte: the software-format or the
# arm64 build to the x87 build. Every command's output and exit status must
# be the same.
#
#   differential.sh REFERENCE CANDIDATE [SCALE]
#
# REFERENCE and CANDIDATE are commands (a path, or "qemu-aarch64 -L ... path"
# quoted as one word). SCALE (default 1) multiplies the random puzzles'
# counts; the deck runs whole at every scale.
set -euo pipefail

reference=$1
candidate=$2
scale=${3:-1}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

checks=0
failures=0
# compare NAME INPUT ARGS...: runs both on INPUT with ARGS, compares.
compare() {
  local name=$1 input=$2
  shift 2
  local rc_ref=0 rc_cand=0
  # shellcheck disable=SC2086
  $reference "$@" <"$input" >"$work/ref.out" 2>"$work/ref.err" || rc_ref=$?
  # shellcheck disable=SC2086
  $candidate "$@" <"$input" >"$work/cand.out" 2>"$work/cand.err" || rc_cand=$?
  checks=$((checks + 1))
  if [[ $rc_ref != "$rc_cand" ]] || ! cmp -s "$work/ref.out" "$work/cand.out" ||
      ! cmp -s "$work/ref.err" "$work/cand.err"; then
    failures=$((failures + 1))
    echo "DIFFERS: $name ($*): exit $rc_ref against $rc_cand"
    diff "$work/ref.out" "$work/cand.out" | head -n 10 || true
    diff "$work/ref.err" "$work/cand.err" | head -n 4 || true
  fi
}

python3 "$here/puzzles.py" deck >"$work/deck"
python3 "$here/puzzles.py" random $((2000 * scale)) 1 4 >"$work/four"
python3 "$here/puzzles.py" random $((100 * scale)) 2 5 >"$work/five"
python3 "$here/puzzles.py" random $((20 * scale)) 3 6 >"$work/six"
python3 "$here/puzzles.py" calc >"$work/calc"
python3 "$here/puzzles.py" quarter-hands >"$work/quarter-hands"
: >"$work/empty"
lines=$(($(wc -l <"$work/deck") + $(wc -l <"$work/four") + $(wc -l <"$work/five") + $(wc -l <"$work/six")))

for t in 24 10 36 -24 0.5 100000000000000000000; do
  compare "deck, target $t" "$work/deck" batch --jobs 2 --target "$t"
done
compare "deck, distinct" "$work/deck" batch --jobs 2 --distinct
compare "deck, rated" "$work/deck" batch --jobs 2 --rate --distinct
compare "deck, rated, target 10" "$work/deck" batch --jobs 2 --rate --target 10
compare "random four" "$work/four" batch --jobs 2
compare "random four, rated" "$work/four" batch --jobs 2 --rate --distinct
compare "random five" "$work/five" batch --jobs 2 --cards 5
compare "random five, distinct" "$work/five" batch --jobs 2 --cards 5 --distinct
compare "random six" "$work/six" batch --jobs 2 --cards 6
for t in 0 1; do
  compare "three-quarter point cards, target $t" "$work/quarter-hands" batch --jobs 2 --target "$t"
done

# The first random hands one by one: every candidate's value (trace), and
# the list and rating of one hand.
n=0
while read -r a b c d t && ((n < 12 * scale)); do
  n=$((n + 1))
  compare "trace $a $b $c $d $t" "$work/empty" trace -- "$a" "$b" "$c" "$d" "$t"
  compare "solve $a $b $c $d $t" "$work/empty" solve --distinct -- "$a" "$b" "$c" "$d" "$t"
  compare "rate $a $b $c $d $t" "$work/empty" rate -- "$a" "$b" "$c" "$d" "$t"
done <"$work/four"

while read -r expression; do
  compare "calc ${expression:0:40}" "$work/empty" calc -- "$expression"
done <"$work/calc"

# Agreeing is not enough where the x87 build once took glibc's strtold: the
# two exact texts differ by the smallest subnormal, and each build says so.
quarter=$(python3 "$here/puzzles.py" quarter)
for program in "$reference" "$candidate"; do
  checks=$((checks + 1))
  # shellcheck disable=SC2086
  answer=$($program calc -- "$quarter" 2>&1) || true
  if [[ $answer != "3.64519953188247E-4951" ]]; then
    failures=$((failures + 1))
    echo "WRONG: calc of the three-quarter point by $program: $answer"
  fi
done

echo "differential: $checks runs over $lines hands, $failures differing"
((failures == 0))
