#!/usr/bin/env bash
# Builds the benchmark in Release (-O2) in a build directory of its own
# (build-bench) and runs it on generated cities of 1,000, 10,000 and 100,000
# stops and on generated GTFS feeds of 1, 2, 5 and 10 million stop times,
# written to a temporary directory and removed afterwards. Start-up is also
# measured on an X server of the run's own with openbox (xvfb-run).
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

"$root/scripts/setup-debian.sh" openbox
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DTRB_BUILD_TESTS=OFF -DTRB_WERROR="${TRB_WERROR:-OFF}"
cmake --build "$build" --target trb_bench trb_probe trbdat

# The window benchmarks run offscreen. Start-up is measured there and, as
# the user meets it, on a display with a window manager: an X server of the
# run's own (xvfb-run, with its own authority) with openbox. Where either is
# missing, start-up is measured offscreen only.
export QT_QPA_PLATFORM=offscreen
on_display() {
    if ! command -v xvfb-run >/dev/null || ! command -v openbox >/dev/null; then
        echo "No xvfb-run with openbox: start-up is measured offscreen only." >&2
        "$@"
        return
    fi
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
        started=$(mktemp -d)
        openbox --startup "touch $started/ready" >/dev/null 2>&1 &
        manager=$!
        for _ in $(seq 200); do
            [ -e "$started/ready" ] && break
            sleep 0.05
        done
        if [ -e "$started/ready" ]; then
            export TRB_STARTUP_DISPLAY="$DISPLAY"
        else
            echo "openbox did not start: start-up is measured offscreen only." >&2
        fi
        rm -rf "$started"
        status=0
        "$@" || status=$?
        kill "$manager" 2>/dev/null || true
        exit "$status"' bash "$@"
}

if [ "$smoke" = 1 ]; then
    on_display "$build/bench/trb_bench" --benchmark_min_time=0 --trb_gtfs_sizes=1000000 --trb_startup_runs=1 \
        --trb_journey_queries=3 "$@"
    exit
fi

out="$build/bench-$(date +%Y%m%d-%H%M%S).json"
on_display "$build/bench/trb_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_min_time=0.2 --benchmark_out="$out" --benchmark_out_format=json "$@"
echo "Results: $out"
python3 "$root/bench/table.py" "$out"
