#include "journey/search.h"

#include <algorithm>
#include <limits>
#include <tuple>

// The search is round-based: round k finds, for every stop, the earliest
// arrival with at most k legs, by scanning each line record that calls at a
// stop improved in round k - 1 once, from the first such stop on, with all
// its groups of runs (variants, day tables) together. An arrival counts
// only when it beats both the stop's best so far and the destination's
// best (nothing later can lead to an earlier arrival there), and the search
// ends when a round improves nothing. The same scan run backwards (latest
// departures, towards the start) gives, for an arrival found, the journey
// that leaves latest; for ArriveBy the two trade places.

namespace {

constexpr std::int32_t kNever = std::numeric_limits<std::int32_t>::max();        // no arrival
constexpr std::int32_t kNoDeparture = std::numeric_limits<std::int32_t>::min();  // no departure
constexpr std::uint8_t kNoPosition = 0xFF;
constexpr std::uint32_t kNoRun = std::numeric_limits<std::uint32_t>::max();

// The groups a query reads: those of the day table, then those of the day
// before, moved back a day.
struct GroupRange {
    std::uint32_t first = 0;
    std::uint32_t end = 0;
    std::int32_t shift = 0;
};

}  // namespace

// How a label was set in its round: by a ride on a run between two positions
// of a line.
struct Parent {
    std::uint32_t run = 0;    // index into the runs
    std::uint32_t group = 0;  // and its group
    std::uint8_t from = 0;    // route positions of the ride
    std::uint8_t to = 0;
    bool previousDay = false;  // a run of the day before
};

struct JourneySearch::Work {
    std::size_t stops = 0;
    int rounds = 0;                      // legs of the labels held
    std::vector<std::int32_t> best;      // stop -> best label of any round
    std::vector<std::int32_t> label;     // round * stops + stop -> best with at most that many legs
    std::vector<Parent> parent;          // round * stops + stop -> how it was set in that round
    std::vector<std::uint32_t> touched;  // stops whose labels were set
    std::vector<bool> isTouched;         // stop -> in touched
    std::vector<std::uint32_t> marked;   // stops improved in the last round
    std::vector<bool> isMarked;
    // The stops improved in the round before the one scanned: only there can
    // a run be boarded that the rounds before did not already ride.
    std::vector<std::uint32_t> boardable;
    std::vector<bool> isBoardable;
    std::vector<std::uint8_t> lineFrom;  // line -> the position its scan starts at (kNoPosition: not queued)
    std::vector<std::uint8_t> lineTo;    // line -> its last boardable position in the scan's direction
    std::vector<std::uint32_t> queue;    // lines to scan this round

    void Prepare(std::size_t stopCount, std::size_t lineCount, int roundCount, std::int32_t empty)
    {
        if (stops != stopCount || rounds < roundCount) {
            stops = stopCount;
            rounds = std::max(rounds, roundCount);
            best.assign(stops, empty);
            label.assign(stops * static_cast<std::size_t>(rounds + 1), empty);
            parent.assign(stops * static_cast<std::size_t>(rounds + 1), Parent{});
            isTouched.assign(stops, false);
            isMarked.assign(stops, false);
            isBoardable.assign(stops, false);
            touched.clear();
            marked.clear();
            boardable.clear();
        } else {
            Reset(empty);
        }
        if (lineFrom.size() != lineCount) {
            lineFrom.assign(lineCount, kNoPosition);
            lineTo.assign(lineCount, 0);
        }
    }

    // Every label back to `empty`, for the next search. The parents stay:
    // a parent counts only where its round's label differs from the round
    // before's (SetIn).
    void Reset(std::int32_t empty)
    {
        for (const std::uint32_t s : touched) {
            best[s] = empty;
            for (int k = 0; k <= rounds; ++k)
                label[static_cast<std::size_t>(k) * stops + s] = empty;
            isTouched[s] = false;
        }
        touched.clear();
        for (const std::uint32_t s : marked)
            isMarked[s] = false;
        marked.clear();
        for (const std::uint32_t s : boardable)
            isBoardable[s] = false;
        boardable.clear();
    }

