#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The race rooms' tests: builds what the server runs on, then the rooms on
# a real server started by the tests (and two processes sharing rooms
# through a redis-server they start), with node's test runner.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here"/build.sh
cd "$here"/..
node --test test/*.test.mjs
