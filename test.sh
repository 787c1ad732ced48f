#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"

export QT_QPA_PLATFORM=offscreen
export QT_FONT_DPI=120
ctest --test-dir build --output-on-failure -j"$jobs"
