// Fuzzer of the runs and the journey search: whatever l.dat and p.dat hold
// (the input is made into the two files as for fuzz_data_files, see
// fuzz/data_input.h), the runs are built, and a few questions of each kind
// (leave at, arrive by, every journey in a window, the departure board) on
// the stops of the files give journeys whose every leg is a real ride: a
// departure that the line record stores, on its variant, from a route
// position to a later one, at the minutes that the line timetable shows at
// both stops. A crash, a sanitizer's finding or a leg that is no such ride
// is a finding.
//
// The work per input is bounded (a few stops, a few times, every day type),
// so that one input runs in milliseconds.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <set>
#include <span>
#include <tuple>
#include <vector>

#include "fuzz/data_input.h"
#include "fuzz/fuzz_support.h"
#include "journey/board.h"
#include "journey/runs.h"
#include "journey/search.h"
#include "network/network.h"
#include "timetable/obiekty.h"
#include "timetable/plik.h"

namespace {

constexpr int kMaxStopRecords = 3;  // stop records whose numbers are asked about, by file position
constexpr int kMaxLineRecords = 2;  // line records whose route stops are asked about
constexpr int kTimes = 2;           // times asked of each pair and day type

// The bytes of the input that choose the times and limits: the stop file's
// end, which the fuzzer changes anyway.
std::span<const std::uint8_t> g_choice;
std::size_t g_next = 0;

int Choose(int low, int high)
{
    const int byte = g_choice.empty() ? 0 : g_choice[g_next++ % g_choice.size()];
    return low + byte % (high - low + 1);
}

// The stops asked about: those of the first stop records, and on the
// first line records the route's first stop and another of its route, so
// that the questions are often between stops that some line joins.
std::vector<std::int32_t> StopNumbers(const TPlik& plik)
{
    std::vector<std::int32_t> numbers;
    const auto add = [&](std::int32_t number) {
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end())
            numbers.push_back(number);
    };
    StopRecord stop;
    for (int n = 1; n <= kMaxStopRecords && plik.ReadStopRecord(n, stop) == TPlik::ResultFound; ++n)
        add(stop.StopNumber());
    LineRecord line;
    for (int n = 1; n <= kMaxLineRecords && plik.ReadLineRecord(n, line) == TPlik::ResultFound; ++n) {
        int length = 0;
        while (length < kMaxRouteStops && line.RouteStop(length) != kEndOfList)
            ++length;
        if (length == 0)
            continue;
        for (const int position : {0, Choose(0, length - 1)})
            if (StopRecord record; plik.FindStop(line.RouteStop(position), record) == TPlik::ResultFound)
                add(record.StopNumber());
    }
    return numbers;
}

