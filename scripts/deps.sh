#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the tests and the windows need
# (the arm64 cross compiler and qemu-user too, for the arm64 build and its
# tests; emscripten, node and Chromium for the browser edition), only those
# that are missing; redis-server for the race rooms shared by several
# processes. Through sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake g++ clang libclang-rt-dev
  googletest libgtest-dev libbenchmark-dev
  qt6-base-dev libgl-dev qt6-qpa-plugins qt6-translations-l10n libxcb1-dev pkgconf
  fonts-noto-cjk fonts-dejavu-core
  xvfb xauth openbox x11-utils
  at-spi2-core python3-pyatspi dbus
  help2man appstream file dpkg-dev librsvg2-bin lintian desktop-file-utils
  locales parallel
  g++-aarch64-linux-gnu qemu-user
  emscripten nodejs chromium
  redis-server
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The machine's own npm (a newer one than Debian's) is kept where there is one.
if ! command -v npm >/dev/null; then missing+=(npm); fi

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
