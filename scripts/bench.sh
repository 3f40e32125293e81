#!/usr/bin/env bash
# Builds the benchmark in Release (-O2) in a build directory of its own
# (build-bench) and runs it on generated cities of 1,000, 10,000 and 100,000
# stops and on generated GTFS feeds of 1, 2, 5 and 10 million stop times,
# written to a temporary directory and removed afterwards.
#
#   scripts/bench.sh            five repetitions; the medians as a table with
#                               the ratios to the literal reader (bench/table.py)
#   scripts/bench.sh --smoke    every measurement once, one iteration each, the
#                               GTFS conversion on the smallest feed only, one
#                               fresh process of each kind for start-up (CI)
#
# Further arguments go to the benchmark (--benchmark_filter=..., --trb_sizes=...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TRB_BENCH_BUILD_DIR:-$root/build-bench}

smoke=0
if [ "${1:-}" = "--smoke" ]; then
    smoke=1
    shift
fi

"$root/scripts/setup-debian.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DTRB_BUILD_TESTS=OFF -DTRB_WERROR="${TRB_WERROR:-OFF}"
cmake --build "$build" --target trb_bench trb_probe trbdat

export QT_QPA_PLATFORM=offscreen
if [ "$smoke" = 1 ]; then
    exec "$build/bench/trb_bench" --benchmark_min_time=0 --trb_gtfs_sizes=1000000 --trb_startup_runs=1 "$@"
fi

out="$build/bench-$(date +%Y%m%d-%H%M%S).json"
"$build/bench/trb_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_min_time=0.2 --benchmark_out="$out" --benchmark_out_format=json "$@"
echo "Results: $out"
python3 "$root/bench/table.py" "$out"
