#pragma once
// The runs of a GTFS feed on the reference days, and their trip patterns.
//
// A run is one journey of a vehicle: a trip, or one of the journeys that
// frequencies.txt makes of a trip. It keeps the stops that it serves (a stop
// time with neither pick-up nor drop-off is passed, not served) as the
// timetable's stops, and its time at each of them in whole minutes: the
// departure time (the arrival where the feed gives no departure), seconds
// dropped; a stop time without a time gets one between the times around it.
//
// A pattern is what a variant of a line shows: a sequence of stops and the
// minutes from the first of them to each, never decreasing. Runs of one route
// with the same direction, the same stops and the same minutes share a
// pattern; with a tolerance of n minutes, a run joins the pattern of another
// run with the same stops whose minutes differ from its own by n at most.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gtfs/gtfs_calendar.h"
#include "gtfs/gtfs_feed.h"

inline constexpr std::uint8_t kAccessible = 1;  // wheelchair_accessible = 1
inline constexpr std::uint8_t kBikes = 2;       // bikes_allowed = 1

struct GtfsRun {
    int trip = -1;                      // index into GtfsFeed::trips
    std::int32_t shift = 0;             // seconds added to the trip's times (a run of frequencies.txt)
    std::uint8_t days = 0;              // reference days of the run (DayMask)
    std::uint8_t attributes = 0;        // kAccessible, kBikes
    std::vector<int> stops;             // per position: the timetable's stop (index given by the caller)
    std::vector<std::int32_t> minutes;  // per position: minutes from the start of the service day
};

// The feed's own times of a run, in seconds, per position (with the run's
// shift), -1 where the feed gives none; into `seconds`. Read again from the
// feed where needed rather than kept with every run.
void FeedSeconds(const GtfsFeed& feed, const GtfsRun& run, std::vector<std::int32_t>& seconds);

// What making runs found worth telling.
struct RunCounts {
    int trips = 0;                    // trips of the feed
    int notOnTheDays = 0;             // trips (or their journeys) that run on none of the reference days
    int faulty = 0;                   // trips whose rows are inconsistent, or with fewer than two timed stops
    std::vector<std::string> faults;  // the first few of them, in words
    int frequencyRuns = 0;            // journeys made from frequencies.txt
    int withSeconds = 0;              // stop times whose time is not a whole minute
    int dwells = 0;                   // stop times with an arrival before the departure
    int untimed = 0;                  // stop times without a time, given one
    int passed = 0;                   // stop times with neither pick-up nor drop-off, left out of the run
    int decreasing = 0;               // stop times earlier than the stop time before them, taken as that time
};

// The runs of every trip on the reference days. `stopOf` gives the
// timetable's stop of a feed stop (index into GtfsFeed::stops).
std::vector<GtfsRun> MakeRuns(const GtfsFeed& feed, const ReferenceDays& days, const std::function<int(int)>& stopOf,
                              RunCounts& counts);

struct PatternRun {
    int run = -1;            // index into the runs
    std::int32_t start = 0;  // minutes at the pattern's first stop
};

struct GtfsPattern {
    int route = -1;                     // index into GtfsFeed::routes
    int direction = -1;                 // direction_id of its runs, -1 when the feed does not say
    std::vector<int> stops;             // the timetable's stops
    std::vector<std::int32_t> offsets;  // minutes from the first stop; offsets[0] is 0
    std::vector<PatternRun> runs;       // in the order of the runs
    std::string headsign;               // the most common trip_headsign of its runs
    int piece = 0;                      // of a run cut into pieces: which piece, from 0
    int next = -1;                      // of a run cut into pieces: the pattern of the next piece; -1 for the last
};

// The largest difference between a feed time and the time shown for it.
struct LargestDifference {
    std::int32_t seconds = 0;
    int run = -1;  // where it is; -1 when every time is exact
    int position = 0;
    std::int32_t shown = 0;  // minutes
};

// The patterns of every route: by route, then direction (0 and unknown
// before 1), then the number of runs (most first), then stops and minutes.
std::vector<GtfsPattern> MakePatterns(const GtfsFeed& feed, const std::vector<GtfsRun>& runs, int toleranceMinutes,
                                      LargestDifference& largest);

// Cuts every pattern of more than `maxStops` stops into as few pieces of
// about even length as hold it, each starting at the stop after the last of
// the one before, so that a run that is too long for one line record is
// shown in pieces rather than dropped, and shows its time at every stop once.
// Returns the number of patterns that were cut.
int CutLongPatterns(std::vector<GtfsPattern>& patterns, std::size_t maxStops);
