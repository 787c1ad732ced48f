#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the manual page of tavimo-cli from the built program's own help,
# so that the page follows whatever --help says: help2man turns the general
# help into the page, and each command's help becomes a subsection.
# Usage: man-page.sh TAVIMO_CLI VERSION OUTPUT
set -euo pipefail
cli=$1
version=$2
out=$3

include=$(mktemp)
trap 'rm -f "$include"' EXIT
{
  echo '[COMMANDS IN DETAIL]'
  # The commands are the words that start the lines of the help's
  # "Commands:" list.
  commands=$(LC_ALL=C "$cli" --help |
    awk '/^Commands:/ { on = 1; next } on && /^$/ { exit } on && /^  [a-z]/ { print $1 }')
  for command in $commands; do
    echo ".SS $command"
    echo '.nf'
    # Backslashes and leading dots mean something to roff.
    LC_ALL=C "$cli" "$command" --help | sed -e 's/\\/\\e/g' -e 's/^\./\\\&./'
    echo '.fi'
  done
  echo '[COPYRIGHT]'
  echo 'Copyright 2026 The Tavimo project.'
  echo 'License GPL-3.0-or-later: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl-3.0.html>.'
  echo 'This is free software: you are free to change and redistribute it.'
  echo 'There is NO WARRANTY, to the extent permitted by law.'
} >"$include"

LC_ALL=C help2man --no-info --no-discard-stderr --version-string="$version" \
  --name='solve the 24-points puzzle and compute expressions' \
  --section=1 --include="$include" --output="$out" "$cli"
