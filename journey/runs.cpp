/*
 * Turns the line and stop records into flat arrays that refer to each other by index, and answers
 * lookups by stop and line number on them. ReadOne first decodes each line record on its own,
 * still with stop numbers; Build then settles the stop indexes and only afterwards appends each
 * line's positions, offsets, groups and runs to the shared arrays. The passages of each stop are
 * derived last, from the finished positions. After Build nothing changes except the ride bounds,
 * which the first call of Bounds makes.
 */
#include "journey/runs.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_set>

#include "journey/bounds.h"

namespace {

// A larger offset (a fault: a run of more than a year) is no call, so that
// no time overflows.
constexpr std::int32_t kMaxOffset = 1 << 20;

// The stored time of an entry as a minute of its service day: hours 24 to 29
// are the night after the day, as the files mean them; a larger hour (a
// fault) is its hour of the day, as the line timetable shows it.
std::int32_t StoredMinute(const HourEntry& entry)
{
    // Hour 25 minute 10 gives 1510 and stays past midnight; hour 31 minute 5 gives 1865, which
    // folds to 425 (7:05).
    const std::int32_t t = std::int32_t{entry.hour} * 60 + entry.minute;
    return entry.hour < kHourEnd ? t : t % kMinutesPerDay;
}

// A line record as read, before its stops have their indexes.
struct ReadLine {
    // Its firstPosition, firstOffset and firstGroup stay 0 until Build appends the line to the
    // shared arrays.
    JourneyRuns::Line line;
    std::vector<std::int32_t> route;    // route position -> stop number
    std::vector<std::int32_t> offsets;  // variant, position -> offset or -1
    // Per day table, per variant, the runs in stored order.
    std::array<std::array<std::vector<JourneyRuns::Run>, kVariantRows>, kDayTypeCount> runs;
};

// The record is a buffer of the caller's, overwritten by each call, so the result keeps its own
// copies and refers to nothing inside it.
ReadLine ReadOne(const LineRecordView& view, LineRecord& record)
{
    view.CopyTo(record);
    ReadLine read;
    JourneyRuns::Line& line = read.line;
    line.number = record.LineNumber();
    line.name = record.Name();

    std::array<std::int32_t, kRouteSlots> route{};
    record.RouteStops(route);
    int positions = 0;
    // The limit ends the count for a route that has no end mark among its first kMaxRouteStops
    // slots.
    while (positions < kMaxRouteStops && route[static_cast<std::size_t>(positions)] != kEndOfList)
        ++positions;
    line.positions = static_cast<std::uint8_t>(positions);
    read.route.assign(route.begin(), route.begin() + positions);

    int variants = 0;
    std::array<std::int32_t, kRouteSlots> cells{};
    for (int v = 0; v < kVariantRows; ++v) {
        record.CellRow(v, cells);
        if (cells[0] == kEndOfList)
            break;
        ++variants;
        const auto length = static_cast<int>(std::find(cells.begin(), cells.end(), kEndOfList) - cells.begin());
        // Calls: cells of 0 or more before the row's end and the route's,
        // never earlier than a call before them.
        std::int32_t latest = 0;
        // One past the highest position stands for "no call", since a real last call is at most
        // positions - 1.
        line.lastCall[v] = static_cast<std::uint8_t>(positions);
        for (int p = 0; p < positions; ++p) {
            const std::int32_t cell = cells[static_cast<std::size_t>(p)];
            // Cells 0, 5, 3, 8 become 0, 5, -1, 8: the 3 is dropped and latest stays 5, so the
            // offsets that remain never decrease along the route.
            const bool call = p < length && cell >= 0 && cell <= kMaxOffset && cell >= latest;
            if (call) {
                latest = cell;
                line.lastCall[v] = static_cast<std::uint8_t>(p);
            }
            // Each variant adds exactly `positions` offsets, with -1 also for those past the row's
            // end, because readers find a cell at firstOffset + v * positions + p.
            read.offsets.push_back(call ? cell : -1);
        }
        // The direction, as TLinia::LastStopOfVariant names it.
        int last = length - 1;
        // The first cell is no end mark here, so length is at least 1 and last never drops below
        // 0. The row's cells decide, not the calls kept above: with cells 0, 7, 4 lastCall is 1
        // while lastStop is the stop at position 2.
        while (last > 0 && cells[static_cast<std::size_t>(last)] == kNotServed)
            --last;
        line.lastStop[v] = route[static_cast<std::size_t>(last)];
    }
    line.variantCount = static_cast<std::uint8_t>(variants);

    for (DayType day = 0; day < kDayTypeCount; ++day) {
        const int capacity = DayTableCapacity(day);
        for (int i = 0; i < capacity; ++i) {
            const HourEntry entry = record.Hour(day, i);
            if (entry.hour == kHourEnd)
                break;
            // Skipped rather than ending the table, and i still advances, so the entry number kept
            // with each later run remains its place in the stored table.
            if (entry.variant >= variants)
                continue;
            read.runs[static_cast<std::size_t>(day)][entry.variant].push_back(
                {StoredMinute(entry), entry.marks, static_cast<std::uint8_t>(i)});
        }
    }
    return read;
}

}  // namespace

