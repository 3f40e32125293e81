// Peak memory with the main window open on a city: a child process of this
// executable (so that nothing the benchmark itself has held counts) opens the
// window, shows a stop and a line, and reports its VmHWM, the most memory it
// ever had resident. Named PeakMemory/project/<stops>, with the counters
// peak_MB and, for a first window in a fresh process, startup_ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/benchmarks.h"
#include "bench/city.h"
#include "main/glowna.h"
#include "platform/listbox.h"
#include "platform/namelistbox.h"

using namespace Qt::StringLiterals;

namespace {

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"); -1 when missing.
long StatusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

void PeakMemory(benchmark::State& state, int stops)
{
    const City& city = CityOf(stops);
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--trb_peak_memory_of="_s + QString::fromStdString(city.dir.string())});
        if (!child.waitForFinished(600000) || child.exitCode() != 0) {
            state.SkipWithError("the child process failed");
            return;
        }
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        long peak = -1;
        double startupMs = -1;
        for (const QString& word : out.split(u' ', Qt::SkipEmptyParts)) {
            if (word.startsWith(u"VmHWM="_s))
                peak = word.mid(6).toLong();
            if (word.startsWith(u"startup_ms="_s))
                startupMs = word.mid(11).toDouble();
        }
        if (peak < 0) {
            state.SkipWithError("the child reported no peak");
            return;
        }
        state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
        state.counters["startup_ms"] = startupMs;
    }
}

}  // namespace

void RegisterMemoryBenchmarks(const std::vector<int>& sizes)
{
    for (int stops : sizes)
        benchmark::RegisterBenchmark(BenchmarkName("PeakMemory", "project", stops).c_str(),
                                     [stops](benchmark::State& state) { PeakMemory(state, stops); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
}

int RunPeakMemoryChild(const std::string& dir)
{
    QElapsedTimer clock;
    std::filesystem::current_path(dir);
    clock.start();
    TfrmGlowna window;
    if (window.StartupFailed())
        return 1;
    window.show();
    const QDeadlineTimer deadline(60000);
    while (!window.lbPrzystanki->isVisible() && !deadline.hasExpired())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const double startupMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;

    // A stop and a line, so that every list holds what it holds in use.
    NameListBox* stops = window.lbPrzystanki;
    stops->SelectRow(stops->count() / 2);
    window.lbPrzystankiClick();
    window.lbLinie->SelectRow(0);
    window.lbLinieClick();
    window.repaint();
    QCoreApplication::processEvents();

    std::printf("VmHWM=%ld VmRSS=%ld startup_ms=%.3f\n", StatusKilobytes("VmHWM"), StatusKilobytes("VmRSS"), startupMs);
    return 0;
}
