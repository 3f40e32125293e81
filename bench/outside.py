#!/usr/bin/env python3
"""The program measured from outside, one fresh process per sample.

    bench/outside.py BUILD_DIR CITY_DIR [CITY_DIR ...] [--runs N] [--window-only]

BUILD_DIR holds bench/trb_probe and tools/trbdat (a Release build); each
CITY_DIR holds l.dat and p.dat (`trb_probe city N DIR` writes a generated
city). Needs a display with a window manager (DISPLAY), as the user has it.

For each city: the start-up from exec to the first painted window, and to
the window answering input (the event loop at an event posted at the first
paint, behind what the paint left for it), beside a minimal Qt Widgets
program started and timed the same way in the same run (the two in turn),
with their ratios; the peak memory of each fresh process with the window
open on a stop and a line; type-ahead in the stop list; the core operations
with random keys, caches warm and cold; trbdat dump and build. Every figure
is the median of the runs, with the load average (1 minute) beside it.
With --window-only, only the figures of the window (start-up, memory,
type-ahead).
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def load():
    return os.getloadavg()[0]


def run_probe(probe, args, cwd):
    """Starts the probe; returns (seconds to "painted", its lines, peak kB, seconds to "answers")."""
    start = time.perf_counter()
    child = subprocess.Popen([probe] + args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    painted = answers = None
    lines = []
    for line in child.stdout:
        if line.strip() == "painted" and painted is None:
            painted = time.perf_counter() - start
        if line.strip() == "answers" and answers is None:
            answers = time.perf_counter() - start
        lines.append(line.strip())
    _, _, usage = os.wait4(child.pid, 0)
    return painted, lines, usage.ru_maxrss, answers


def value(lines, key):
    for line in lines:
        if line.startswith(key + " "):
            return float(line.split()[1])
    return None


def timed(command, cwd=None):
    start = time.perf_counter()
    subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def row(name, values, unit, loads):
    values = [v for v in values if v is not None]
    if not values:
        print(f"| {name} | n/a | | |")
        return
    print(f"| {name} | {statistics.median(values):.1f} {unit} | {min(values):.1f}–{max(values):.1f} | "
          f"{statistics.median(loads):.1f} |")


def measure(build, city, runs, window_only):
    probe = os.path.join(build, "bench", "trb_probe")
    trbdat = os.path.join(build, "tools", "trbdat")
    stops = os.path.getsize(os.path.join(city, "p.dat")) // 704
    print(f"\n### {city} ({stops} stop records)\n")
    print("| what | median | min–max | load (1 min) |")
    print("|---|---|---|---|")
    minimal, real, ratio, minimal_rss, real_rss, loads = [], [], [], [], [], []
    minimal_answers, real_answers, answers_ratio = [], [], []
    for _ in range(runs):
        loads.append(load())
        m, _, m_rss, m_answers = run_probe(probe, ["minimal"], city)
        r, lines, _, r_answers = run_probe(probe, ["start"], city)
        minimal.append(m * 1000)
        real.append(r * 1000)
        ratio.append(r / m)
        minimal_answers.append(m_answers * 1000)
        real_answers.append(r_answers * 1000)
        answers_ratio.append(r_answers / m_answers)
        minimal_rss.append(m_rss / 1024)
        real_rss.append((value(lines, "rss") or 0) / 1024)
    row("start-up, exec to first paint", real, "ms", loads)
    row("minimal Qt program, the same", minimal, "ms", loads)
    row("ratio to the minimal program", ratio, "×", loads)
    row("start-up, exec to answering input", real_answers, "ms", loads)
    row("minimal Qt program, the same", minimal_answers, "ms", loads)
    row("ratio to the minimal program", answers_ratio, "×", loads)
    row("peak RSS, on a stop and a line", real_rss, "MB", loads)
    row("peak RSS, minimal program", minimal_rss, "MB", loads)

    loads = [load()]
    typed = [run_probe(probe, ["start", "--typeahead"], city)[1] for _ in range(runs)]
    for key, label in (("typeahead", "type-ahead, one letter with repaint"),
                       ("typeahead_first", "type-ahead, the first letter, half a second after start-up"),
                       ("typeahead_paused", "type-ahead, a letter after a pause of 0.3 s")):
        times = [value(lines, key) for lines in typed]
        row(label, [t / 1000 if t else None for t in times], "ms", loads)
    if window_only:
        return

    # As many processes as for start-up: on one machine and build, one
    # process's cold figures can lie far from another's (by half or more),
    # so that a median of three says little.
    loads = [load()]
    core = {}
    for _ in range(runs):
        out = subprocess.run([probe, "core", city, str(stops)], capture_output=True, text=True, check=True).stdout
        for line in out.splitlines():
            key, number = line.split()
            core.setdefault(key, []).append(float(number))
    for key, values in core.items():
        row(key, values, "µs", loads)

    with tempfile.TemporaryDirectory() as tmp:
        description = os.path.join(tmp, "city.json")
        loads = [load()]
        dump = [timed([trbdat, "dump", city, "-o", description]) for _ in range(3)]
        build_times = [timed([trbdat, "build", description, "-o", os.path.join(tmp, "out")]) for _ in range(3)]
        check = [timed_check(trbdat, city) for _ in range(3)]
        row("trbdat dump", [t * 1000 for t in dump], "ms", loads)
        row("trbdat build", [t * 1000 for t in build_times], "ms", loads)
        row("trbdat check", [t * 1000 for t in check], "ms", loads)


def timed_check(trbdat, city):
    start = time.perf_counter()
    subprocess.run([trbdat, "check", city], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    args = sys.argv[1:]
    runs = 11
    if "--runs" in args:
        i = args.index("--runs")
        runs = int(args[i + 1])
        del args[i:i + 2]
    window_only = "--window-only" in args
    if window_only:
        args.remove("--window-only")
    if len(args) < 2:
        print(__doc__)
        return 2
    # Each probe runs in its city's directory: the build directory is taken
    # from where the script was started.
    build, cities = os.path.abspath(args[0]), args[1:]
    print(f"load average at the start: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    for city in cities:
        measure(build, city, runs, window_only)
    return 0


if __name__ == "__main__":
    sys.exit(main())
