#include "journey/search.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "journey/bounds.h"

// The search is round-based: round k finds, for every stop, the earliest
// arrival with at most k legs, by scanning each line record that calls at a
// stop improved in round k - 1 once, from the first such stop on, with all
// its groups of runs (variants, day tables) together. An arrival counts
// only when it beats both the stop's best so far and the destination's
// best (nothing later can lead to an earlier arrival there), and the search
// ends when a round improves nothing. In the last rounds an arrival counts
// only at a stop from which the legs left can still reach the destination
// along lines (counted once per destination), and only the lines that pass
// such stops are scanned. A search of more legs than that count covers in
// every round first searches the legs it covers; their earliest arrival
// then bounds the search of all the legs from its first round, together
// with the quickest riding from each stop to the destination
// (journey/bounds.h). The same scan run backwards (latest departures,
// towards the start), kept to the stops the forward search reached in time,
// gives for an arrival found the journey that leaves latest; for ArriveBy
// the two trade places. A window is one search over its departure times,
// latest first, keeping the labels of the later ones.

namespace {

constexpr std::int32_t kNever = std::numeric_limits<std::int32_t>::max();        // no arrival
constexpr std::int32_t kNoDeparture = std::numeric_limits<std::int32_t>::min();  // no departure
constexpr std::uint8_t kNoPosition = 0xFF;
constexpr int kNearHops = 3;  // the legs to the destination counted for the last rounds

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
    std::vector<std::uint32_t> changed;  // stops whose labels were set in this search, or this Iterate
    std::vector<bool> isChanged;         // stop -> in changed
    std::vector<std::uint32_t> marked;   // stops improved in the last round
    std::vector<bool> isMarked;
    // The stops improved in the round before the one scanned: only there can
    // a run be boarded that the rounds before did not already ride.
    std::vector<std::uint32_t> boardable;
    std::vector<bool> isBoardable;
    std::vector<std::uint8_t> lineFrom;  // line -> the position its scan starts at (kNoPosition: not queued)
    std::vector<std::uint8_t> lineTo;    // line -> its last boardable position in the scan's direction
    std::vector<std::uint32_t> queue;    // lines to scan this round
    // How many legs at least each stop is from the destination, counting
    // only lines, not times, as far as it matters to the last rounds (1: on
    // a line through the destination, 2: on a line through such a stop, 0:
    // farther): round k of a search of n legs keeps only arrivals at stops
    // from which n - k legs can still get there.
    std::vector<std::uint8_t> hops;        // stop -> legs to the destination (0: more than kNearHops)
    std::vector<std::uint32_t> nearStops;  // the stops set in hops
    std::vector<std::uint8_t> lineHops;    // line -> 1 through the destination, 2 through a stop of hop 1; 0
    std::vector<std::uint32_t> seenLines;  // the lines set in lineHops
    std::uint32_t aimedAt = std::numeric_limits<std::uint32_t>::max();  // the destination they are of