    // Whether the label of stop s was set in round k (k > 0), rather than
    // taken from the round before.
    bool SetIn(int k, std::uint32_t s) { return Label(k, s) != Label(k - 1, s); }

    std::int32_t& Label(int k, std::uint32_t s) { return label[static_cast<std::size_t>(k) * stops + s]; }
    Parent& ParentOf(int k, std::uint32_t s) { return parent[static_cast<std::size_t>(k) * stops + s]; }
    void Touch(std::uint32_t s)
    {
        if (!isTouched[s]) {
            isTouched[s] = true;
            touched.push_back(s);
        }
    }
    void Mark(std::uint32_t s)
    {
        if (!isMarked[s]) {
            isMarked[s] = true;
            marked.push_back(s);
        }
    }
};

namespace {

// One search in one direction over the labels of `work`.
class Rounds {
public:
    Rounds(const JourneyRuns& runs, JourneySearch::Work& forward, JourneySearch::Work& backward,
           const JourneyQuery& query)
        : m_runs(runs), m_forward(forward), m_backward(backward), m_query(query),
          m_rangeCount(query.previousDay == kNoPreviousDay ? 1 : 2)
    {
    }

    // Earliest arrivals at `target` from `source` leaving at `time` or later,
    // with at most `legs` legs; arrivals later than `latest` are of no use.
    // No journey leaves the start after `last` (kNever: no such bound).
    void LeaveBy(std::int32_t last) { m_sourceLast = last; }

    // With `guided`, Forward keeps only the arrivals from which the last
    // Backward's labels still reach the destination in time, and Backward
    // only the departures that the last Forward's labels reach in time: the
    // search of a journey already known to exist looks only where it can lie.
    void Forward(std::uint32_t source, std::uint32_t target, std::int32_t time, int legs, std::int32_t latest,
                 bool guided = false)
    {
        m_work = &m_forward;
        m_guide = guided ? m_backward.best.data() : nullptr;
        JourneySearch::Work& w = *m_work;
        w.Prepare(m_runs.StopCount(), m_runs.LineCount(), legs, kNever);
        w.Touch(source);
        w.Label(0, source) = time;
        w.best[source] = time;
        w.Touch(target);
        w.best[target] = latest == kNever ? kNever : latest + 1;
        w.Mark(source);
        for (int k = 1; k <= legs && !w.marked.empty(); ++k) {
            Inherit(k);
            QueueLines(true);
            for (const std::uint32_t l : w.queue)
                ScanForward(l, k, source, target);
        }
    }

    // Latest departures from `source` that reach `target` at `time` or
    // earlier, with at most `legs` legs; departures before `earliest` are of no use.
    void Backward(std::uint32_t source, std::uint32_t target, std::int32_t time, int legs, std::int32_t earliest,
                  bool guided = false)
    {
        m_work = &m_backward;
        m_guide = guided ? m_forward.best.data() : nullptr;
        JourneySearch::Work& w = *m_work;
        w.Prepare(m_runs.StopCount(), m_runs.LineCount(), legs, kNoDeparture);
        w.Touch(target);
        w.Label(0, target) = time;
        w.best[target] = time;
        w.Touch(source);
        w.best[source] = std::max(earliest, 0) - 1;
        m_floor = std::max(earliest, 0);
        w.Mark(target);
        for (int k = 1; k <= legs && !w.marked.empty(); ++k) {
            Inherit(k);
            QueueLines(false);
            for (const std::uint32_t l : w.queue)
                ScanBackward(l, k, source, target);
        }
    }

private:
    // Round k starts from round k - 1's labels.
    void Inherit(int k)
    {
        JourneySearch::Work& w = *m_work;
        for (const std::uint32_t s : w.touched)
            w.Label(k, s) = w.Label(k - 1, s);
    }

