// `trbdat check` of the largest pair of files that the program opens, both
// of TPlik::kMaxFileSize bytes, in a child process: the line file's 19,843
// records each with two variants whose minutes decrease along the whole
// route (196 faults a record, some 3.9 million in all), the stop file's
// 190,649 records sound. Reports the child's peak resident memory
// (peak_MB, from wait4), the faults it found and the load average.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/benchmarks.h"
#include "bench/big_network.h"
#include "network/network.h"
#include "timetable/plik.h"
#include "timetable/records.h"

namespace {

std::string Trbdat()
{
    if (const char* given = std::getenv("TRB_BENCH_TRBDAT"))
        return given;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../tools/trbdat")).toStdString();
}

void CheckLargestPair(benchmark::State& state)
{
    char pattern[] = "/tmp/trb-bench-check-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::filesystem::path dir = pattern;
    WriteLargestPair(dir);
    const std::string trbdat = Trbdat(), lines = (dir / "l.dat").string(), stops = (dir / "p.dat").string();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            // The report goes nowhere: the measurement is of the check.
            std::freopen("/dev/null", "w", stdout);
            execl(trbdat.c_str(), trbdat.c_str(), "check", lines.c_str(), stops.c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        int status = 0;
        rusage usage{};
        // Exit status 1: faults found, as they are.
        if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 1) {
            state.SkipWithError(("trbdat check failed: " + trbdat).c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        double load[1] = {0};
        getloadavg(load, 1);
        state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        state.counters["load_1min"] = load[0];
    }
    std::error_code error;
    std::filesystem::remove_all(dir, error);
}

}  // namespace

void RegisterCheckBenchmarks()
{
    benchmark::RegisterBenchmark("CheckLargestPair/trbdat/190649", CheckLargestPair)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}
