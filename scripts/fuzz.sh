#!/usr/bin/env bash
# Builds the fuzzers (libFuzzer, clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) in a build directory of their own, writes their
# seed corpus and runs each fuzzer for a bounded time. Fails when any fuzzer
# finds something: a crash, a failed check, an escaping exception, an input
# that runs too long or takes too much memory. The input that did it is kept
# in $build/findings/ and is replayed with
#     $build/fuzz/fuzz_<name> $build/findings/<file>
#
#   TRB_FUZZ_SECONDS    how long each fuzzer runs (default 60)
#   TRB_FUZZ_BUILD_DIR  the build directory (default build-fuzz)
#   TRB_FUZZ_JOBS       fuzzing processes per fuzzer (default 1)
#   TRB_FUZZ_ONLY       run only the fuzzers named here (e.g. "store data_files gtfs")
#
# What the fuzzers learn stays in $build/corpus/<name>/, so a later run goes on
# from there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TRB_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${TRB_FUZZ_SECONDS:-60}
jobs=${TRB_FUZZ_JOBS:-1}
# shellcheck disable=SC2206
fuzzers=(${TRB_FUZZ_ONLY:-data_files journey description store gtfs})

"$root/scripts/setup-debian.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRB_FUZZ=ON \
    -DTRB_BUILD_TESTS=OFF -DTRB_BUILD_GUI=OFF -DTRB_BUILD_BENCH=OFF -DTRB_WERROR="${TRB_WERROR:-OFF}"
cmake --build "$build" --target fuzz_seeds "${fuzzers[@]/#/fuzz_}"

"$build/fuzz/fuzz_seeds" "$build/seeds"
mkdir -p "$build/findings"

# The files the fuzzers write go to a directory of this run's own, in memory
# where there is a memory file system, removed at the end (a fuzzing process
# that is stopped leaves its files behind).
base=${TMPDIR:-/tmp}
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    base=/dev/shm
fi
scratch=$(mktemp -d "$base/trb-fuzz-run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch
export ASAN_OPTIONS=abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# A run longer than two minutes, or of several jobs, goes in libFuzzer's fork
# mode: the inputs run in child processes that it replaces every half minute
# or so. AddressSanitizer keeps the stack of every allocation, and the stacks
# it walks through Qt (built without frame pointers) are mostly unique, so a
# single process grows by a megabyte or two a second and would at length hit
# the memory limit without any fault of the program's. A short run stays in
# one process, which runs more inputs in its time.
parallel=()
if [ "$jobs" -gt 1 ] || [ "$seconds" -gt 120 ]; then
    parallel=(-fork="$jobs")
fi
#
# Options of each fuzzer beyond the shared ones. The store fuzzer does not look
# for leaks after every input: Qt keeps the settings files it has parsed in a
# cache that outlives an input, so every input would cost a full leak scan.
declare -A extra=(
    [data_files]="-max_len=131072"
    [journey]="-max_len=131072"
    [description]="-max_len=131072"
    [store]="-max_len=8192 -detect_leaks=0"
    [gtfs]="-max_len=65536"
)

# The dictionary of each fuzzer where it is not its own: the journey fuzzer
# reads the same files as the data files fuzzer.
declare -A dictionary=(
    [journey]=data_files
)

failed=()
for name in "${fuzzers[@]}"; do
    corpus=$build/corpus/$name
    mkdir -p "$corpus"
    echo "== fuzz_$name for ${seconds}s"
    # shellcheck disable=SC2086
    if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        "${parallel[@]}" -print_final_stats=1 \
        -dict="$root/fuzz/${dictionary[$name]:-$name}.dict" -artifact_prefix="$build/findings/$name-" ${extra[$name]} \
        "$corpus" "$build/seeds/$name" 2>"$build/fuzz-$name.log"; then
        failed+=("$name")
        tail -n 60 "$build/fuzz-$name.log" >&2
    fi
    # The inputs run and the memory taken (in fork mode, the last progress line).
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+: cov:)' "$build/fuzz-$name.log" |
        tail -n 2 || true
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "Findings of: ${failed[*]} (inputs in $build/findings/, logs in $build/fuzz-<name>.log)" >&2
    exit 1
fi
echo "No findings."