    // The lines through the stops marked in the last round, each from its
    // first marked position (forward) or last (backward) to its last (or
    // first); the marks are cleared.
    void QueueLines(bool forward)
    {
        JourneySearch::Work& w = *m_work;
        w.queue.clear();
        for (const std::uint32_t s : w.boardable)
            w.isBoardable[s] = false;
        w.boardable.clear();
        for (const std::uint32_t s : w.marked) {
            w.isMarked[s] = false;
            w.isBoardable[s] = true;
            w.boardable.push_back(s);
            for (const JourneyRuns::Passage& passage : m_runs.PassagesAt(s)) {
                std::uint8_t& from = w.lineFrom[passage.line];
                std::uint8_t& to = w.lineTo[passage.line];
                if (from == kNoPosition) {
                    from = to = passage.position;
                    w.queue.push_back(passage.line);
                } else if (forward) {
                    from = std::min(from, passage.position);
                    to = std::max(to, passage.position);
                } else {
                    from = std::max(from, passage.position);
                    to = std::min(to, passage.position);
                }
            }
        }
        w.marked.clear();
    }

    void SetRanges(const JourneyRuns::Line& line)
    {
        m_ranges[0] = {line.firstGroup[m_query.day], line.firstGroup[m_query.day + 1], 0};
        if (m_rangeCount == 2)
            m_ranges[1] = {line.firstGroup[m_query.previousDay], line.firstGroup[m_query.previousDay + 1],
                           -kMinutesPerDay};
    }

    void ScanForward(std::uint32_t l, int k, std::uint32_t source, std::uint32_t target)
    {
        JourneySearch::Work& w = *m_work;
        const JourneyRuns::Line& line = m_runs.Lines()[l];
        const std::uint8_t start = w.lineFrom[l];
        w.lineFrom[l] = kNoPosition;
        SetRanges(line);
        const auto& groups = m_runs.Groups();
        const auto& runs = m_runs.Runs();
        const auto& offsets = m_runs.Offsets();
        const auto& stops = m_runs.PositionStops();
        std::uint32_t current[2 * kVariantRows];
        std::uint8_t boarded[2 * kVariantRows];
        std::fill(std::begin(current), std::end(current), kNoRun);
        // Past the last boardable position only the runs boarded go on, and
        // a run that reaches a stop no earlier than the destination's best
        // is of no more use.
        const std::uint32_t last = w.lineTo[l];
        int riding = 0;
        for (std::uint32_t p = start; p < line.positions && (p <= last || riding > 0); ++p) {
            const std::uint32_t s = stops[line.firstPosition + p];
            int slot = 0;
            for (int r = 0; r < m_rangeCount; ++r) {
                const GroupRange& range = m_ranges[r];
                for (std::uint32_t g = range.first; g < range.end; ++g, ++slot) {
                    const JourneyRuns::Group& group = groups[g];
                    const std::int32_t offset = offsets[line.firstOffset + group.variant * line.positions + p];
                    if (offset < 0)
                        continue;
                    const std::int32_t shift = range.shift + offset;
                    if (current[slot] != kNoRun) {
                        const std::int32_t arrival = runs[current[slot]].departure + shift;
                        // An arrival as early as the destination's best is
                        // kept (but not at the destination), so that the
                        // labels are exact wherever a journey found can pass.
                        if (arrival > w.best[target]) {
                            current[slot] = kNoRun;
                            --riding;
                        } else if (s != source && arrival < w.best[s] &&
                                   (!m_guide || s == target ||
                                    (m_guide[s] != kNoDeparture && arrival + m_query.changeMinutes <= m_guide[s]))) {
                            w.Touch(s);
                            w.best[s] = arrival;
                            w.Label(k, s) = arrival;
                            w.ParentOf(k, s) = {current[slot], g, boarded[slot], static_cast<std::uint8_t>(p),
                                                range.shift != 0};
                            if (s != target)
                                w.Mark(s);
                        }
                    }
                    if (s == target || !w.isBoardable[s])
                        continue;
                    const std::int32_t before = w.Label(k - 1, s);
                    if (before == kNever)
                        continue;
                    const std::int32_t ready = s == source ? before : before + m_query.changeMinutes;
                    // The earliest run of the group that leaves here at `ready` or later.
                    const JourneyRuns::Run* first = runs.data() + group.firstRun;
                    const JourneyRuns::Run* end = first + group.runCount;
                    const JourneyRuns::Run* found =
                        std::lower_bound(first, end, ready - shift,
                                         [](const JourneyRuns::Run& run, std::int32_t t) { return run.departure < t; });
                    if (found == end || (s == source && found->departure + shift > m_sourceLast))
                        continue;
                    const auto index = static_cast<std::uint32_t>(found - runs.data());
                    if (current[slot] == kNoRun || index < current[slot]) {
                        riding += current[slot] == kNoRun ? 1 : 0;
                        current[slot] = index;
                        boarded[slot] = static_cast<std::uint8_t>(p);
                    }
                }
            }
        }
    }