// A call of a run at a stop: the run is the stored departure `entry` of the
// day table `day` of the line, `shift` minutes from its own service day
// (-1440 for a run of the day before), and it is at the stop at `minute`
// from the route position `position`, the `occurrence`-th passage of the
// stop there. Checked against the line record and, where the stop has a
// record, against the line timetable.
void CheckCall(TLinia& linia, const TPlik& plik, std::int32_t lineNumber, DayType day, int entry, std::int32_t shift,
               std::uint8_t variant, std::int32_t stop, int position, int occurrence, std::int32_t runDeparture,
               std::int32_t minute)
{
    LineRecord record;
    FUZZ_CHECK(plik.FindLine(lineNumber, record) == TPlik::ResultFound);
    FUZZ_CHECK(day >= 0 && day < kDayTypeCount && entry >= 0 && entry < DayTableCapacity(day));
    const HourEntry stored = record.Hour(day, entry);
    FUZZ_CHECK(stored.variant == variant && variant < kVariantRows);
    // A minute of the service day: hours 24 to 29 are its night; a larger
    // hour (a fault) is a time of the day.
    const std::int32_t storedMinute = std::int32_t{stored.hour} * 60 + stored.minute;
    if (stored.hour < kHourEnd)
        FUZZ_CHECK(runDeparture == storedMinute);
    else
        FUZZ_CHECK(runDeparture == storedMinute % kMinutesPerDay);
    FUZZ_CHECK(position >= 0 && position < kRouteSlots);
    FUZZ_CHECK(record.RouteStop(position) == stop);
    int passage = 0;
    for (int p = 0; p <= position; ++p)
        passage += record.RouteStop(p) == stop ? 1 : 0;
    FUZZ_CHECK(passage == occurrence);
    const std::int32_t offset = record.Cell(variant, position);
    FUZZ_CHECK(offset >= 0 && runDeparture + offset + shift == minute);

    // As the line timetable shows it at the stop.
    StopRecord stopRecord;
    if (plik.FindStop(stop, stopRecord) != TPlik::ResultFound)
        return;
    try {
        linia.LoadLine(lineNumber);
        linia.SetStop(stop);
    } catch (const std::exception&) {
        FUZZ_CHECK(!"the line timetable refuses a line or stop that has runs");
    }
    FUZZ_CHECK(linia.OffsetAtStop(variant, stop, occurrence) == offset);
    // The route of the variant at that passage, whose departures the timetable then lists.
    int shownVariant = variant;
    RouteListingInfo info;
    linia.RouteListing(shownVariant, occurrence, info);
    FUZZ_CHECK(info.served);
    const std::span<const HourEntry> shown = linia.Departures(day);
    HourEntry expected = stored;
    ShiftTime(expected, offset);
    FUZZ_CHECK(std::find(shown.begin(), shown.end(), expected) != shown.end());
    // At the time of day that the timetable shows.
    FUZZ_CHECK((minute - shift) % kMinutesPerDay == expected.hour * 60 + expected.minute);
}

void CheckJourneys(const JourneyAnswer& answer, const JourneyQuery& query, TLinia& linia, const TPlik& plik)
{
    FUZZ_CHECK((answer.status == JourneyStatus::Found) == !answer.journeys.empty());
    for (const Journey& journey : answer.journeys) {
        FUZZ_CHECK(!journey.legs.empty());
        FUZZ_CHECK(journey.changes + 1 == static_cast<int>(journey.legs.size()));
        FUZZ_CHECK(journey.changes <= query.maxChanges);
        FUZZ_CHECK(journey.departure == journey.legs.front().departure);
        FUZZ_CHECK(journey.arrival == journey.legs.back().arrival);
        FUZZ_CHECK(journey.legs.front().fromStop == query.from);
        FUZZ_CHECK(journey.legs.back().toStop == query.to);
        for (std::size_t i = 0; i < journey.legs.size(); ++i) {
            const JourneyLeg& leg = journey.legs[i];
            if (i > 0) {
                FUZZ_CHECK(leg.fromStop == journey.legs[i - 1].toStop);
                FUZZ_CHECK(leg.fromStop != query.from);
                FUZZ_CHECK(leg.departure >= journey.legs[i - 1].arrival + query.changeMinutes);
            }
            FUZZ_CHECK(leg.fromPosition < leg.toPosition);
            FUZZ_CHECK(leg.departure >= 0 && leg.departure <= leg.arrival);
            FUZZ_CHECK(leg.previousDay ? leg.day == query.previousDay : leg.day == query.day);
            const std::int32_t shift = leg.previousDay ? -kMinutesPerDay : 0;
            CheckCall(linia, plik, leg.lineNumber, leg.day, leg.entry, shift, leg.variant, leg.fromStop,
                      leg.fromPosition, leg.fromOccurrence, leg.runDeparture, leg.departure);
            CheckCall(linia, plik, leg.lineNumber, leg.day, leg.entry, shift, leg.variant, leg.toStop, leg.toPosition,
                      leg.toOccurrence, leg.runDeparture, leg.arrival);
            LineRecord record;
            plik.FindLine(leg.lineNumber, record);
            FUZZ_CHECK(record.Hour(leg.day, leg.entry).marks == leg.marks);
        }
    }
}

// A journey's departure, arrival and changes: what the questions answer.
using Key = std::tuple<std::int32_t, std::int32_t, int>;

Key KeyOf(const Journey& journey)
{
    return {journey.departure, journey.arrival, journey.changes};
}

