#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts the program. With --web,
# builds the browser edition and serves it with the race rooms on
# http://127.0.0.1:8024/ (TAVIMO_WEB_PORT for another port) until stopped.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh

if [[ ${1:-} == --web ]]; then
  exec web/scripts/web.sh serve
fi

cmake --preset default
cmake --build build -j"$(nproc)"

if [[ -x build/bin/tavimo ]]; then
  if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display found: Tavimo is a desktop program and needs one." >&2
    echo "Run it from a desktop session, or try it headless with:" >&2
    echo "  xvfb-run -a build/bin/tavimo" >&2
    echo "The command-line solver works anywhere: build/bin/tavimo-cli --help" >&2
    exit 1
  fi
  exec build/bin/tavimo "$@"
fi
exec build/bin/tavimo-cli --help
