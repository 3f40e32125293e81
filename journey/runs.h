#pragma once
// The runs of a timetable, built once from the two data files, for the
// journey search (journey/search.h) and the departure board (journey/board.h).
//
// A line record stores each run once: a departure (HourEntry) and a variant,
// whose row of offsets says how many minutes after that time the run reaches
// each route position. A run here calls at every route position its variant
// serves, at the stored time plus the variant's offset there: exactly the
// departures and route minutes that the line timetable (TLinia::Departures,
// RouteListing) shows, read the same way (the same present variants, the
// same entries before a table's end, the same passages of a stop that a
// route holds twice). The one difference is the clock: times here are
// minutes from the service day's midnight and are not folded into the day,
// so a run stored at 23:50 reaches a stop 15 minutes on at 1445 (shown as
// 0:05), and a run stored at hour 24 to 29 leaves at 1440 to 1799.
//
// What is taken from the files:
// - every line record, in file order; a line record whose number an earlier
//   record already has is left out, as a lookup by number never finds it;
// - its route positions before the route's -1, at most 99, and of each
//   present variant (the rows before the first whose first cell is -1) the
//   cells before the row's -1; a cell of 0 or more is a call;
// - a cell smaller than a call before it in the same row (offsets that go
//   back in time, which `trbdat check` reports as a fault) is no call: a
//   bus cannot reach a later stop before an earlier one; nor is a cell
//   above 2^20 minutes (a fault too), so that no time overflows;
// - of each day table the entries before its first hour of 30 whose variant
//   is a present one. A stored hour above 29 (a fault) is taken as its hour
//   of the day (hour mod 24), as the line timetable shows it.
// Stops are stop numbers. A journey may pass or change at a stop number that
// the stop file lacks (the route still holds it), but only stops with a
// record are accepted as a start, destination or board stop.
//
// Building reads every line record once: at 100,000 stops (4,600 line
// records, 31 MB) some 40 ms, 55 ms in a fresh process, and the runs hold
// about 19 MB (a run's times are its departure plus its variant's offsets;
// they are not stored per call). A JourneySearch adds its working memory,
// some 17 MB there.
//
// Threads: JourneyRuns is immutable once built, so any number of threads
// may read one at the same time (each with a JourneySearch of its own). The
// build uses its TPlik alone for the whole call, and TPlik is one thread at
// a time: to build off the user-interface thread while the windows read
// their accessor, open an accessor of its own for the build on the same
// files, as in
//
//     auto future = QtConcurrent::run([lineFile = plik.LineFileName(), stopFile = plik.StopFileName()] {
//         return JourneyRuns::Build(TPlik(lineFile, stopFile));
//     });
//
// and keep the shared_ptr it returns for every later query.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "timetable/plik.h"
#include "timetable/records.h"

// Minutes in a day: a time of the service day t is shown as t mod 1440.
inline constexpr std::int32_t kMinutesPerDay = 1440;

class RideBounds;

class JourneyRuns {
public:
    ~JourneyRuns();

    // Reads both files through the accessor. A line file that shrinks while
    // it is read holds no records from there on, as the accessor reads it
    // (the runs are those of the records read whole). Throws only what
    // allocation throws.
    static std::shared_ptr<const JourneyRuns> Build(const TPlik& plik);

    // Whether the stop file holds a record with that number.
    bool HasStop(std::int32_t stopNumber) const;
    // Whether any line has a run on that day type (0..3); false for any other value.
    bool HasRuns(DayType day) const;
    // The name of the line record with that number (Windows-1250 bytes);
    // empty when there is none.
    std::string_view LineName(std::int32_t lineNumber) const;
    // The counts of what was built: line records taken, stop numbers known
    // (with a record or on a route), runs of one day type.
    std::size_t LineCount() const { return m_lines.size(); }
    std::size_t StopCount() const { return m_stopNumbers.size(); }
    std::size_t RunCount(DayType day) const;
    // The memory the runs hold, in bytes (for the benchmark).
    std::size_t MemoryBytes() const;

    // What follows is the layout the search and the board read; callers
    // outside journey/ use the functions above.

