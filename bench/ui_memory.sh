#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Memory of the windows, measured with bench/ui/ui_memory_driver on the
# offscreen platform:
#   1. peak resident memory of an idle start-up, of one slow run of the
#      default puzzle and of five slow runs in a row (/usr/bin/time -v);
#   2. resident memory over a series of runs of every kind (the driver's
#      own reports after runs 1, 10, N/2 and N);
#   3. what valgrind's leak checker finds lost after 1 run and after N runs.
#
# Usage: bench/ui_memory.sh [BUILD_DIR]     (default: build)
#   RUNS=200        runs in the series (step 2 and 3)
#   SKIP_VALGRIND=1 leave out step 3 (about a minute for 200 runs)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
runs=${RUNS:-200}
driver=$build/bin/ui_memory_driver
if [[ ! -x $driver ]]; then
  echo "no $driver; build it with: cmake --build $build --target ui_memory_driver" >&2
  exit 1
fi

export QT_QPA_PLATFORM=offscreen QT_FONT_DPI=120 LANG=C LC_ALL=C
# Keep the platform plugin's notes about unsupported calls out of the report.
export QT_LOGGING_RULES="qt.qpa.*=false"

# The median over three starts of the peak resident memory, in KiB.
peak_kib() {
  local samples=()
  for _ in 1 2 3; do
    samples+=("$(/usr/bin/time -v "$driver" "$@" 2>&1 >/dev/null |
      awk -F': ' '/Maximum resident set size/ {print $2}')")
  done
  printf '%s\n' "${samples[@]}" | sort -n | sed -n 2p
}

echo "== Peak resident memory (median of 3 starts)"
idle=$(peak_kib idle)
slow1=$(peak_kib slow 1)
slow5=$(peak_kib slow 5)
printf '  idle start-up        %8d KiB\n' "$idle"
printf '  one slow run         %8d KiB  (%+d KiB over idle)\n' "$slow1" $((slow1 - idle))
printf '  five slow runs       %8d KiB  (%+d KiB over one)\n' "$slow5" $((slow5 - slow1))

echo
echo "== Resident memory over $runs runs of every kind"
"$driver" mixed "$runs" 2>/dev/null | sed 's/^/  /'

if [[ ${SKIP_VALGRIND:-0} != 1 ]]; then
  if ! command -v valgrind >/dev/null; then
    echo "valgrind is not installed; step 3 left out" >&2
    exit 0
  fi
  echo
  echo "== valgrind --leak-check=full"
  logs=$(mktemp -d)
  trap 'rm -rf "$logs"' EXIT
  for n in 1 "$runs"; do
    valgrind --leak-check=full --num-callers=40 --log-file="$logs/$n.log" \
      "$driver" mixed "$n" >/dev/null 2>&1
    summary() { awk -F': +' -v kind="$1" '$0 ~ kind": " {print $2; exit}' "$logs/$n.log"; }
    printf '  %4s runs: definitely lost %s; indirectly lost %s; possibly lost %s; still reachable %s\n' \
      "$n" "$(summary 'definitely lost')" "$(summary 'indirectly lost')" \
      "$(summary 'possibly lost')" "$(summary 'still reachable')"
  done
  # Loss records that pass through the program's own code, if any.
  if grep -q "definitely lost in" "$logs/$runs.log"; then
    echo "  definitely lost records after $runs runs:"
    awk '/definitely lost in/ {show=1} /^==[0-9]+== $/ {show=0} show' "$logs/$runs.log" |
      sed 's/^==[0-9]*== /    /' | head -60
  fi
fi
