#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the site into web/dist: the core's module with emscripten (the
# wasm preset, only its two targets), the texts exported from the C++
# texts, the icons from the program's SVG and web/install, then Vite.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
export NODE_PATH=/usr/share/nodejs

strict=(-DTAVIMO_WERROR=OFF)
if [[ ${CI:-} == true ]]; then strict=(-DTAVIMO_WERROR=ON); fi
jobs=${TAVIMO_JOBS:-$(nproc)}
cmake --preset wasm "${strict[@]}" >/dev/null
cmake --build build-wasm -j"$jobs" --target tavimo-core tavimo-texts

generated=web/src/generated
mkdir -p "$generated" web/public/icons
cp build-wasm/bin/tavimo-core.mjs build-wasm/bin/tavimo-core.wasm "$generated"/
node --no-experimental-fetch build-wasm/bin/tavimo-texts.cjs >"$generated"/texts.json.new
mv "$generated"/texts.json.new "$generated"/texts.json
cp src/ui/resources/tavimo.svg web/public/icons/tavimo.svg
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" src/ui/resources/tavimo.svg -o web/public/icons/tavimo-"$size".png
done
# The installed app's icon for masks (a circle, a squircle), and the install
# sheet's screenshots (web/scripts/screenshots.mjs takes them).
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" web/install/tavimo-maskable.svg -o web/public/icons/tavimo-maskable-"$size".png
done
mkdir -p web/public/screenshots
cp web/install/screenshot-narrow.png web/install/screenshot-wide.png web/public/screenshots/

cd "$root/web"
# The packages of package-lock.json, installed again when it changed.
if [[ ! -d node_modules || package-lock.json -nt node_modules/.package-lock.json ]]; then
  npm ci --no-audit --no-fund
fi
npm run --silent build