    // A group of runs of one line record that share their minutes along the
    // route: those of one variant on one day table. Within a group the runs
    // are sorted by departure, so that no run of a group overtakes another.
    struct Group {
        std::uint32_t line = 0;      // index into Lines()
        std::uint8_t variant = 0;    // variant index, 0..9
        DayType day = 0;             // the day table the runs come from
        std::uint32_t firstRun = 0;  // runs [firstRun, firstRun + runCount) of m_runs
        std::uint32_t runCount = 0;
    };
    // One run: its stored time as a minute of its service day, its marks and
    // its entry in the day table (0-based), so that a window can find it.
    struct Run {
        std::int32_t departure = 0;
        std::uint8_t marks = 0;
        std::uint8_t entry = 0;
    };
    struct Line {
        std::int32_t number = 0;
        std::string name;
        std::uint8_t positions = 0;       // route positions, at most 99
        std::uint8_t variantCount = 0;    // present variants
        std::uint32_t firstPosition = 0;  // positions [first, first + positions) of m_positionStops
        // Offsets of variant v at route position p: m_offsets[firstOffset + v * positions + p], -1 where no call.
        std::uint32_t firstOffset = 0;
        // The groups of each day table: m_groups[firstGroup[d] .. firstGroup[d + 1]).
        std::uint32_t firstGroup[kDayTypeCount + 1] = {};
        // Per variant, the stop number of the variant's last stop as the line
        // timetable names it (TLinia::LastStopOfVariant): its direction.
        std::int32_t lastStop[kVariantRows] = {};
        // Per variant, the route position of its last call; positions when it has none.
        std::uint8_t lastCall[kVariantRows] = {};
    };
    // A route position of a line at a stop.
    struct Passage {
        std::uint32_t line = 0;     // index into m_lines
        std::uint8_t position = 0;  // route position, from 0
    };

    const std::vector<Line>& Lines() const { return m_lines; }
    const std::vector<Group>& Groups() const { return m_groups; }
    const std::vector<Run>& Runs() const { return m_runs; }
    const std::vector<std::uint32_t>& PositionStops() const { return m_positionStops; }
    const std::vector<std::int32_t>& Offsets() const { return m_offsets; }
    // The stop index of a stop number; -1 when no record or route knows it.
    std::int32_t StopIndex(std::int32_t stopNumber) const;
    std::int32_t StopNumber(std::uint32_t stopIndex) const { return m_stopNumbers[stopIndex]; }
    // The passages at a stop index, by line then position.
    std::span<const Passage> PassagesAt(std::uint32_t stopIndex) const
    {
        return std::span(m_passages)
            .subspan(m_firstPassage[stopIndex], m_firstPassage[stopIndex + 1] - m_firstPassage[stopIndex]);
    }
    // The line index of a line number; -1 when there is none.
    std::int32_t LineIndex(std::int32_t lineNumber) const;
    // Lower bounds on the minutes of riding between stops (journey/bounds.h),
    // built at the first call (by any thread; the others wait for it), as only
    // searches of many changes read them.
    const RideBounds& Bounds() const;

private:
    JourneyRuns() = default;

    std::vector<Line> m_lines;                     // line records taken, in file order
    std::vector<Group> m_groups;                   // per line, per day table, per variant with runs
    std::vector<Run> m_runs;                       // per group, sorted by departure
    std::vector<std::uint32_t> m_positionStops;    // per line, route position -> stop index
    std::vector<std::int32_t> m_offsets;           // per line, variant, position -> offset or -1
    std::vector<std::int32_t> m_stopNumbers;       // stop index -> stop number, in increasing order
    std::int32_t m_low = 0;                        // the lowest stop number, where m_dense is used
    std::vector<std::int32_t> m_dense;             // stop number - m_low -> stop index + 1 (0: none); or empty
    std::vector<bool> m_hasRecord;                 // stop index -> the stop file has its record
    std::vector<std::uint32_t> m_firstPassage;     // stop index -> its first entry of m_passages; one more at the end
    std::vector<Passage> m_passages;               // per stop, by line then position
    std::vector<std::int32_t> m_sortedLines;       // line numbers sorted, for LineIndex
    std::vector<std::uint32_t> m_sortedLineIndex;  // -> their line index
    std::size_t m_runCount[kDayTypeCount] = {};    // runs per day table
    mutable std::once_flag m_boundsBuilt;
    mutable std::unique_ptr<const RideBounds> m_bounds;
};