std::set<Key> Keys(const std::vector<Journey>& journeys)
{
    std::set<Key> keys;
    for (const Journey& journey : journeys)
        keys.insert(KeyOf(journey));
    return keys;
}

// Leave at (`leaving`) or arrive by: in order of changes, each strictly
// better than those with fewer: arriving earlier, or leaving later.
void CheckFrontier(const std::vector<Journey>& journeys, const JourneyQuery& query, bool leaving)
{
    for (std::size_t i = 1; i < journeys.size(); ++i) {
        FUZZ_CHECK(journeys[i].changes > journeys[i - 1].changes);
        FUZZ_CHECK(leaving ? journeys[i].arrival < journeys[i - 1].arrival
                           : journeys[i].departure > journeys[i - 1].departure);
    }
    for (const Journey& journey : journeys)
        FUZZ_CHECK(journey.changes <= query.maxChanges);
}

// Every journey of a window leaves in it, none beats another on departure,
// arrival and changes together, and they come in order of departure, then
// arrival, then changes, each once.
void CheckWindow(const std::vector<Journey>& journeys, std::int32_t first, std::int32_t last)
{
    for (std::size_t i = 0; i < journeys.size(); ++i) {
        const Journey& a = journeys[i];
        FUZZ_CHECK(a.departure >= first && a.departure <= last);
        if (i > 0)
            FUZZ_CHECK(KeyOf(journeys[i - 1]) < KeyOf(a));
        for (const Journey& b : journeys)
            FUZZ_CHECK(!(b.departure >= a.departure && b.arrival <= a.arrival && b.changes <= a.changes &&
                         KeyOf(b) != KeyOf(a)));
    }
}

void ExerciseJourneys(JourneySearch& search, const std::vector<std::int32_t>& stops, TLinia& linia, const TPlik& plik)
{
    for (const std::int32_t from : stops)
        for (const std::int32_t to : stops)
            for (DayType day = 0; day < kDayTypeCount; ++day) {
                JourneyQuery query{.from = from, .to = to, .day = day};
                query.previousDay = Choose(0, 4) == 4 ? kNoPreviousDay : Choose(0, kDayTypeCount - 1);
                query.maxChanges = Choose(0, kMaxChanges);
                query.changeMinutes = Choose(0, kMaxChangeMinutes);
                const JourneyStatus checked = CheckQuery(search.Runs(), query);
                for (int t = 0; t < kTimes; ++t) {
                    // Any minute of the three days a query may name, often near the busy hours.
                    const std::int32_t time =
                        Choose(0, 1) ? Choose(0, 255) * 17 % (kMaxQueryTime + 1) : Choose(5, 23) * 60 + Choose(0, 59);
                    const JourneyAnswer leave = search.LeaveAt(query, time);
                    const JourneyAnswer arrive = search.ArriveBy(query, time);
                    for (const JourneyAnswer* answer : {&leave, &arrive}) {
                        FUZZ_CHECK(checked == JourneyStatus::Found || answer->status == checked);
                        CheckJourneys(*answer, query, linia, plik);
                    }
                    for (const Journey& journey : leave.journeys)
                        FUZZ_CHECK(journey.departure >= time);
                    for (const Journey& journey : arrive.journeys)
                        FUZZ_CHECK(journey.arrival <= time);
                    CheckFrontier(leave.journeys, query, true);
                    CheckFrontier(arrive.journeys, query, false);
                    // The windows after and before the time.
                    const std::int32_t span = Choose(0, 3) * 60;
                    const std::int32_t last = std::min(kMaxQueryTime, time + span);
                    const std::int32_t first = std::max(0, time - span);
                    const JourneyAnswer after = search.Between(query, time, last);
                    const JourneyAnswer before = search.Between(query, first, time);
                    for (const auto& [window, low, high] :
                         {std::tuple(&after, time, last), std::tuple(&before, first, time)}) {
                        FUZZ_CHECK(checked == JourneyStatus::Found || window->status == checked);
                        CheckJourneys(*window, query, linia, plik);
                        CheckWindow(window->journeys, low, high);
                    }
                    // A journey that leaves at the time or later and that no
                    // other beats is in the window when it leaves in it; and
                    // none in the window arrives earlier with as few changes.
                    const std::set<Key> afterKeys = Keys(after.journeys);
                    for (const Journey& journey : leave.journeys)
                        FUZZ_CHECK(journey.departure > last || afterKeys.contains(KeyOf(journey)));
                    for (const Journey& journey : after.journeys)
                        FUZZ_CHECK(std::any_of(leave.journeys.begin(), leave.journeys.end(), [&](const Journey& best) {
                            return best.changes <= journey.changes && best.arrival <= journey.arrival;
                        }));
                    // The mirror: arriving by the time, in the window before it.
                    const std::set<Key> beforeKeys = Keys(before.journeys);
                    for (const Journey& journey : arrive.journeys)
                        FUZZ_CHECK(journey.departure < first || beforeKeys.contains(KeyOf(journey)));
                    for (const Journey& journey : before.journeys)
                        if (journey.arrival <= time)
                            FUZZ_CHECK(
                                std::any_of(arrive.journeys.begin(), arrive.journeys.end(), [&](const Journey& best) {
                                    return best.changes <= journey.changes && best.departure >= journey.departure;
                                }));
                }
            }
}

