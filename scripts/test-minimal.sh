#!/usr/bin/env bash
# Builds the core, trbdat and the logic libraries of the window folders with
# their tests, without the windows (TRB_BUILD_GUI=OFF) and without the GTFS
# import (TRB_BUILD_GTFS=OFF), in a build directory of its own, and runs those
# tests: what they need is Qt Core at most, and neither libcsv nor libzip.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TRB_MINIMAL_BUILD_DIR:-$root/build-minimal}

"$root/scripts/setup-debian.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRB_BUILD_GUI=OFF -DTRB_BUILD_GTFS=OFF \
    -DTRB_BUILD_BENCH=OFF -DTRB_WERROR="${TRB_WERROR:-OFF}"
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