std::shared_ptr<const JourneyRuns> JourneyRuns::Build(const TPlik& plik)
{
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<JourneyRuns> built(new JourneyRuns());
    JourneyRuns& r = *built;

    // The line records, the first of each number.
    std::vector<ReadLine> lines;
    LineRecord record;
    int visited = 0;
    const int whole = plik.ForEachLineRecord([&](const LineRecordView& view) {
        ++visited;
        lines.push_back(ReadOne(view, record));
    });
    // A file that shrank under the walk holds no records from there on.
    if (whole < visited)
        lines.resize(static_cast<std::size_t>(whole));

    // Stop indexes: every stop number of a route or of `recorded`, in
    // increasing order. Numbers of a compact range (as files have them) are
    // counted in a table over the range rather than sorted.
    const auto makeIndex = [&](const std::vector<std::int32_t>& recorded) {
        // Both are cleared because this may run a second time; an empty m_dense also tells
        // StopIndex to search m_stopNumbers instead.
        r.m_stopNumbers.clear();
        r.m_dense.clear();
        // Held in 64 bits so that high - low cannot overflow when the numbers lie far apart. With
        // no stop at all the two stay inverted, and the test of `mentioned` keeps them from being
        // used.
        std::int64_t low = std::numeric_limits<std::int32_t>::max(), high = std::numeric_limits<std::int32_t>::min();
        std::size_t mentioned = recorded.size();
        const auto widen = [&](std::int32_t n) {
            low = std::min<std::int64_t>(low, n);
            high = std::max<std::int64_t>(high, n);
        };
        for (const std::int32_t n : recorded)
            widen(n);
        for (const ReadLine& line : lines) {
            mentioned += line.route.size();
            for (const std::int32_t n : line.route)
                widen(n);
        }
        // Repeated mentions count, so the table is at most about twice as long as the numbers
        // read. With 100 mentions the limit is 216: numbers 1 to 200 differ by 199 and get a
        // table, while a spread of 5000 is sorted.
        if (mentioned > 0 && high - low < 2 * static_cast<std::int64_t>(mentioned) + 16) {
            r.m_low = static_cast<std::int32_t>(low);
            r.m_dense.assign(static_cast<std::size_t>(high - low + 1), 0);
            for (const std::int32_t n : recorded)
                r.m_dense[static_cast<std::size_t>(n - low)] = 1;
            for (const ReadLine& line : lines)
                for (const std::int32_t n : line.route)
                    r.m_dense[static_cast<std::size_t>(n - low)] = 1;
            for (std::size_t i = 0; i < r.m_dense.size(); ++i)
                if (r.m_dense[i] != 0) {
                    r.m_stopNumbers.push_back(static_cast<std::int32_t>(low + static_cast<std::int64_t>(i)));
                    // Stored as index + 1, as 0 marks a number nobody mentioned. Stops 5 and 7
                    // with m_low 5 give the table 1, 0, 2, so stop 7 has index 1.
                    r.m_dense[i] = static_cast<std::int32_t>(r.m_stopNumbers.size());
                }
        } else {
            r.m_stopNumbers = recorded;
            for (const ReadLine& line : lines)
                r.m_stopNumbers.insert(r.m_stopNumbers.end(), line.route.begin(), line.route.end());
            std::sort(r.m_stopNumbers.begin(), r.m_stopNumbers.end());
            r.m_stopNumbers.erase(std::unique(r.m_stopNumbers.begin(), r.m_stopNumbers.end()), r.m_stopNumbers.end());
        }
    };
    // The stops with a record: those of the routes are looked up together;
    // only when the stop file holds more records are they all read.
    makeIndex({});
    r.m_hasRecord.assign(r.m_stopNumbers.size(), false);
    std::size_t found = 0;
    plik.FindStopNames(r.m_stopNumbers, [&](std::size_t i, std::string_view) {
        r.m_hasRecord[i] = true;
        ++found;
    });
    std::string names;
    std::vector<std::uint32_t> ends;
    plik.CopyStopNames(names, ends);
    if (found < ends.size()) {
        std::vector<std::int32_t> recorded;
        StopRecord stop;
        for (int n = 1; plik.ReadStopRecord(n, stop) == TPlik::ResultFound; ++n)
            recorded.push_back(stop.StopNumber());
        // This renumbers the stops, so it has to come before any stop index is stored in
        // m_positionStops, and the record flags set above must be made anew.
        makeIndex(recorded);
        r.m_hasRecord.assign(r.m_stopNumbers.size(), false);
        // StopIndex cannot return -1 here, since every number in `recorded` has just been given an
        // index.
        for (const std::int32_t number : recorded)
            r.m_hasRecord[static_cast<std::size_t>(r.StopIndex(number))] = true;
    }

    std::vector<std::pair<std::int32_t, std::uint32_t>> numbers;  // line number -> line index
    std::unordered_set<std::int32_t> taken;
    for (ReadLine& read : lines) {
        Line line = std::move(read.line);
        // Tested before anything is appended, so a repeated number leaves no trace in the shared
        // arrays and `index` below matches the line's place in m_lines.
        if (!taken.insert(line.number).second)
            continue;
        const auto index = static_cast<std::uint32_t>(r.m_lines.size());
        numbers.emplace_back(line.number, index);
        line.firstPosition = static_cast<std::uint32_t>(r.m_positionStops.size());
        for (const std::int32_t stop : read.route)
            r.m_positionStops.push_back(static_cast<std::uint32_t>(r.StopIndex(stop)));
        line.firstOffset = static_cast<std::uint32_t>(r.m_offsets.size());
        r.m_offsets.insert(r.m_offsets.end(), read.offsets.begin(), read.offsets.end());
        for (DayType day = 0; day < kDayTypeCount; ++day) {
            // Set even when the day has no runs: its range then starts where the next day's does
            // and is empty.
            line.firstGroup[day] = static_cast<std::uint32_t>(r.m_groups.size());
            for (int v = 0; v < line.variantCount; ++v) {
                auto& runs = read.runs[static_cast<std::size_t>(day)][static_cast<std::size_t>(v)];
                if (runs.empty())
                    continue;
                // Stable, so runs with the same minute keep the order of the day table, which the
                // departure board promises for its ties. Sorting is needed even for a table stored
                // by hour, as a folded hour can move a run ahead of earlier entries.
                std::stable_sort(runs.begin(), runs.end(),
                                 [](const Run& a, const Run& b) { return a.departure < b.departure; });
                Group group;
                group.line = index;
                group.variant = static_cast<std::uint8_t>(v);
                group.day = day;
                group.firstRun = static_cast<std::uint32_t>(r.m_runs.size());
                group.runCount = static_cast<std::uint32_t>(runs.size());
                r.m_runs.insert(r.m_runs.end(), runs.begin(), runs.end());
                r.m_groups.push_back(group);
                r.m_runCount[day] += runs.size();
            }
        }
        // Closes the range of the last day table, so that firstGroup[d + 1] can be read for every
        // day.
        line.firstGroup[kDayTypeCount] = static_cast<std::uint32_t>(r.m_groups.size());
        r.m_lines.push_back(std::move(line));
    }
    // The line numbers are distinct by now, so this orders by number alone; the two arrays filled
    // from it stay parallel, and LineIndex searches the first to read the second.
    std::sort(numbers.begin(), numbers.end());
    for (const auto& [number, index] : numbers) {
        r.m_sortedLines.push_back(number);
        r.m_sortedLineIndex.push_back(index);
    }

    // Exactly as large as they need to be: the runs are kept for the whole run.
    r.m_lines.shrink_to_fit();
    r.m_groups.shrink_to_fit();
    r.m_runs.shrink_to_fit();
    r.m_positionStops.shrink_to_fit();
    r.m_offsets.shrink_to_fit();
    r.m_stopNumbers.shrink_to_fit();

    // The passages of each stop, by line then position.
    r.m_firstPassage.assign(r.m_stopNumbers.size() + 1, 0);
    // Counts go one slot up so that the running sum turns them into starts. Positions at stops 0,
    // 2, 0 among three stops count as 0, 2, 0, 1 and sum to 0, 2, 2, 3: stop 0 has entries 0 and
    // 1, stop 1 none, stop 2 entry 2.
    for (const std::uint32_t stop : r.m_positionStops)
        ++r.m_firstPassage[stop + 1];
    for (std::size_t i = 1; i < r.m_firstPassage.size(); ++i)
        r.m_firstPassage[i] += r.m_firstPassage[i - 1];
    r.m_passages.resize(r.m_positionStops.size());
    // A write cursor per stop, copied so that m_firstPassage itself keeps the starts.
    std::vector<std::uint32_t> next(r.m_firstPassage.begin(), r.m_firstPassage.end() - 1);
    // Going through lines and positions in increasing order is what leaves each stop's passages
    // sorted, without a sort. A route that holds a stop twice writes two passages there.
    for (std::uint32_t l = 0; l < r.m_lines.size(); ++l) {
        const Line& line = r.m_lines[l];
        for (std::uint32_t p = 0; p < line.positions; ++p)
            r.m_passages[next[r.m_positionStops[line.firstPosition + p]]++] = {l, static_cast<std::uint8_t>(p)};
    }
    return built;
}

