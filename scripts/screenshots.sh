#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shows both windows on an Xvfb screen at 120 DPI under the openbox window
# manager and saves what the screen shows: docs/screenshot-desktop.png (the
# main window after a solved run, with its frame), docs/screenshot-main.png and docs/screenshot-calculator.png
# (the windows' client areas) and docs/screenshot-practice.png (the practice
# window with a hand, a wrong answer and a hint, with its frame).
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
# All pictures (start-up, solved, calculator, message box and the whole
# screen with it, and the practice window's states: practice-miss.png,
# -hints, -solved, -answers, -paused, -challenge-end, -help, -wide) stay in
# OUT_DIR (a temporary directory by default). TAVIMO_SCREENSHOT_LOOK=dark or
# =sheet takes them under a dark palette or style sheet.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$(mktemp -d)}
tool=$build/bin/tavimo-screenshots

if [[ ! -x $tool ]]; then
  cmake -S "$root" -B "$build" >/dev/null
  cmake --build "$build" -j2 --target tavimo-screenshots
fi

mkdir -p "$out" "$root/docs"
LANG=C.UTF-8 "$root/tests/desktop/with-window-manager.sh" --dpi 120 "$tool" "$out"

cp "$out/desktop.png" "$root/docs/screenshot-desktop.png"
cp "$out/main-solved.png" "$root/docs/screenshot-main.png"
cp "$out/calculator.png" "$root/docs/screenshot-calculator.png"
cp "$out/practice-desktop.png" "$root/docs/screenshot-practice.png"
echo "pictures in $out; docs/screenshot-desktop.png, docs/screenshot-main.png, docs/screenshot-calculator.png and docs/screenshot-practice.png updated"
