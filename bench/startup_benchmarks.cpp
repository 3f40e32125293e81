// Start-up as the user meets it: one fresh process per sample, timed from
// the start of the process to the first paint of its window. The child is
// bench/trb_probe, built beside this executable: `trb_probe start` opens the
// main window in the city's directory and `trb_probe minimal` is a minimal
// Qt Widgets program (a window with a short list); each prints "painted"
// once its list has been painted. The two are started in turn, so that both
// meet the same machine, and each run gives the ratio of its pair.
//
// StartUp/display/<stops> runs them on the display named by
// TRB_STARTUP_DISPLAY (scripts/bench.sh starts one of its own, an X server
// with a window manager), as a user starts the program; it is registered
// only when a display is named. StartUp/offscreen/<stops> runs them on
// the platform the benchmark runs on, offscreen as a rule: there the minimal
// program has no display to connect to and no window manager to wait for,
// so it costs less and the ratio comes out higher. The time is the median
// of the program's start-ups to the first paint, with the counters
// minimal_ms (the median of the minimal program's), ratio (the median of the
// pairs' ratios), the same to the window answering input (answers_ms,
// answers_minimal_ms, answers_ratio), runs and load_1min.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "bench/benchmarks.h"
#include "bench/city.h"

using namespace Qt::StringLiterals;

namespace {

int g_runs = 7;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Milliseconds from starting the probe to its "painted" line and to its
// "answers" line (the window answering input); negative when it failed or
// never painted. The probe inherits the environment, with its settings home;
// on `display` when one is given, else on the platform of the environment.
struct StartTimes {
    double painted = -1;
    double answers = -1;
};

StartTimes MillisecondsToFirstPaint(const QString& mode, const QString& dir, const QString& display)
{
    QProcess child;
    child.setWorkingDirectory(dir);
    if (!display.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        environment.insert(u"DISPLAY"_s, display);
        child.setProcessEnvironment(environment);
    }
    child.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationDirPath() + u"/trb_probe"_s, {mode});
    StartTimes times;
    QByteArray out;
    while (times.answers < 0 && child.waitForReadyRead(60000)) {
        out += child.readAllStandardOutput();
        const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (times.painted < 0 && out.startsWith("painted\n"))
            times.painted = now;
        if (out.startsWith("painted\nanswers\n"))
            times.answers = now;
    }
    // The program goes on to open a stop and a line before it ends.
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return {};
    return times;
}

void StartUpFreshProcess(benchmark::State& state, int stops, const QString& display)
{
    const QString dir = QString::fromStdString(CityOf(stops).dir.string());
    double load = 0;
    if (getloadavg(&load, 1) != 1)
        load = -1;
    for (auto _ : state) {
        std::vector<double> program, minimal, ratio, answers, minimalAnswers, answersRatio;
        for (int run = 0; run < g_runs; ++run) {
            const StartTimes m = MillisecondsToFirstPaint(u"minimal"_s, dir, display);
            const StartTimes p = MillisecondsToFirstPaint(u"start"_s, dir, display);
            if (m.painted <= 0 || p.painted <= 0 || m.answers <= 0 || p.answers <= 0) {
                state.SkipWithError("trb_probe failed (it is built beside trb_bench)");
                return;
            }
            minimal.push_back(m.painted);
            program.push_back(p.painted);
            ratio.push_back(p.painted / m.painted);
            minimalAnswers.push_back(m.answers);
            answers.push_back(p.answers);
            answersRatio.push_back(p.answers / m.answers);
        }
        state.SetIterationTime(Median(program) / 1000.0);
        state.counters["minimal_ms"] = Median(minimal);
        state.counters["ratio"] = Median(ratio);
        state.counters["answers_ms"] = Median(answers);
        state.counters["answers_minimal_ms"] = Median(minimalAnswers);
        state.counters["answers_ratio"] = Median(answersRatio);
        state.counters["runs"] = g_runs;
    }
    state.counters["load_1min"] = load;
}

}  // namespace

void RegisterStartUpBenchmarks(const std::vector<int>& sizes, int runs)
{
    g_runs = std::max(runs, 1);
    const auto registerOn = [&sizes](const char* reader, const QString& display) {
        for (int stops : sizes)
            benchmark::RegisterBenchmark(
                BenchmarkName("StartUp", reader, stops).c_str(),
                [stops, display](benchmark::State& state) { StartUpFreshProcess(state, stops, display); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    };
    const QString display = qEnvironmentVariable("TRB_STARTUP_DISPLAY");
    if (!display.isEmpty())
        registerOn("display", display);
    registerOn("offscreen", QString());
}
