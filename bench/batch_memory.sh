#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak resident memory and time of `tavimo-cli batch` on large inputs, to
# show that memory does not grow with the input:
#   - LINES copies of the hand "1 2 3 4" (default 1000000; the figure in the
#     notes is for 10000000, which takes a while),
#   - LINES invalid hands ("x 2 3 4"), which cost no search, so the reading
#     and writing alone are measured,
#   - one line of 100 MB followed by a hand.
#
#   bench/batch_memory.sh [LINES] [PATH/TO/tavimo-cli]
set -euo pipefail

lines=${1:-1000000}
source "$(dirname "$0")/common.sh"
find_cli batch_memory "${2:-}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "peak RSS, wall time, exit status" of the batch fed by the command.
measure() {
  local label=$1 feed=$2
  set +e
  bash -c "$feed" | /usr/bin/time -f '%M %e %x' -o "$work/time" "$cli" batch > /dev/null 2> "$work/err"
  set -e
  read -r kb seconds status < <(tail -n 1 "$work/time")
  printf '%-28s peak %6.1f MB  %8.2f s  exit %s  (%s)\n' "$label" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" \
    "$seconds" "$status" "$(tail -n 1 "$work/err")"
}

echo "cli: $cli, cores: $(nproc)"
measure "$lines x '1 2 3 4'" "yes '1 2 3 4' | head -n $lines"
measure "$lines x 'x 2 3 4'" "yes 'x 2 3 4' | head -n $lines"
measure "one 100 MB line" "yes '1' | tr -d '\\n' | head -c 100000000; echo; echo 3 3 8 8"