// Defined here because the header only declares RideBounds, and destroying the unique_ptr needs
// the complete type.
JourneyRuns::~JourneyRuns() = default;

const RideBounds& JourneyRuns::Bounds() const
{
    // If building throws, the flag stays unset and the next call tries again. The reference
    // returned is valid as long as this object lives.
    std::call_once(m_boundsBuilt, [this] { m_bounds = std::make_unique<const RideBounds>(*this); });
    return *m_bounds;
}

bool JourneyRuns::HasStop(std::int32_t stopNumber) const
{
    // An index alone is not enough: a stop that only a route mentions has one too, but no record.
    const std::int32_t index = StopIndex(stopNumber);
    return index >= 0 && m_hasRecord[static_cast<std::size_t>(index)];
}

bool JourneyRuns::HasRuns(DayType day) const
{
    // The range is tested first, as the day is used as an array index.
    return day >= 0 && day < kDayTypeCount && m_runCount[day] > 0;
}

std::size_t JourneyRuns::RunCount(DayType day) const
{
    return day >= 0 && day < kDayTypeCount ? m_runCount[day] : 0;
}

std::string_view JourneyRuns::LineName(std::int32_t lineNumber) const
{
    const std::int32_t index = LineIndex(lineNumber);
    // The view points into the stored name, so it must not outlive this object.
    return index < 0 ? std::string_view() : std::string_view(m_lines[static_cast<std::size_t>(index)].name);
}