void ExerciseBoards(const JourneyRuns& runs, const std::vector<std::int32_t>& stops, TLinia& linia, const TPlik& plik)
{
    for (const std::int32_t stop : stops)
        for (DayType day = 0; day < kDayTypeCount; ++day) {
            BoardQuery query{.stop = stop, .day = day};
            query.previousDay = Choose(0, 4) == 4 ? kNoPreviousDay : Choose(0, kDayTypeCount - 1);
            query.from = Choose(0, 255) * 17 % (kMaxQueryTime + 1);
            query.until = std::min(kMaxQueryTime, query.from + Choose(0, 3) * 60);
            query.maxCount = static_cast<std::size_t>(Choose(1, 20));
            const BoardAnswer answer = DepartureBoard(runs, query);
            FUZZ_CHECK((answer.status == BoardStatus::Found) == !answer.departures.empty());
            FUZZ_CHECK(answer.departures.size() <= query.maxCount);
            for (std::size_t i = 0; i < answer.departures.size(); ++i) {
                const BoardDeparture& d = answer.departures[i];
                FUZZ_CHECK(d.minute >= query.from && d.minute <= query.until);
                FUZZ_CHECK(i == 0 || answer.departures[i - 1].minute <= d.minute);
                FUZZ_CHECK(d.previousDay ? d.day == query.previousDay : d.day == query.day);
                CheckCall(linia, plik, d.lineNumber, d.day, d.entry, d.previousDay ? -kMinutesPerDay : 0, d.variant,
                          stop, d.position, d.occurrence, d.runDeparture, d.minute);
            }
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const DataFiles files = DataFilesFromInput({data, size});
    g_choice = std::span<const std::uint8_t>(files.stopFile).last(std::min<std::size_t>(files.stopFile.size(), 32));
    g_next = 0;
    const std::filesystem::path lineFile = ScratchDirectory() / "l.dat";
    const std::filesystem::path stopFile = ScratchDirectory() / "p.dat";
    WriteBytes(lineFile, files.lineFile);
    WriteBytes(stopFile, files.stopFile);

    const TPlik plik(lineFile.string(), stopFile.string());
    const std::shared_ptr<const JourneyRuns> runs = JourneyRuns::Build(plik);
    FUZZ_CHECK(runs != nullptr);
    std::vector<std::int32_t> stops = StopNumbers(plik);
    for (const std::int32_t stop : stops)
        FUZZ_CHECK(runs->HasStop(stop));
    // And a stop that no record has.
    std::int32_t missing = 0;
    while (runs->HasStop(missing))
        ++missing;
    stops.push_back(missing);

    TLinia linia(plik);
    JourneySearch search(runs);
    ExerciseJourneys(search, stops, linia, plik);
    ExerciseBoards(*runs, stops, linia, plik);
    return 0;
}
