#!/usr/bin/env bash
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
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the descriptor.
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
  cat "$work/xvfb.log" >&2
  skip "Xvfb could not start a display"
fi
export DISPLAY=:$(head -n1 "$work/display")

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  cat "$work/openbox.log" >&2
  skip "openbox did not take over display $DISPLAY"
fi

export QT_QPA_PLATFORM=xcb
export QT_FONT_DPI=$dpi
"$@"