    void Prepare(std::size_t stopCount, std::size_t lineCount, int roundCount, std::int32_t empty)
    {
        if (stops != stopCount || rounds < roundCount) {
            stops = stopCount;
            rounds = std::max(rounds, roundCount);
            best.assign(stops, empty);
            label.assign(stops * static_cast<std::size_t>(rounds + 1), empty);
            parent.assign(stops * static_cast<std::size_t>(rounds + 1), Parent{});
            isTouched.assign(stops, false);
            isChanged.assign(stops, false);
            changed.clear();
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
            lineHops.assign(lineCount, 0);
        }
        if (hops.size() != stopCount)
            hops.assign(stopCount, 0);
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
        ForgetChanges();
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
    // A label of s set in this search (or this Iterate of a range).
    void Change(std::uint32_t s)
    {
        Touch(s);
        if (!isChanged[s]) {
            isChanged[s] = true;
            changed.push_back(s);
        }
    }
    void ForgetChanges()
    {
        for (const std::uint32_t s : changed)
            isChanged[s] = false;
        changed.clear();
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

    // Whether Forward also leaves out the arrivals at a stop from which
    // even the quickest riding reaches the destination later than its best.
    void UseRideBounds(bool use) { m_useBounds = use; }

    // With `guided`, Forward keeps only the arrivals from which the last
    // Backward's labels still reach the destination in time, and Backward
    // only the departures that the last Forward's labels reach in time: the
    // search of a journey already known to exist looks only where it can lie.
    void Forward(std::uint32_t source, std::uint32_t target, std::int32_t time, int legs, std::int32_t latest,
                 bool guided = false)
    {
        m_work = &m_forward;
        m_guide = guided ? m_backward.best.data() : nullptr;
        m_range = false;
        m_ahead = m_useBounds ? RideBounds::ToTarget(m_runs.Bounds(), target) : RideBounds::ToTarget();
        JourneySearch::Work& w = *m_work;
        w.Prepare(m_runs.StopCount(), m_runs.LineCount(), legs, kNever);
        w.Touch(target);
        w.best[target] = latest == kNever ? kNever : latest + 1;
        w.best[source] = time;
        Iterate(source, target, time, legs);
    }

    // The search over a range of departure times, latest first (the
    // range-based variant of the rounds): each Iterate leaves the start at
    // an earlier time and keeps the labels of the later ones, which stay
    // true (what leaves later can be waited for), so that each time costs
    // only what it improves. Labels are then pruned round by round, not by
    // the best of any round, which a later departure with more changes
    // could hold.
    void StartRange(int legs)
    {
        m_work = &m_forward;
        m_guide = nullptr;
        m_range = true;
        m_ahead = RideBounds::ToTarget();
        m_work->Prepare(m_runs.StopCount(), m_runs.LineCount(), legs, kNever);
    }

    void Iterate(std::uint32_t source, std::uint32_t target, std::int32_t time, int legs)
    {
        JourneySearch::Work& w = *m_work;
        // A search guided by the other direction's labels looks only where a
        // journey known to exist can lie: the count of legs by lines would
        // cost more than it leaves out.
        m_legs = m_guide ? kNearHops + legs : legs;
        if (!m_guide)
            AimAt(target);
        m_counted = w.aimedAt == target;
        w.ForgetChanges();
        w.Change(source);
        w.Touch(target);
        w.Label(0, source) = time;
        w.Mark(source);
        for (int k = 1; k <= legs && !w.marked.empty(); ++k) {
            Inherit(k, true);
            QueueLines(true);
            for (const std::uint32_t l : w.queue) {
                if (!ReachesOn(l, k)) {
                    w.lineFrom[l] = kNoPosition;
                    continue;
                }
                ScanForward(l, k, source, target);
            }
        }
    }

    // Counts the legs from each stop near the destination (for a backward
    // search: the start) to it, once per destination.
    void AimAt(std::uint32_t target)
    {
        JourneySearch::Work& w = *m_work;
        if (w.aimedAt == target)
            return;
        for (const std::uint32_t l : w.seenLines)
            w.lineHops[l] = 0;
        for (const std::uint32_t s : w.nearStops)
            w.hops[s] = 0;
        w.seenLines.clear();
        w.nearStops.clear();
        // Level by level: the stops of the lines through the stops of the level before.
        std::vector<std::uint32_t> level = {target};
        for (std::uint8_t hop = 1; hop <= kNearHops; ++hop) {
            std::vector<std::uint32_t> next;
            for (const std::uint32_t at : level)
                for (const JourneyRuns::Passage& passage : m_runs.PassagesAt(at)) {
                    if (w.lineHops[passage.line] != 0)
                        continue;
                    w.lineHops[passage.line] = hop;
                    w.seenLines.push_back(passage.line);
                    const JourneyRuns::Line& line = m_runs.Lines()[passage.line];
                    for (std::uint32_t p = 0; p < line.positions; ++p) {
                        const std::uint32_t s = m_runs.PositionStops()[line.firstPosition + p];
                        if (w.hops[s] == 0 && s != target) {
                            w.hops[s] = hop;
                            w.nearStops.push_back(s);
                            next.push_back(s);
                        }
                    }
                }
            level = std::move(next);
        }
        w.aimedAt = target;
    }

    // Whether a scan of line l in round k can set a label that still leads
    // to the destination: a line first reached at level j of the count (0:
    // farther than kNearHops) passes only stops at least j - 1 legs from
    // it, so in the last rounds only lines of the levels near enough are
    // scanned; in the last round, only those through the destination.
    bool ReachesOn(std::uint32_t l, int k) const
    {
        const int left = m_legs - k;
        if (left >= kNearHops)
            return true;
        const std::uint8_t level = m_work->lineHops[l];
        return level != 0 && level <= left + 1;
    }

    // Whether an arrival at s in round k can still lead to the destination
    // (a departure from s, to the start).
    bool WithinReach(std::uint32_t s, std::uint32_t target, int k) const
    {
        const int left = m_legs - k;
        if (s == target || left > kNearHops)
            return true;
        const std::uint8_t hop = m_work->hops[s];
        return hop != 0 && hop <= left;
    }

    // Whether an arrival at s can still reach the destination by its best,
    // riding as quickly as the routes allow: each leg still to ride from s
    // (at least as many as the lines need) begins with a change.
    bool InTime(std::uint32_t s, std::uint32_t target, std::int32_t arrival) const
    {
        const std::int32_t best = m_work->best[target];
        if (!m_ahead || s == target || best == kNever)
            return true;
        return static_cast<std::int64_t>(arrival) + m_ahead.From(s) + LegsLeft(s) * m_query.changeMinutes <= best;
    }

    // The mirror for a departure from s: whether the start can be left
    // there no earlier than its best.
    bool InTimeBack(std::uint32_t s, std::uint32_t source, std::int32_t departure) const
    {
        const std::int32_t best = m_work->best[source];
        if (!m_ahead || s == source)
            return true;
        return static_cast<std::int64_t>(departure) - m_ahead.To(s) - LegsLeft(s) * m_query.changeMinutes >= best;
    }

    // The legs from s to the destination (the start, backward) at least.
    int LegsLeft(std::uint32_t s) const
    {
        if (!m_counted)
            return 1;
        const std::uint8_t hop = m_work->hops[s];
        return hop == 0 ? kNearHops + 1 : hop;
    }

    // Latest departures from `source` that reach `target` at `time` or
    // earlier, with at most `legs` legs; departures before `earliest` are of no use.
    void Backward(std::uint32_t source, std::uint32_t target, std::int32_t time, int legs, std::int32_t earliest,
                  bool guided = false)
    {
        m_work = &m_backward;
        m_guide = guided ? m_forward.best.data() : nullptr;
        m_range = false;
        m_ahead = m_useBounds ? RideBounds::ToTarget(m_runs.Bounds(), source) : RideBounds::ToTarget();
        JourneySearch::Work& w = *m_work;
        w.Prepare(m_runs.StopCount(), m_runs.LineCount(), legs, kNoDeparture);
        w.Change(target);
        w.Label(0, target) = time;
        w.best[target] = time;
        w.Touch(source);
        w.best[source] = std::max(earliest, 0) - 1;
        m_floor = std::max(earliest, 0);
        // The same bounds as forward, towards the start.
        m_legs = m_guide ? kNearHops + legs : legs;
        if (!m_guide)
            AimAt(source);
        m_counted = w.aimedAt == source;
        w.Mark(target);
        for (int k = 1; k <= legs && !w.marked.empty(); ++k) {
            Inherit(k, false);
            QueueLines(false);
            for (const std::uint32_t l : w.queue) {
                if (!ReachesOn(l, k)) {
                    w.lineFrom[l] = kNoPosition;
                    continue;
                }
                ScanBackward(l, k, source, target);
            }
        }
    }

private:
    // Round k starts from round k - 1's labels where they are better: where
    // they changed in this search (elsewhere they are already).
    void Inherit(int k, bool forward)
    {
        JourneySearch::Work& w = *m_work;
        for (const std::uint32_t s : w.changed)
            w.Label(k, s) =
                forward ? std::min(w.Label(k, s), w.Label(k - 1, s)) : std::max(w.Label(k, s), w.Label(k - 1, s));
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

    // What a scan reads of each group of runs of a line, found once per scan.
    struct Slot {
        const std::int32_t* offsets;    // the group's variant's offset at each route position
        const JourneyRuns::Run* first;  // its runs
        const JourneyRuns::Run* end;
        std::uint32_t group;
        std::int32_t shift;  // 0, or -1440 for the day before
    };

    // The line's groups of the query's day and of the day before; returns how many.
    int SetSlots(const JourneyRuns::Line& line, Slot* slots) const
    {
        const DayType days[2] = {m_query.day, m_query.previousDay};
        int count = 0;
        for (int r = 0; r < m_rangeCount; ++r)
            for (std::uint32_t g = line.firstGroup[days[r]]; g < line.firstGroup[days[r] + 1]; ++g) {
                const JourneyRuns::Group& group = m_runs.Groups()[g];
                const JourneyRuns::Run* first = m_runs.Runs().data() + group.firstRun;
                slots[count++] = {m_runs.Offsets().data() + line.firstOffset + group.variant * line.positions, first,
                                  first + group.runCount, g, r == 0 ? 0 : -kMinutesPerDay};
            }
        return count;
    }

    void ScanForward(std::uint32_t l, int k, std::uint32_t source, std::uint32_t target)
    {
        JourneySearch::Work& w = *m_work;
        const JourneyRuns::Line& line = m_runs.Lines()[l];
        const std::uint8_t start = w.lineFrom[l];
        w.lineFrom[l] = kNoPosition;
        Slot slots[2 * kVariantRows];
        const int slotCount = SetSlots(line, slots);
        const JourneyRuns::Run* const runs = m_runs.Runs().data();
        const std::uint32_t* const stops = m_runs.PositionStops().data() + line.firstPosition;
        const JourneyRuns::Run* current[2 * kVariantRows] = {};
        std::uint8_t boarded[2 * kVariantRows];
        // Past the last boardable position only the runs boarded go on, and
        // a run that reaches a stop no earlier than the destination's best
        // is of no more use.
        const std::uint32_t last = w.lineTo[l];
        int riding = 0;
        for (std::uint32_t p = start; p < line.positions && (p <= last || riding > 0); ++p) {
            const std::uint32_t s = stops[p];
            // What boarding here may start from: the round before's label.
            const bool boardable = s != target && w.isBoardable[s];
            const std::int32_t before = boardable ? w.Label(k - 1, s) : kNever;
            const std::int32_t ready = s == source || before == kNever ? before : before + m_query.changeMinutes;
            for (int i = 0; i < slotCount; ++i) {
                const Slot& slot = slots[i];
                const std::int32_t offset = slot.offsets[p];
                if (offset < 0)
                    continue;
                const std::int32_t shift = slot.shift + offset;
                if (current[i]) {
                    const std::int32_t arrival = current[i]->departure + shift;
                    // An arrival as early as the destination's best is
                    // kept (but not at the destination), so that the
                    // labels are exact wherever a journey found can pass.
                    if (arrival > (m_range ? w.Label(k, target) : w.best[target])) {
                        current[i] = nullptr;
                        --riding;
                    } else if (s != source && arrival < (m_range ? w.Label(k, s) : w.best[s]) &&
                               // In the last rounds only what can still reach the destination.
                               WithinReach(s, target, k) && InTime(s, target, arrival) &&
                               (!m_guide || s == target ||
                                (m_guide[s] != kNoDeparture && arrival + m_query.changeMinutes <= m_guide[s]))) {
                        w.Change(s);
                        if (!m_range)
                            w.best[s] = arrival;
                        w.Label(k, s) = arrival;
                        w.ParentOf(k, s) = {static_cast<std::uint32_t>(current[i] - runs), slot.group, boarded[i],
                                            static_cast<std::uint8_t>(p), slot.shift != 0};
                        if (s != target)
                            w.Mark(s);
                    }
                }
                if (before == kNever)
                    continue;
                // The earliest run of the group that leaves here at `ready` or later.
                const JourneyRuns::Run* found =
                    std::lower_bound(slot.first, slot.end, ready - shift,
                                     [](const JourneyRuns::Run& run, std::int32_t t) { return run.departure < t; });
                if (found == slot.end || (s == source && found->departure + shift > m_sourceLast))
                    continue;
                if (!current[i] || found < current[i]) {
                    riding += current[i] ? 0 : 1;
                    current[i] = found;
                    boarded[i] = static_cast<std::uint8_t>(p);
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
        Slot slots[2 * kVariantRows];
        const int slotCount = SetSlots(line, slots);
        const JourneyRuns::Run* const runs = m_runs.Runs().data();
        const std::uint32_t* const stops = m_runs.PositionStops().data() + line.firstPosition;
        const JourneyRuns::Run* current[2 * kVariantRows] = {};
        std::uint8_t left[2 * kVariantRows];
        const int last = w.lineTo[l];
        int riding = 0;
        for (int p = start; p >= 0 && (p >= last || riding > 0); --p) {
            const std::uint32_t s = stops[p];
            // What alighting here may lead to: the round before's label.
            const bool alightable = s != source && w.isBoardable[s];
            const std::int32_t after = alightable ? w.Label(k - 1, s) : kNoDeparture;
            const std::int32_t due = s == target || after == kNoDeparture ? after : after - m_query.changeMinutes;
            for (int i = 0; i < slotCount; ++i) {
                const Slot& slot = slots[i];
                const std::int32_t offset = slot.offsets[p];
                if (offset < 0)
                    continue;
                const std::int32_t shift = slot.shift + offset;
                if (current[i]) {
                    const std::int32_t riddenAt = current[i]->departure + shift;
                    if (riddenAt < m_floor || riddenAt < w.best[source]) {
                        // Earlier positions are earlier still.
                        current[i] = nullptr;
                        --riding;
                    } else if (s != target) {
                        const JourneyRuns::Run* run = current[i];
                        // At the start, the latest run that leaves it by the bound.
                        if (s == source && riddenAt > m_sourceLast) {
                            const JourneyRuns::Run* by = std::upper_bound(
                                slot.first, run, m_sourceLast - shift,
                                [](std::int32_t t, const JourneyRuns::Run& x) { return t < x.departure; });
                            run = by == slot.first ? nullptr : by - 1;
                        }
                        const std::int32_t departure = run ? run->departure + shift : kNoDeparture;
                        if (run && departure >= m_floor && departure > w.best[s] && departure >= w.best[source] &&
                            WithinReach(s, source, k) && InTimeBack(s, source, departure) &&
                            (!m_guide || s == source ||
                             (m_guide[s] != kNever && m_guide[s] + m_query.changeMinutes <= departure))) {
                            w.Change(s);
                            w.best[s] = departure;
                            w.Label(k, s) = departure;
                            w.ParentOf(k, s) = {static_cast<std::uint32_t>(run - runs), slot.group,
                                                static_cast<std::uint8_t>(p), left[i], slot.shift != 0};
                            if (s != source)
                                w.Mark(s);
                        }
                    }
                }
                if (after == kNoDeparture)
                    continue;
                // The latest run of the group that arrives here at `due` or earlier.
                const JourneyRuns::Run* found =
                    std::upper_bound(slot.first, slot.end, due - shift,
                                     [](std::int32_t t, const JourneyRuns::Run& run) { return t < run.departure; });
                if (found == slot.first)
                    continue;
                if (!current[i] || found - 1 > current[i]) {
                    riding += current[i] ? 0 : 1;
                    current[i] = found - 1;
                    left[i] = static_cast<std::uint8_t>(p);
                }
            }
        }
    }

    const JourneyRuns& m_runs;
    JourneySearch::Work& m_forward;
    JourneySearch::Work& m_backward;
    JourneySearch::Work* m_work = nullptr;  // the direction searched
    const JourneyQuery& m_query;
    int m_rangeCount = 1;
    std::int32_t m_floor = 0;               // no departure before it (backward)
    const std::int32_t* m_guide = nullptr;  // the other direction's best labels, or none
    bool m_range = false;                   // searching a range of departures (StartRange)
    int m_legs = 0;                         // the legs of the forward search
    bool m_counted = false;                 // whether the work's hops are of this search's destination
    bool m_useBounds = false;               // UseRideBounds
    RideBounds::ToTarget m_ahead;           // the bounds towards the forward search's destination, or none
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

// The journey of the legs; none when there are none (a label without a
// journey behind it would be a fault of the search: it is left out rather
// than shown).
Journey Finish(std::vector<JourneyLeg> legs)
{
    Journey journey;
    if (legs.empty())
        return journey;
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
    // The arrival of each number of legs from `first` to `upTo` that beats
    // every smaller one, and its journey that leaves latest, guided by the
    // last forward search.
    std::int32_t earliest = kNever;
    const auto keep = [&](int first, int upTo) {
        std::vector<std::pair<int, std::int32_t>> kept;
        for (int k = first; k <= upTo; ++k) {
            const std::int32_t arrival = m_forward->Label(k, target);
            if (arrival < earliest) {
                kept.emplace_back(k, arrival);
                earliest = arrival;
            }
        }
        for (const auto& [k, arrival] : kept) {
            rounds.Backward(source, target, arrival, k, time, true);
            Journey journey = FromBackward(runs, *m_backward, source, k);
            if (!journey.legs.empty())
                journeys.push_back(std::move(journey));
        }
    };
    // With more legs than the bound by lines covers in every round, the
    // first legs are searched alone first, where it does (quickly). Their
    // earliest arrival then bounds the search of all the legs from its first
    // round, with the quickest riding from each stop to the destination:
    // only what arrives earlier still is looked at. Its labels of the first
    // legs are not whole (the later arrivals are left out), so their
    // journeys come from the first search.
    const int nearLegs = kNearHops + 1;
    int first = 1;
    if (legs > nearLegs) {
        rounds.Forward(source, target, time, nearLegs, kNever);
        keep(1, nearLegs);
        first = nearLegs + 1;
        rounds.UseRideBounds(true);
    }
    rounds.Forward(source, target, time, legs, earliest == kNever ? kNever : earliest - 1);
    keep(first, legs);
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
    // As LeaveWithin, mirrored: the departure of each number of legs from
    // `first` to `upTo` that beats every smaller one, and its journey that
    // arrives earliest; many legs are searched after the first ones.
    std::int32_t latest = kNoDeparture;
    const auto keep = [&](int first, int upTo) {
        std::vector<std::pair<int, std::int32_t>> kept;
        for (int k = first; k <= upTo; ++k) {
            const std::int32_t departure = m_backward->Label(k, source);
            if (departure > latest) {
                kept.emplace_back(k, departure);
                latest = departure;
            }
        }
        for (const auto& [k, departure] : kept) {
            rounds.Forward(source, target, departure, k, time, true);
            Journey journey = FromForward(runs, *m_forward, target, k);
            if (!journey.legs.empty())
                answer.journeys.push_back(std::move(journey));
        }
    };
    const int nearLegs = kNearHops + 1;
    int first = 1;
    if (legs > nearLegs) {
        rounds.Backward(source, target, time, nearLegs, 0);
        keep(1, nearLegs);
        first = nearLegs + 1;
        rounds.UseRideBounds(true);
    }
    rounds.Backward(source, target, time, legs, latest == kNoDeparture ? 0 : latest + 1);
    keep(first, legs);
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

    // Each time, latest first: a journey leaves at that time when it beats,
    // for its number of changes, every journey leaving later, and fewer
    // changes at the same time.
    const auto target = static_cast<std::uint32_t>(runs.StopIndex(query.to));
    const int legs = query.maxChanges + 1;
    Rounds rounds(runs, *m_forward, *m_backward, query);
    rounds.LeaveBy(last);
    rounds.StartRange(legs);
    std::vector<std::int32_t> later(static_cast<std::size_t>(legs) + 1);
    std::vector<Journey> found;
    for (auto t = times.rbegin(); t != times.rend(); ++t) {
        for (int k = 0; k <= legs; ++k)
            later[static_cast<std::size_t>(k)] = m_forward->Label(k, target);
        rounds.Iterate(source, target, *t, legs);
        for (int k = 1; k <= legs; ++k) {
            const std::int32_t arrival = m_forward->Label(k, target);
            if (arrival < later[static_cast<std::size_t>(k)] && arrival < m_forward->Label(k - 1, target)) {
                Journey journey = FromForward(runs, *m_forward, target, k);
                if (!journey.legs.empty() && journey.departure == *t)
                    found.push_back(std::move(journey));
            }
        }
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
