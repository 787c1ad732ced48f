#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds what the room server runs on: the rooms' module of the core and
# the texts exporter (the wasm preset, only those targets), copied with the
# exported texts into web/rooms/generated, and the server's npm packages
# (web/rooms/package-lock.json). The site itself is web/scripts/build.sh's.
set -euo pipefail
cd "$(dirname "$0")/../../.."
export NODE_PATH=/usr/share/nodejs

strict=(-DTAVIMO_WERROR=OFF)
if [[ ${CI:-} == true ]]; then strict=(-DTAVIMO_WERROR=ON); fi
jobs=${TAVIMO_JOBS:-$(nproc)}
cmake --preset wasm "${strict[@]}" >/dev/null
cmake --build build-wasm -j"$jobs" --target tavimo-room tavimo-texts

generated=web/rooms/generated
mkdir -p "$generated"
cp build-wasm/bin/tavimo-room.cjs build-wasm/bin/tavimo-room.wasm src/web/tavimo-room.d.cts "$generated"/
node --no-experimental-fetch build-wasm/bin/tavimo-texts.cjs >"$generated"/texts.json.new
mv "$generated"/texts.json.new "$generated"/texts.json

cd web/rooms
if [[ ! -d node_modules || package-lock.json -nt node_modules/.package-lock.json ]]; then
  npm ci --no-audit --no-fund
fi
