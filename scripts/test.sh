#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test. Window
# tests run on Qt's offscreen platform, so no display is needed.
# TRB_WERROR=ON treats compiler warnings as errors (CI sets it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TRB_BUILD_DIR:-$root/build-tests}

"$root/scripts/setup-debian.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRB_WERROR="${TRB_WERROR:-OFF}"
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
