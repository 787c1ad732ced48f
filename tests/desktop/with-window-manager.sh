#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a fresh Xvfb display under the openbox window manager,
# then stops both. Exits 77 (a skip for CTest) with a message saying why
# when the display or the window manager cannot start, so that a machine
# without them never reports a pass it did not earn.
# Usage: with-window-manager.sh [--dpi N] [--size WxH] COMMAND [ARG...]
set -uo pipefail

dpi=120
size=1280x1024
while [[ $# -gt 0 ]]; do
  case $1 in
    --dpi) dpi=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    *) break ;;
  esac
done

skip() {
  echo "SKIPPED: $*" >&2
  exit 77
}

for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/deps.sh installs it)"
done

work=$(mktemp -d)
xvfb_pid=
wm_pid=
cleanup() {
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT

stop_display() {
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  wm_pid=
  xvfb_pid=
}

# Starts Xvfb on a free display and openbox on it; fails when either does
# not come up within ten seconds.
start_display() {
  # Xvfb picks a free display number and writes it to the descriptor.
  : >"$work/display"
  exec {displayfd}>"$work/display"
  Xvfb -displayfd "$displayfd" -screen 0 "${size}x24" -dpi "$dpi" -nolisten tcp \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec {displayfd}>&-
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ ! -s $work/display ]]; then
    why="Xvfb could not start a display"
    return 1
  fi
  export DISPLAY=:$(head -n1 "$work/display")

  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  why="openbox did not take over display $DISPLAY"
  return 1
}

# Another server starting at the same moment can take the display number
# Xvfb chose; a second or third attempt gets another one.
why=
for attempt in 1 2 3; do
  start_display && break
  stop_display
  if ((attempt == 3)); then
    cat "$work/xvfb.log" "$work/openbox.log" >&2 2>/dev/null
    skip "$why"
  fi
  sleep 0.5
done

export QT_QPA_PLATFORM=xcb
export QT_FONT_DPI=$dpi
"$@"
