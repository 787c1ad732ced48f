#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser edition's commands:
#   web.sh build          the site into web/dist
#   web.sh serve          build, then serve it with the race rooms on
#                         http://127.0.0.1:8024/ (TAVIMO_WEB_PORT for
#                         another port, TAVIMO_REDIS_URL for rooms shared
#                         through Redis) until stopped
#   web.sh test CLI       build, then its tests: the front end's own (vitest),
#                         the module against the command line CLI byte for
#                         byte, the module's WebAssembly features, and the
#                         pages in Chromium
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
web=$(dirname "$here")
root=$(dirname "$web")

case ${1:-} in
  build)
    "$here"/build.sh
    ;;
  serve)
    "$here"/build.sh
    "$web"/rooms/scripts/build.sh
    exec node "$web"/rooms/src/main.mjs
    ;;
  test)
    cli=$(realpath "${2:?"web.sh test needs the tavimo-cli to compare with"}")
    "$here"/build.sh
    cd "$web"
    npx --no-install vitest run
    # The module uses nothing beyond the first version of WebAssembly (no
    # SIMD, which Safari before 16.4 lacks), so every browser with it starts it.
    if ! wasm-opt --mvp-features "$root"/build-wasm/bin/tavimo-core.wasm -o /dev/null 2>/dev/null; then
      echo "build-wasm/bin/tavimo-core.wasm uses WebAssembly features some browsers lack" >&2
      exit 1
    fi
    node --no-experimental-fetch "$root"/tests/web/module_differential.mjs "$root"/build-wasm/bin "$cli"
    node --test e2e/
    ;;
  *)
    echo "usage: web.sh build | serve | test TAVIMO_CLI" >&2
    exit 64
    ;;
esac