    void ScanBackward(std::uint32_t l, int k, std::uint32_t source, std::uint32_t target)
    {
        JourneySearch::Work& w = *m_work;
        const JourneyRuns::Line& line = m_runs.Lines()[l];
        const std::uint8_t start = w.lineFrom[l];
        w.lineFrom[l] = kNoPosition;
        SetRanges(line);
        const auto& groups = m_runs.Groups();
        const auto& runs = m_runs.Runs();
        const auto& offsets = m_runs.Offsets();
        const auto& stops = m_runs.PositionStops();
        std::uint32_t current[2 * kVariantRows];
        std::uint8_t left[2 * kVariantRows];
        std::fill(std::begin(current), std::end(current), kNoRun);
        const int last = w.lineTo[l];
        int riding = 0;
        for (int p = start; p >= 0 && (p >= last || riding > 0); --p) {
            const std::uint32_t s = stops[line.firstPosition + static_cast<std::uint32_t>(p)];
            int slot = 0;
            for (int r = 0; r < m_rangeCount; ++r) {
                const GroupRange& range = m_ranges[r];
                for (std::uint32_t g = range.first; g < range.end; ++g, ++slot) {
                    const JourneyRuns::Group& group = groups[g];
                    const std::int32_t offset =
                        offsets[line.firstOffset + group.variant * line.positions + static_cast<std::uint32_t>(p)];
                    if (offset < 0)
                        continue;
                    const std::int32_t shift = range.shift + offset;
                    if (current[slot] != kNoRun) {
                        const std::int32_t riddenAt = runs[current[slot]].departure + shift;
                        if (riddenAt < m_floor || riddenAt < w.best[source]) {
                            // Earlier positions are earlier still.
                            current[slot] = kNoRun;
                            --riding;
                        } else if (s != target) {
                            std::uint32_t run = current[slot];
                            // At the start, the latest run that leaves it by the bound.
                            if (s == source && riddenAt > m_sourceLast) {
                                const JourneyRuns::Run* first = runs.data() + group.firstRun;
                                const JourneyRuns::Run* by = std::upper_bound(
                                    first, runs.data() + run, m_sourceLast - shift,
                                    [](std::int32_t t, const JourneyRuns::Run& x) { return t < x.departure; });
                                run = by == first ? kNoRun : static_cast<std::uint32_t>(by - 1 - runs.data());
                            }
                            const std::int32_t departure = run == kNoRun ? kNoDeparture : runs[run].departure + shift;
                            if (run != kNoRun && departure >= m_floor && departure > w.best[s] &&
                                departure >= w.best[source] &&
                                (!m_guide || s == source ||
                                 (m_guide[s] != kNever && m_guide[s] + m_query.changeMinutes <= departure))) {
                                w.Touch(s);
                                w.best[s] = departure;
                                w.Label(k, s) = departure;
                                w.ParentOf(k, s) = {run, g, static_cast<std::uint8_t>(p), left[slot], range.shift != 0};
                                if (s != source)
                                    w.Mark(s);
                            }
                        }
                    }
                    if (s == source || !w.isBoardable[s])
                        continue;
                    const std::int32_t after = w.Label(k - 1, s);
                    if (after == kNoDeparture)
                        continue;
                    const std::int32_t due = s == target ? after : after - m_query.changeMinutes;
                    // The latest run of the group that arrives here at `due` or earlier.
                    const JourneyRuns::Run* first = runs.data() + group.firstRun;
                    const JourneyRuns::Run* end = first + group.runCount;
                    const JourneyRuns::Run* found =
                        std::upper_bound(first, end, due - shift,
                                         [](std::int32_t t, const JourneyRuns::Run& run) { return t < run.departure; });
                    if (found == first)
                        continue;
                    const auto index = static_cast<std::uint32_t>(found - 1 - runs.data());
                    if (current[slot] == kNoRun || index > current[slot]) {
                        riding += current[slot] == kNoRun ? 1 : 0;
                        current[slot] = index;
                        left[slot] = static_cast<std::uint8_t>(p);
                    }
                }
            }
        }
    }