std::int32_t JourneyRuns::StopIndex(std::int32_t stopNumber) const
{
    if (!m_dense.empty()) {
        // Subtracted in 64 bits, since a caller may pass any number and the difference could
        // overflow 32. A gap in the table holds 0 and so also comes out as -1.
        const std::int64_t at = std::int64_t{stopNumber} - m_low;
        return at < 0 || at >= static_cast<std::int64_t>(m_dense.size()) ? -1
                                                                         : m_dense[static_cast<std::size_t>(at)] - 1;
    }
    // Relies on m_stopNumbers being sorted and free of duplicates. With no stops at all the search
    // also ends here and gives -1.
    const auto found = std::lower_bound(m_stopNumbers.begin(), m_stopNumbers.end(), stopNumber);
    return found == m_stopNumbers.end() || *found != stopNumber
               ? -1
               : static_cast<std::int32_t>(found - m_stopNumbers.begin());
}

std::int32_t JourneyRuns::LineIndex(std::int32_t lineNumber) const
{
    const auto found = std::lower_bound(m_sortedLines.begin(), m_sortedLines.end(), lineNumber);
    return found == m_sortedLines.end() || *found != lineNumber
               ? -1
               : static_cast<std::int32_t>(m_sortedLineIndex[static_cast<std::size_t>(found - m_sortedLines.begin())]);
}

std::size_t JourneyRuns::MemoryBytes() const
{
    // Capacities are added rather than sizes, as they are what is allocated. The ride bounds are
    // not included; RideBounds::MemoryBytes gives theirs.
    std::size_t bytes = sizeof(JourneyRuns);
    for (const Line& line : m_lines)
        bytes += sizeof(Line) + line.name.capacity();
    bytes += m_groups.capacity() * sizeof(Group) + m_runs.capacity() * sizeof(Run) +
             m_positionStops.capacity() * sizeof(std::uint32_t) + m_offsets.capacity() * sizeof(std::int32_t) +
             m_stopNumbers.capacity() * sizeof(std::int32_t) + m_dense.capacity() * sizeof(std::int32_t) +
             m_hasRecord.capacity() / 8 + m_firstPassage.capacity() * sizeof(std::uint32_t) +
             m_passages.capacity() * sizeof(Passage) + m_sortedLines.capacity() * sizeof(std::int32_t) +
             m_sortedLineIndex.capacity() * sizeof(std::uint32_t);
    return bytes;
}
