#!/usr/bin/env python3
"""Turns the JSON output of trb_bench into a table of medians: for every
measurement and city size the project's figure, the literal reader's and
their ratio, and how each grows from the smallest city to the largest;
start-up in fresh processes beside the minimal Qt program, with the ratio
and the load average.

    bench/table.py run1.json [run2.json ...]

With several runs, each figure is the median of the runs' medians."""

import json
import statistics
import sys
from collections import defaultdict


def pretty(us):
    if us is None:
        return "-"
    if us >= 1000:
        return f"{us / 1000:.1f} ms"
    if us >= 10:
        return f"{us:.1f} µs"
    return f"{us:.2f} µs"


def main(paths):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
    samples = defaultdict(lambda: defaultdict(list))  # (operation, reader) -> stops -> microseconds, per run
    counter_samples = defaultdict(lambda: defaultdict(lambda: defaultdict(list)))  # (operation, reader) -> stops -> name -> values
    gtfs = defaultdict(lambda: defaultdict(list))  # (reader, stop times) -> name -> values, of `trbdat gtfs`
    others = defaultdict(list)  # name -> microseconds, per run
    order = []
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        loads = data.get("context", {}).get("load_avg")
        if loads:
            print(f"{path}: load average {' '.join(f'{x:.2f}' for x in loads)} (1, 5, 15 minutes) at the start")
        for b in data["benchmarks"]:
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            name = b.get("run_name", b["name"]).split("/iterations")[0]
            parts = name.split("/")
            if len(parts) < 3:
                continue
            if not parts[2].isdigit():
                # Measured on a network of its own, not on a generated city (the posters of the demo).
                others[f"{parts[0]} ({parts[1]}, {parts[2]})"].append(b["real_time"] * scale[b["time_unit"]])
                continue
            operation, reader, stops = parts[0], parts[1], int(parts[2])
            if operation == "GtfsConvert":
                for k in ("us_per_stop_time", "peak_MB", "load_1min"):
                    if k in b:
                        gtfs[(reader, stops)][k].append(b[k])
                gtfs[(reader, stops)]["ms"].append(b["real_time"] * scale[b["time_unit"]] / 1000)
                continue
            if operation not in order:
                order.append(operation)
            samples[(operation, reader)][stops].append(b["real_time"] * scale[b["time_unit"]])
            for k in ("peak_MB", "startup_ms", "minimal_ms", "ratio", "load_1min"):
                if k in b:
                    counter_samples[(operation, reader)][stops][k].append(b[k])
    times = {key: {s: statistics.median(v) for s, v in per.items()} for key, per in samples.items()}
    counters = {key: {s: {k: statistics.median(v) for k, v in per[s].items()} for s in per}
                for key, per in counter_samples.items()}
    sizes = sorted({s for per in times.values() for s in per})

    def growth(per):
        if sizes[0] in per and sizes[-1] in per:
            return f"×{per[sizes[-1]] / per[sizes[0]]:.2f}"
        return "-"

    print_others(others)
    if not sizes:
        return print_gtfs(gtfs)
    if not any(reader in ("project", "project_whole") for _, reader in times):
        print_startup(times, counters, sizes)
        return print_gtfs(gtfs)
    header = ["operation"] + [f"project {s}" for s in sizes] + ["growth"]
    header += [f"literal {s}" for s in sizes] + ["growth"]
    header += [f"project/literal {s}" for s in sizes]
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for operation in order:
        if operation.startswith("PeakMemory"):
            continue
        for reader in ("project", "project_whole"):
            if (operation, reader) not in times:
                continue
            project = times[(operation, reader)]
            literal = times.get((operation, "literal"), {}) if reader == "project" else {}
            label = operation if reader == "project" else operation + " (whole window repainted)"
            row = [label] + [pretty(project.get(s)) for s in sizes] + [growth(project)]
            if literal:
                row += [pretty(literal.get(s)) for s in sizes] + [growth(literal)]
                # A window action is timed with its drawing, its literal twin
                # without: their ratio would compare different work.
                same_work = not operation.startswith("Window.")
                row += [f"{project[s] / literal[s]:.2g}" if same_work and s in project and s in literal else "-"
                        for s in sizes]
            else:
                row += [""] * (2 * len(sizes) + 1)
            print("| " + " | ".join(row) + " |")
    print_startup(times, counters, sizes)
    for (operation, _), per in counters.items():
        if operation.startswith("PeakMemory"):
            print()
            for s in sizes:
                if s in per:
                    print(f"{operation} {s} stops: peak {per[s].get('peak_MB', 0):.1f} MB, "
                          f"first window in a fresh process {per[s].get('startup_ms', 0):.0f} ms")
    print_gtfs(gtfs)


def print_startup(times, counters, sizes):
    """Fresh processes from their start to the first paint, beside the minimal Qt program:
    on a display with a window manager where the run had one, and offscreen."""
    platforms = [(reader, name) for reader, name in (("display", "display, window manager"),
                                                     ("offscreen", "offscreen"))
                 if ("StartUp", reader) in times]
    if not platforms:
        return
    print()
    print("| start-up, fresh process to first paint | platform | program | minimal Qt program | ratio | load (1 min) |")
    print("|---|---|---|---|---|---|")
    for s in sizes:
        for reader, name in platforms:
            program = times[("StartUp", reader)]
            if s in program:
                c = counters.get(("StartUp", reader), {}).get(s, {})
                print(f"| {s:,} stops | {name} | {program[s] / 1000:.0f} ms | {c.get('minimal_ms', 0):.0f} ms | "
                      f"{c.get('ratio', 0):.2f}× | {c.get('load_1min', 0):.1f} |")


def print_others(others):
    for name, values in others.items():
        print(f"{name}: {pretty(statistics.median(values))}")


def print_gtfs(gtfs):
    """The conversion of each feed size: medians, and the time's growth from the smallest."""
    if not gtfs:
        return
    medians = {key: {k: statistics.median(v) for k, v in per.items()} for key, per in gtfs.items()}
    print()
    print("| trbdat gtfs, stop times | feed's files | time | growth | µs per stop time | peak MB | load (1 min) |")
    print("|---|---|---|---|---|---|---|")
    for reader, n in sorted(medians, key=lambda key: (key[1], key[0])):
        m = medians[(reader, n)]
        smallest = medians[(reader, min(s for r, s in medians if r == reader))]
        cache = "not cached" if reader.endswith("_cold") else "cached"
        print(f"| {n:,} | {cache} | {m['ms']:.0f} ms | ×{m['ms'] / smallest['ms']:.1f} | "
              f"{m.get('us_per_stop_time', 0):.3f} | {m.get('peak_MB', 0):.0f} | {m.get('load_1min', 0):.1f} |")


if __name__ == "__main__":
    main(sys.argv[1:])