    const JourneyRuns& m_runs;
    JourneySearch::Work& m_forward;
    JourneySearch::Work& m_backward;
    JourneySearch::Work* m_work = nullptr;  // the direction searched
    const JourneyQuery& m_query;
    GroupRange m_ranges[2];
    int m_rangeCount = 1;
    std::int32_t m_floor = 0;               // no departure before it (backward)
    const std::int32_t* m_guide = nullptr;  // the other direction's best labels, or none
    std::int32_t m_sourceLast = kNever;     // no departure from the start after it
};

// Which passage of its stop a route position is: 1 + the positions before it holding the same stop.
std::uint8_t OccurrenceAt(const JourneyRuns& runs, const JourneyRuns::Line& line, std::uint8_t position)
{
    const auto& stops = runs.PositionStops();
    const std::uint32_t stop = stops[line.firstPosition + position];
    int count = 0;
    for (std::uint32_t p = 0; p <= position; ++p)
        if (stops[line.firstPosition + p] == stop)
            ++count;
    return static_cast<std::uint8_t>(count);
}

JourneyLeg MakeLeg(const JourneyRuns& runs, const Parent& parent)
{
    const JourneyRuns::Group& group = runs.Groups()[parent.group];
    const JourneyRuns::Line& line = runs.Lines()[group.line];
    const std::int32_t shift = parent.previousDay ? -kMinutesPerDay : 0;
    const JourneyRuns::Run& run = runs.Runs()[parent.run];
    const auto offset = [&](std::uint8_t p) {
        return runs.Offsets()[line.firstOffset + group.variant * line.positions + p];
    };
    JourneyLeg leg;
    leg.lineNumber = line.number;
    leg.variant = group.variant;
    leg.fromStop = runs.StopNumber(runs.PositionStops()[line.firstPosition + parent.from]);
    leg.fromPosition = parent.from;
    leg.fromOccurrence = OccurrenceAt(runs, line, parent.from);
    leg.departure = run.departure + shift + offset(parent.from);
    leg.toStop = runs.StopNumber(runs.PositionStops()[line.firstPosition + parent.to]);
    leg.toPosition = parent.to;
    leg.toOccurrence = OccurrenceAt(runs, line, parent.to);
    leg.arrival = run.departure + shift + offset(parent.to);
    leg.marks = run.marks;
    leg.directionStop = line.lastStop[group.variant];
    leg.day = group.day;
    leg.previousDay = parent.previousDay;
    leg.entry = run.entry;
    leg.runDeparture = run.departure;
    return leg;
}

Journey Finish(std::vector<JourneyLeg> legs)
{
    Journey journey;
    journey.departure = legs.front().departure;
    journey.arrival = legs.back().arrival;
    journey.changes = static_cast<int>(legs.size()) - 1;
    journey.legs = std::move(legs);
    return journey;
}

// The journey of the forward labels that ends at `target` in round k.
Journey FromForward(const JourneyRuns& runs, JourneySearch::Work& w, std::uint32_t target, int k)
{
    std::vector<JourneyLeg> legs;
    std::uint32_t s = target;
    for (; k > 0; --k) {
        if (!w.SetIn(k, s))
            continue;
        const Parent& parent = w.ParentOf(k, s);
        legs.push_back(MakeLeg(runs, parent));
        s = runs.PositionStops()[runs.Lines()[runs.Groups()[parent.group].line].firstPosition + parent.from];
    }
    std::reverse(legs.begin(), legs.end());
    return Finish(std::move(legs));
}

// The journey of the backward labels that starts at `source` in round k.
Journey FromBackward(const JourneyRuns& runs, JourneySearch::Work& w, std::uint32_t source, int k)
{
    std::vector<JourneyLeg> legs;
    std::uint32_t s = source;
    for (; k > 0; --k) {
        if (!w.SetIn(k, s))
            continue;
        const Parent& parent = w.ParentOf(k, s);
        legs.push_back(MakeLeg(runs, parent));
        s = runs.PositionStops()[runs.Lines()[runs.Groups()[parent.group].line].firstPosition + parent.to];
    }
    return Finish(std::move(legs));
}

bool TimeInRange(std::int32_t t)
{
    return t >= 0 && t <= kMaxQueryTime;
}

}  // namespace

