#pragma once
// The benchmark's parts: each registers its measurements for the given city
// sizes and releases what it keeps open before the cities are removed.

#include <filesystem>
#include <string>
#include <vector>

// "<operation>/<reader>/<stops>": the name of one measurement.
std::string BenchmarkName(const std::string& operation, const std::string& reader, int stops);

// The core operations, through TPlik and TLinia and through the literal
// reader, and a check that both give the same answers.
void RegisterCoreBenchmarks(const std::vector<int>& sizes);
void ReleaseCore();
// False when the project and the literal reader disagreed on some answer.
bool CoreAgreed();

// The main window: each user action with its repaint; beside each, the core
// work of the action through the literal reader.
void RegisterWindowBenchmarks(const std::vector<int>& sizes);
void ReleaseWindows();

// The journey window: a key typed in its stop field with the list's repaint,
// and its opening.
void RegisterPlannerBenchmarks(const std::vector<int>& sizes);
void ReleasePlannerWindows();

// Start-up in fresh processes of bench/trb_probe, from the start of the
// process to the first paint of the main window, beside a minimal Qt Widgets
// program started the same way in turn; `runs` pairs per measurement.
void RegisterStartUpBenchmarks(const std::vector<int>& sizes, int runs);

// 1,000 PDF stop posters of the demo network's stops, as a timetable office makes them.
void RegisterPosterBenchmarks();

// Peak memory of a fresh process with the main window open on the city,
// measured in a child process of this executable.
void RegisterMemoryBenchmarks(const std::vector<int>& sizes);
// The child's side: opens the window on the data in `dir`, makes it show a
// stop and a line, and prints its memory figures. Returns the exit status.
int RunPeakMemoryChild(const std::string& dir);

// The GTFS conversion by `trbdat gtfs` in a child process, on generated feeds
// of the given numbers of stop times.
void RegisterGtfsBenchmarks(const std::vector<long>& sizes);
// Removes the feeds written so far.
void RemoveGtfsFeeds();
// Writes the generated feed of about that many stop times into `dir`.
void WriteGtfsFeed(long stopTimes, const std::filesystem::path& dir);

// `trbdat check` in a child process on the largest pair of files that the
// program opens, broken throughout: its peak memory.
void RegisterCheckBenchmarks();

// The journey search and the departure board on connected cities of 10,000
// stops and more, beside a plain connection scan; `queries` per measurement.
void SetJourneyQueries(int queries);
void RegisterJourneyBenchmarks(const std::vector<int>& sizes);
void ReleaseJourney();
// The child's side of Journey.fresh: builds the runs of the files in `dir`,
// answers queries and prints its figures. Returns the exit status.
int RunJourneyFreshChild(const std::string& dir);
