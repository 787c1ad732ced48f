# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the timing scripts: `source "$(dirname "$0")/common.sh"`.

# Sets `cli` to the tavimo-cli to time: the path given, or the one in
# build/ or build-cli/; ends the script when there is none. $1: the
# script's name for the message, $2: a path or nothing.
find_cli() {
  local name=$1
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  cli=${2:-}
  if [[ -z "$cli" ]]; then
    for candidate in "$here/build/bin/tavimo-cli" "$here/build-cli/bin/tavimo-cli"; do
      if [[ -x "$candidate" ]]; then cli=$candidate; break; fi
    done
  fi
  if [[ -z "$cli" || ! -x "$cli" ]]; then
    echo "$name: tavimo-cli not found; build it or pass its path" >&2
    exit 1
  fi
}

# Writes every four-card hand of a deck (values 1..13, a <= b <= c <= d:
# 1820 hands) to the file $1.
write_deck() {
  awk 'BEGIN { for (a = 1; a <= 13; a++) for (b = a; b <= 13; b++)
                 for (c = b; c <= 13; c++) for (d = c; d <= 13; d++)
                   print a, b, c, d }' > "$1"
}

# The median of the numbers on standard input, one a line.
median() {
  sort -n | awk '{ v[NR] = $1 }
    END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