JourneyStatus CheckQuery(const JourneyRuns& runs, const JourneyQuery& query)
{
    if (query.day < 0 || query.day >= kDayTypeCount ||
        (query.previousDay != kNoPreviousDay && (query.previousDay < 0 || query.previousDay >= kDayTypeCount)) ||
        query.maxChanges < 0 || query.maxChanges > kMaxChanges || query.changeMinutes < 0 ||
        query.changeMinutes > kMaxChangeMinutes)
        return JourneyStatus::BadQuery;
    if (!runs.HasStop(query.from))
        return JourneyStatus::UnknownStart;
    if (!runs.HasStop(query.to))
        return JourneyStatus::UnknownDestination;
    if (query.from == query.to)
        return JourneyStatus::SameStop;
    if (!runs.HasRuns(query.day) && (query.previousDay == kNoPreviousDay || !runs.HasRuns(query.previousDay)))
        return JourneyStatus::NoRunsOnDay;
    return JourneyStatus::Found;
}

JourneySearch::JourneySearch(std::shared_ptr<const JourneyRuns> runs)
    : m_runs(std::move(runs)), m_forward(std::make_unique<Work>()), m_backward(std::make_unique<Work>())
{
}

JourneySearch::~JourneySearch() = default;

JourneyAnswer JourneySearch::LeaveAt(const JourneyQuery& query, std::int32_t time)
{
    JourneyAnswer answer;
    answer.status = TimeInRange(time) ? CheckQuery(*m_runs, query) : JourneyStatus::BadQuery;
    if (answer.status != JourneyStatus::Found)
        return answer;
    answer.journeys = LeaveWithin(query, time, kNever);
    answer.status = answer.journeys.empty() ? JourneyStatus::NoJourney : JourneyStatus::Found;
    return answer;
}

std::vector<Journey> JourneySearch::LeaveWithin(const JourneyQuery& query, std::int32_t time, std::int32_t last)
{
    std::vector<Journey> journeys;
    const JourneyRuns& runs = *m_runs;
    const auto source = static_cast<std::uint32_t>(runs.StopIndex(query.from));
    const auto target = static_cast<std::uint32_t>(runs.StopIndex(query.to));
    const int legs = query.maxChanges + 1;
    Rounds rounds(runs, *m_forward, *m_backward, query);
    rounds.LeaveBy(last);
    rounds.Forward(source, target, time, legs, kNever);
    // The arrival of each number of legs that beats every smaller one.
    std::vector<std::pair<int, std::int32_t>> kept;
    for (int k = 1; k <= legs; ++k) {
        const std::int32_t arrival = m_forward->Label(k, target);
        if (arrival != kNever && (kept.empty() || arrival < kept.back().second))
            kept.emplace_back(k, arrival);
    }
    for (const auto& [k, arrival] : kept) {
        rounds.Backward(source, target, arrival, k, time, true);
        journeys.push_back(FromBackward(runs, *m_backward, source, k));
    }
    return journeys;
}

