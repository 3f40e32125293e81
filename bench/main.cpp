// The benchmark of the program: generated cities of 1,000, 10,000 and 100,000
// stops, the core operations through the project's reader and through a
// literal one, start-up in fresh processes, the main window on Qt's
// offscreen platform, and peak memory.
//
// Own options (the rest are Google Benchmark's):
//   --trb_sizes=1000,10000   the city sizes to measure (default all three)
//   --trb_gtfs_sizes=1000000 the GTFS feed sizes in stop times (default 1, 2,
//                            5 and 10 million)
//   --trb_startup_runs=7     fresh processes of each kind per start-up
//                            measurement (the pairs whose median it reports)
//   --trb_write_gtfs=N:DIR   writes the generated feed of N stop times into
//                            DIR and ends, to convert it by hand
//   --trb_journey_queries=N  random queries per journey measurement (1000)
#include <benchmark/benchmark.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "bench/benchmarks.h"
#include "bench/city.h"
#include "platform/application.h"

namespace {

// The offscreen platform warns at every window shown that it cannot pass size
// hints on; that says nothing about the program, and would bury the figures.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QStringLiteral("propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// A run stopped by the user still removes its cities (tens of megabytes).
void RemoveCitiesAndExit(int signal)
{
    RemoveCities();
    RemoveGtfsFeeds();
    std::_Exit(128 + signal);
}

template <typename Number>
std::vector<Number> ParseSizes(const std::string& text)
{
    std::vector<Number> sizes;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        sizes.push_back(static_cast<Number>(std::stol(item)));
    return sizes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    std::vector<int> sizes = {1000, 10000, 100000};
    std::vector<long> gtfsSizes = {1000000, 2000000, 5000000, 10000000};
    std::string peakMemoryOf;
    int startupRuns = 7;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--trb_sizes=", 0) == 0)
            sizes = ParseSizes<int>(arg.substr(std::strlen("--trb_sizes=")));
        else if (arg.rfind("--trb_gtfs_sizes=", 0) == 0)
            gtfsSizes = ParseSizes<long>(arg.substr(std::strlen("--trb_gtfs_sizes=")));
        else if (arg.rfind("--trb_startup_runs=", 0) == 0)
            startupRuns = std::stoi(arg.substr(std::strlen("--trb_startup_runs=")));
        else if (arg.rfind("--trb_write_gtfs=", 0) == 0) {
            const std::string what = arg.substr(std::strlen("--trb_write_gtfs="));
            const std::size_t colon = what.find(':');
            if (colon == std::string::npos) {
                std::fprintf(stderr, "--trb_write_gtfs=N:DIR\n");
                return 2;
            }
            WriteGtfsFeed(std::stol(what.substr(0, colon)), what.substr(colon + 1));
            return 0;
        } else if (arg.rfind("--trb_journey_queries=", 0) == 0) {
            SetJourneyQueries(std::stoi(arg.substr(std::strlen("--trb_journey_queries="))));
        } else if (arg.rfind("--trb_journey_fresh=", 0) == 0) {
            return RunJourneyFreshChild(arg.substr(std::strlen("--trb_journey_fresh=")));
        } else if (arg.rfind("--trb_peak_memory_of=", 0) == 0)
            peakMemoryOf = arg.substr(std::strlen("--trb_peak_memory_of="));
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    rest.push_back(nullptr);

    // A settings home of its own, so that the window never reads or writes the user's.
    QTemporaryDir settingsHome;
    setenv("XDG_CONFIG_HOME", QDir::toNativeSeparators(settingsHome.path()).toLocal8Bit().constData(), 1);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsHome.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());

    qInstallMessageHandler(QuietMessages);
    Application app(restCount, rest.data());
    if (!peakMemoryOf.empty())
        return RunPeakMemoryChild(peakMemoryOf);

    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, RemoveCitiesAndExit);
    benchmark::Initialize(&restCount, rest.data());
    RegisterCoreBenchmarks(sizes);
    RegisterStartUpBenchmarks(sizes, startupRuns);
    RegisterWindowBenchmarks(sizes);
    RegisterPlannerBenchmarks(sizes);
    RegisterMemoryBenchmarks(sizes);
    RegisterGtfsBenchmarks(gtfsSizes);
    RegisterPosterBenchmarks();
    RegisterCheckBenchmarks();
    RegisterJourneyBenchmarks(sizes);
    benchmark::RunSpecifiedBenchmarks();
    ReleaseJourney();
    ReleaseWindows();
    ReleasePlannerWindows();
    ReleaseCore();
    RemoveCities();
    RemoveGtfsFeeds();
    benchmark::Shutdown();
    return CoreAgreed() ? 0 : 1;
}
