#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh

jobs=$(nproc)
# The configurations are the presets of CMakePresets.json. CI (CI=true)
# also treats every compiler warning as an error.
strict=(-DTAVIMO_WERROR=OFF)
if [[ ${CI:-} == true ]]; then strict=(-DTAVIMO_WERROR=ON); fi
cmake --preset default "${strict[@]}"
cmake --build build -j"$jobs"

# The window tests run offscreen; the desktop ones (label desktop) start
# their own Xvfb display under the openbox window manager and skip, saying
# why, only where that display cannot start. The package test (label
# package) builds the .deb and checks what it installs.
export QT_QPA_PLATFORM=offscreen
export QT_FONT_DPI=120
ctest --test-dir build --output-on-failure -j"$jobs"

# The same tests under AddressSanitizer, LeakSanitizer and UBSan, in a build
# of their own.
cmake --preset asan "${strict[@]}"
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/reliability/lsan-suppressions.txt
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Not the desktop tests (they watch the screen while a run goes, which the
# sanitizers stretch; they ran in the build above) nor the package.
ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE 'desktop|package'

# The command line's threads (batch's reader, workers and writer, the
# signal paths) under ThreadSanitizer: its tests (label cli) run the
# program built with it, and a race reported there fails the test. The
# windows have no threads of their own, so that build leaves them out.
unset ASAN_OPTIONS LSAN_OPTIONS
cmake --preset tsan "${strict[@]}"
cmake --build build-tsan -j"$jobs" --target tavimo-cli cli_tests rate_cli_tests cards_cli_tests
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
ctest --test-dir build-tsan --output-on-failure -j"$jobs" -L cli
unset TSAN_OPTIONS

# The software x87 format, which every build other than x86-64 computes
# with: the core, practice and command-line tests on it, then its
# tavimo-cli held byte for byte to the x87 build's (tests/soft).
cmake --preset soft "${strict[@]}"
cmake --build build-soft -j"$jobs"
ctest --test-dir build-soft --output-on-failure -j"$jobs" -LE package
tests/soft/differential.sh build/bin/tavimo-cli build-soft/bin/tavimo-cli 5

# The same cross-built for arm64 (its long double is not the x87 format,
# so the software one is taken by itself), the tests and the differential
# run under qemu-user. No windows: Qt for arm64 is not installed.
cmake --preset arm64 "${strict[@]}"
cmake --build build-arm64 -j"$jobs"
ctest --test-dir build-arm64 --output-on-failure -j"$jobs" -LE package
tests/soft/differential.sh build/bin/tavimo-cli "qemu-aarch64 -L /usr/aarch64-linux-gnu build-arm64/bin/tavimo-cli" 5

# The browser edition: the core's module built with emscripten (its two
# targets only) and the site over it; the front end's own tests; the
# module's lines held byte for byte to the x87 build's tavimo-cli; the
# pages in Chromium at a phone's and a desktop's viewport (web/e2e).
TAVIMO_JOBS=$jobs web/scripts/web.sh test build/bin/tavimo-cli

# The race rooms: the server under web/rooms on the core's rooms module,
# its players Colyseus's client; two server processes sharing rooms through
# a redis-server that the test starts and stops.
TAVIMO_JOBS=$jobs web/rooms/scripts/test.sh

# The fuzz targets, built with clang, each run for a while on a copy of its
# seed corpus so that the run does not grow the repository. A failing input
# is kept in fuzz-out/ (ignored by git) for the corpus and a regression test.
cmake --preset fuzz
cmake --build build-fuzz --target tavimo_fuzzers -j"$jobs"
fuzz_seconds=${TAVIMO_FUZZ_SECONDS:-30}
fuzz_work=$(mktemp -d)
trap 'rm -rf "$fuzz_work"' EXIT
mkdir -p fuzz-out
# The <name>_soft targets are the same over the software x87 format, on
# the same seeds.
for target in evaluate number_text format_general search_run engine practice_file exact_decimal \
    evaluate_soft number_text_soft format_general_soft challenge_link; do
  mkdir -p "$fuzz_work/$target"
  cp fuzz/corpus/"${target%_soft}"/* "$fuzz_work/$target/"
  echo "Fuzzing $target for ${fuzz_seconds}s"
  if ! build-fuzz/bin/"${target}"_fuzzer -max_total_time="$fuzz_seconds" -print_final_stats=1 \
      -artifact_prefix="$PWD/fuzz-out/${target}-" "$fuzz_work/$target" \
      >"$fuzz_work/$target.log" 2>&1; then
    tail -n 60 "$fuzz_work/$target.log"
    echo "Fuzz target $target failed; the input is in fuzz-out/" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$fuzz_work/$target.log" || true
done