JourneyAnswer JourneySearch::ArriveBy(const JourneyQuery& query, std::int32_t time)
{
    JourneyAnswer answer;
    answer.status = TimeInRange(time) ? CheckQuery(*m_runs, query) : JourneyStatus::BadQuery;
    if (answer.status != JourneyStatus::Found)
        return answer;
    const JourneyRuns& runs = *m_runs;
    const auto source = static_cast<std::uint32_t>(runs.StopIndex(query.from));
    const auto target = static_cast<std::uint32_t>(runs.StopIndex(query.to));
    const int legs = query.maxChanges + 1;
    Rounds rounds(runs, *m_forward, *m_backward, query);
    rounds.Backward(source, target, time, legs, 0);
    std::vector<std::pair<int, std::int32_t>> kept;
    for (int k = 1; k <= legs; ++k) {
        const std::int32_t departure = m_backward->Label(k, source);
        if (departure != kNoDeparture && (kept.empty() || departure > kept.back().second))
            kept.emplace_back(k, departure);
    }
    for (const auto& [k, departure] : kept) {
        rounds.Forward(source, target, departure, k, time, true);
        answer.journeys.push_back(FromForward(runs, *m_forward, target, k));
    }
    answer.status = answer.journeys.empty() ? JourneyStatus::NoJourney : JourneyStatus::Found;
    return answer;
}

JourneyAnswer JourneySearch::Between(const JourneyQuery& query, std::int32_t first, std::int32_t last)
{
    JourneyAnswer answer;
    answer.status =
        TimeInRange(first) && TimeInRange(last) && first <= last ? CheckQuery(*m_runs, query) : JourneyStatus::BadQuery;
    if (answer.status != JourneyStatus::Found)
        return answer;
    const JourneyRuns& runs = *m_runs;
    const auto source = static_cast<std::uint32_t>(runs.StopIndex(query.from));

    // The times at which a run leaves the start within the window: each
    // journey that no other beats leaves at one of them, and is the answer
    // of LeaveAt at that time.
    std::vector<std::int32_t> times;
    for (const JourneyRuns::Passage& passage : runs.PassagesAt(source)) {
        const JourneyRuns::Line& line = runs.Lines()[passage.line];
        const auto scan = [&](DayType day, std::int32_t shift) {
            for (std::uint32_t g = line.firstGroup[day]; g < line.firstGroup[day + 1]; ++g) {
                const JourneyRuns::Group& group = runs.Groups()[g];
                const std::int32_t offset =
                    runs.Offsets()[line.firstOffset + group.variant * line.positions + passage.position];
                if (offset < 0)
                    continue;
                for (std::uint32_t i = 0; i < group.runCount; ++i) {
                    const std::int32_t t = runs.Runs()[group.firstRun + i].departure + shift + offset;
                    if (t >= first && t <= last)
                        times.push_back(t);
                }
            }
        };
        scan(query.day, 0);
        if (query.previousDay != kNoPreviousDay)
            scan(query.previousDay, -kMinutesPerDay);
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());

    std::vector<Journey> found;
    for (auto t = times.rbegin(); t != times.rend(); ++t) {
        for (Journey& journey : LeaveWithin(query, *t, last))
            found.push_back(std::move(journey));
    }
    const auto beats = [](const Journey& a, const Journey& b) {
        return a.departure >= b.departure && a.arrival <= b.arrival && a.changes <= b.changes &&
               (a.departure != b.departure || a.arrival != b.arrival || a.changes != b.changes);
    };
    const auto key = [](const Journey& j) { return std::tuple(j.departure, j.arrival, j.changes); };
    std::stable_sort(found.begin(), found.end(), [&](const Journey& a, const Journey& b) { return key(a) < key(b); });
    found.erase(
        std::unique(found.begin(), found.end(), [&](const Journey& a, const Journey& b) { return key(a) == key(b); }),
        found.end());
    for (const Journey& journey : found)
        if (std::none_of(found.begin(), found.end(), [&](const Journey& other) { return beats(other, journey); }))
            answer.journeys.push_back(journey);
    answer.status = answer.journeys.empty() ? JourneyStatus::NoJourney : JourneyStatus::Found;
    return answer;
}
