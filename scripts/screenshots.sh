#!/usr/bin/env bash
# Renders both windows under Xvfb at 120 DPI and saves the main window after
# a solved run and the calculator after a computation into docs/.
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
# All pictures (start-up, solved, calculator, message box) stay in OUT_DIR
# (a temporary directory by default) for a look.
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
QT_QPA_PLATFORM=xcb QT_FONT_DPI=120 LANG=C.UTF-8 \
  xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 120" "$tool" "$out"

cp "$out/main-solved.png" "$root/docs/screenshot-main.png"
cp "$out/calculator.png" "$root/docs/screenshot-calculator.png"
echo "pictures in $out; docs/screenshot-main.png and docs/screenshot-calculator.png updated"
