// The stop posters of a timetable office: 1,000 PDF stop posters, each built
// from the files, laid out and written, as trbdat poster --all does; one
// run, its wall time the figure.
//
// They are the posters of the demo network's stops, taken in turn until
// 1,000 are written: a real city's stops, with a few lines each. The
// generated cities are no measure of this: their stops carry 99 lines each,
// a hundred pages a poster.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "bench/benchmarks.h"
#include "poster/plakat.h"
#include "poster/plakat_pdf.h"
#include "poster/plakat_rysuj.h"
#include "timetable/plik.h"

namespace {

constexpr std::int64_t kPosters = 1000;

void Posters(benchmark::State& state)
{
    const std::filesystem::path demo(TRB_DEMO_DIR);
    const TPlik plik((demo / "l.dat").string(), (demo / "p.dat").string());
    std::vector<std::int32_t> stops;
    StopRecord record;
    for (int n = 1; plik.ReadStopRecord(n, record) == TPlik::ResultFound; ++n)
        stops.push_back(record.StopNumber());
    QTemporaryDir out;
    std::int64_t pages = 0;
    std::int64_t written = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; written < kPosters && !stops.empty(); i = (i + 1) % stops.size()) {
            const TPlakat poster = BuildPoster(plik, stops[i]);
            if (poster.tables.empty())
                continue;
            const PosterLayout layout = LayOutPoster(poster, PosterPaper::A4);
            WritePosterPdf(QDir(out.path()).filePath(PosterFileName(stops[i], poster.stopName)), poster, layout,
                           PosterPaper::A4);
            pages += static_cast<std::int64_t>(layout.pages.size());
            ++written;
        }
    }
    state.counters["posters"] = static_cast<double>(written);
    state.counters["pages"] = static_cast<double>(pages);
}

}  // namespace

void RegisterPosterBenchmarks()
{
    benchmark::RegisterBenchmark("Posters1000/project/demo", Posters)
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}
