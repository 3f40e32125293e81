#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in a
# build directory of its own and runs every test under them, window tests
# included (they run on Qt's offscreen platform). Leaks are reported; a leak
# that belongs to the system's libraries, not to this program, would be
# listed in tests/lsan.supp (none is today).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TRB_ASAN_BUILD_DIR:-$root/build-asan}

"$root/scripts/setup-debian.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRB_SANITIZE=ON -DTRB_WERROR="${TRB_WERROR:-OFF}"
cmake --build "$build"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
cd "$build"
ctest --output-on-failure -j "$(nproc)"
