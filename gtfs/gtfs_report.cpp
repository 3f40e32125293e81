/*
 * Turns the counts and examples of a conversion into English sentences and puts them together as
 * one report. The Add methods append finished lines to the section lists they belong to, so within
 * a section the lines stand in the order of the calls, and a second call adds lines again. Text
 * changes nothing: it writes the lists under their headings in a fixed order and closes with the
 * largest time difference. The folded departures are also kept as data, because both their own
 * line and the closing sentence work out from them how many days they moved.
 */
#include "gtfs/gtfs_report.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "gtfs/gtfs_calendar.h"
#include "gtfs/gtfs_runs.h"
#include "gtfs/gtfs_time.h"
#include "gtfs/gtfs_values.h"

namespace {

// Indexed by the result of Weekday, so the order must stay Monday first.
constexpr const char* kWeekdays[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
// The same limit also cuts the list of line records whose notes were shortened.
constexpr std::size_t kRoutesNamed = 10;  // routes without runs that the report names
constexpr std::size_t kFoldedNamed = 3;   // departures from 30:00 on that the report names

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Picks the singular only for exactly 1, so 0 reads "0 routes". The phrases may carry the verb
// too, as in "run is" and "runs are", which keeps the whole sentence in agreement.
std::string Count(std::size_t count, const std::string& one, const std::string& many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Lets int counters be passed without a cast. The conversion would turn a negative count into a
// huge one, so the count must not be below zero. With both overloads present, an argument of
// another type such as long long would be ambiguous and needs a cast.
std::string Count(int count, const std::string& one, const std::string& many)
{
    return Count(static_cast<std::size_t>(count), one, many);
}

}  // namespace

// Takes seconds although it writes minutes: 120 gives "2 minutes", 90 gives "1.5 minutes", 100
// gives "1.67 minutes". Callers that hold minutes multiply by 60 first.
std::string MinutesText(std::int32_t seconds)
{
    char buffer[32];
    if (seconds % 60 == 0)
        std::snprintf(buffer, sizeof buffer, "%d", seconds / 60);
    else
        std::snprintf(buffer, sizeof buffer, "%.2f", seconds / 60.0);
    std::string text = buffer;
    // Only a text with a decimal point may lose its zeros, otherwise "10" would become "1". The
    // point itself never ends up last: a part of a minute is at least one second, 0.02 when
    // rounded, and at most 0.98, so a digit other than zero remains after it.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
    }
    // Compares the finished text, so 60 seconds gives "1 minute" and 61 gives "1.02 minutes".
    return text + (text == "1" ? " minute" : " minutes");
}

std::string ReferenceDaysText(const ReferenceDays& days)
{
    // Day numbers count single days, so monday + 4 is the Friday of the same week.
    const auto day = [](int number) { return std::string(kWeekdays[Weekday(number)]) + " " + IsoDate(number); };
    std::string text = "working days " + day(days.monday) + " to " + day(days.monday + 4);
    // A holiday from Monday to Friday lies inside the span just written and is named as an
    // exception to it. One on a weekend or in another week appears only in the list that follows.
    if (days.holiday >= days.monday && days.holiday < days.monday + 5)
        text += " but " + day(days.holiday) + " (the holiday)";
    text +=
        ", Saturday " + IsoDate(days.saturday) + ", Sunday " + IsoDate(days.sunday) + ", holiday " + day(days.holiday);
    if (!days.holidayGiven)
        text += " (the week's Sunday, as no --holiday is given)";
    if (!days.weekGiven)
        text += "; the week is the feed's week with the most runs, as no --week is given";
    return text;
}

std::string RouteInWords(const std::string& name, const std::string& id)
{
    return "route " + Quoted(name) + " (route_id " + id + ")";
}

// The number of routes decides the plural, not the number with runs: "1 of 1 route", "1 of 5
// routes".
void GtfsReport::AddRoutesKept(std::size_t withRuns, std::size_t routes, std::size_t lineRecords)
{
    kept.push_back(std::to_string(withRuns) + " of " + Count(routes, "route", "routes") + ", as " +
                   Count(lineRecords, "line record", "line records"));
}

// The number of runs is given only when frequencies.txt contributed some; otherwise the line stops
// after the trips.
void GtfsReport::AddTripsKept(std::size_t withRuns, std::size_t runs, const RunCounts& counts)
{
    kept.push_back(std::to_string(withRuns) + " of " + Count(counts.trips, "trip", "trips") +
                   (counts.frequencyRuns > 0
                        ? ", making " + Count(runs, "run", "runs") + " (" + std::to_string(counts.frequencyRuns) +
                              " of them from frequencies.txt)"
                        : ""));
}

// The array is read by day type: 0 working days, 1 Saturdays, 2 Sundays, 3 holidays. A nonzero
// `unreachable` points the reader to Left out, where AddUnreachable writes the details, so both
// should be given the same number.
void GtfsReport::AddDeparturesKept(const std::array<std::size_t, kDayTypeCount>& departures, std::size_t unreachable)
{
    kept.push_back("departures: " + std::to_string(departures[0]) + " on working days, " +
                   std::to_string(departures[1]) + " on Saturdays, " + std::to_string(departures[2]) + " on Sundays, " +
                   std::to_string(departures[3]) + " on holidays; " +
                   (unreachable == 0 ? std::string("every one can be reached from the lines listed at its stops")
                                     : Count(unreachable, "departure at a stop", "departures at stops") +
                                           " cannot be reached from the lines listed there (see Left out)"));
}

void GtfsReport::AddRunsOffTheirMinutes(int runs, int toleranceMinutes)
{
    if (runs > 0)
        merged.push_back(Count(runs, "run is", "runs are") +
                         " shown with the minutes of a run of the same stops whose minutes differ from its own by "
                         "at most " +
                         MinutesText(toleranceMinutes * 60) + " (--max-difference)");
}

void GtfsReport::AddJoinedRuns(std::size_t runs)
{
    if (runs > 0)
        merged.push_back(Count(runs, "run shares its pattern and time with another run and is one departure with it",
                               "runs share their pattern and time with another run and are one departure with it") +
                         " (on working days, with their days together)");
}

// `why` is placed unchanged between the colon and "; records ", so it should come without a full
// stop. Each pair is a record's number and name, giving for example: route "12" (route_id 7):
// split by direction: ...; records 3 "12 kier. Rynek", 4 "12 kier. Las".
void GtfsReport::AddRouteSplit(const std::string& name, const std::string& id, const std::string& why,
                               const std::vector<std::pair<std::int32_t, std::string>>& records)
{
    std::string line = RouteInWords(name, id) + ": " + why + "; records ";
    for (std::size_t i = 0; i < records.size(); ++i)
        line += (i ? ", " : "") + std::to_string(records[i].first) + " " + Quoted(records[i].second);
    split.push_back(line);
}

void GtfsReport::AddCutPatterns(int patterns, int maxStops)
{
    if (patterns > 0)
        split.push_back(Count(patterns, "pattern", "patterns") + " of more than " + std::to_string(maxStops) +
                        " stops shown in pieces of at most " + std::to_string(maxStops) +
                        ", each from the stop after the last of the one before, whose notes say where its runs go "
                        "on");
}

void GtfsReport::AddStopTimesApproximated(const RunCounts& counts)
{
    // Writes a line only for a count above zero, so a feed without such stop times leaves no trace
    // in the section.
    const auto add = [&](int count, const char* one, const char* many, const char* what) {
        if (count > 0)
            approximated.push_back(Count(count, one, many) + what);
    };
    add(counts.withSeconds, "stop time has", "stop times have",
        " seconds: the program shows the minute, without the seconds");
    add(counts.dwells, "stop time has", "stop times have", " an arrival before the departure: the departure is shown");
    add(counts.untimed, "stop time has", "stop times have",
        " no time: each is shown at a time between the stop times around it (by shape_dist_traveled where the feed "
        "gives it)");
    add(counts.decreasing, "stop time is", "stop times are",
        " earlier than the stop time before it: shown at that time");
    add(counts.passed, "stop time has", "stop times have",
        " neither pick-up nor drop-off: the run passes the stop, and its variant does not serve it");
}

void GtfsReport::AddFoldedDepartures(const std::vector<FoldedDeparture>& departures)
{
    // Must be stored before FoldedDays is called below, since that reads the member and not the
    // parameter. It is also set when empty, as Text tests it to choose its closing words.
    folded = departures;
    if (departures.empty())
        return;
    // The examples: the latest starts, each once.
    std::vector<const FoldedDeparture*> examples;
    // Sorts pointers so that the caller's order stays as it is. They point into the parameter and
    // are used only during this call.
    std::vector<const FoldedDeparture*> byStart;
    for (const FoldedDeparture& each : departures)
        byStart.push_back(&each);
    // Latest start first. The stable sort keeps departures with equal starts in the order given,
    // so the first of them becomes the example.
    std::stable_sort(byStart.begin(), byStart.end(),
                     [](const FoldedDeparture* a, const FoldedDeparture* b) { return a->start > b->start; });
    for (const FoldedDeparture* each : byStart) {
        if (examples.size() == kFoldedNamed)
            break;
        // Skips a start that is already named. Starts 1900, 1900, 1850, 1830 and 1810 give the
        // examples 1900, 1850 and 1830.
        if (std::none_of(examples.begin(), examples.end(),
                         [&](const FoldedDeparture* named) { return named->start == each->start; }))
            examples.push_back(each);
    }
    std::string line = Count(departures.size(), "departure starts", "departures start") +
                       " at 30:00 or later, past the 29:59 that a departure table holds: " +
                       (departures.size() == 1 ? "it is" : "each is") + " stored at its time of day, " + FoldedDays() +
                       " before the feed's time (";
    // Starts and stored times are in minutes while GtfsTimeText takes seconds, hence the factor
    // 60.
    for (std::size_t i = 0; i < examples.size(); ++i)
        line += (i ? ", " : "") + GtfsTimeText(examples[i]->start * 60) + " of " + Quoted(examples[i]->record) +
                " as " + GtfsTimeText(examples[i]->stored * 60);
    // Compares with all departures, not with the distinct starts, so two departures at one start
    // give one example and the dots.
    if (departures.size() > examples.size())
        line += ", ...";
    approximated.push_back(line + ")");
}

// Needs at least one folded departure, as the starting values of the minimum and maximum are not a
// usable range. Both callers check for that first.
std::string GtfsReport::FoldedDays() const
{
    std::int32_t fewest = INT32_MAX, most = 0;
    for (const FoldedDeparture& each : folded) {
        // Whole days between the two times in minutes: a start of 1830 (30:30) stored as 390
        // (6:30) gives 1440 / 1440 = 1. With another start of 3270 stored as 390, which gives 2,
        // the text is "1 to 2 days".
        const std::int32_t earlier = (each.start - each.stored) / (24 * 60);
        fewest = std::min(fewest, earlier);
        most = std::max(most, earlier);
    }
    if (fewest == most)
        return Count(static_cast<std::size_t>(most), "day", "days");
    return std::to_string(fewest) + " to " + std::to_string(most) + " days";
}

void GtfsReport::AddNotesShortened(const std::map<NotesShortening, std::vector<std::string>>& records,
                                   std::size_t width)
{
    // One line per kind of shortening, in the order of the map's keys; kinds without records are
    // skipped.
    for (const auto& [shortening, named] : records) {
        if (named.empty())
            continue;
        std::string what;
        // There is no default, so a new kind of shortening needs its own case here, or its line
        // would give no explanation.
        switch (shortening) {
        case NotesShortening::PartsShort:
            what = "the list of the route's other records names as many as fit and how many more";
            break;
        case NotesShortening::DescriptionCut: what = "the route description (route_desc) is cut at its end"; break;
        case NotesShortening::DescriptionLeftOut: what = "the route description (route_desc) is left out"; break;
        case NotesShortening::ContinuationsShort:
            // The literal is broken after the en dash on purpose: a hex escape takes in every hex
            // digit that follows, so an "e" directly after \x93 would become part of the escape.
            what = "where the runs go on is written short (\"Warianty a\xe2\x80\x93"
                   "e dalej od ...\", \"Dalej jako ...\")";
            break;
        case NotesShortening::PartsLeftOut: what = "the list of the route's other records is left out"; break;
        case NotesShortening::OwnCut:
            what = "the converter's own notes are cut at the end, as their stop names alone pass the field";
            break;
        }
        std::string line = Count(named.size(), "line record's", "line records'") + " notes (Uwagi) do not fit their " +
                           std::to_string(width) + " bytes: " + what + ":";
        // Names the first ten and counts the rest: 12 records give ten names "and 2 more".
        for (std::size_t i = 0; i < named.size() && i < kRoutesNamed; ++i)
            line += (i ? ", " : " ") + named[i];
        if (named.size() > kRoutesNamed)
            line += " and " + std::to_string(named.size() - kRoutesNamed) + " more";
        approximated.push_back(line);
    }
}

void GtfsReport::AddUnreachable(std::size_t departures,
                                const std::vector<std::pair<std::string, std::vector<std::int32_t>>>& stops,
                                int maxLines)
{
    // Each stop gets its own line with all the line numbers its list lacks, without a limit,
    // whatever the number of departures is.
    for (const auto& [stop, lines] : stops) {
        std::string line = "stop " + Quoted(stop) + ": more line records call there than its record lists (" +
                           std::to_string(maxLines) + ") and it is one GTFS stop, so its list leaves out " +
                           Count(lines.size(), "line record", "line records") + ":";
        for (std::size_t i = 0; i < lines.size(); ++i)
            line += (i ? ", " : " ") + std::to_string(lines[i]);
        leftOut.push_back(line);
    }
    if (departures > 0)
        leftOut.push_back(Count(departures, "departure", "departures") +
                          " at those stops cannot be reached from the stop's list of lines");
}

// Each pair is the route's name, then its route_id.
void GtfsReport::AddRoutesWithoutRuns(const std::vector<std::pair<std::string, std::string>>& routes)
{
    if (routes.empty())
        return;
    std::string line = Count(routes.size(), "route has", "routes have") + " no run on the reference days:";
    for (std::size_t i = 0; i < routes.size() && i < kRoutesNamed; ++i)
        line += (i ? ", " : " ") + Quoted(routes[i].first) + " (route_id " + routes[i].second + ")";
    if (routes.size() > kRoutesNamed)
        line += " and " + std::to_string(routes.size() - kRoutesNamed) + " more";
    leftOut.push_back(line);
}

void GtfsReport::AddTripsLeftOut(const RunCounts& counts)
{
    if (counts.notOnTheDays > 0)
        leftOut.push_back(Count(counts.notOnTheDays, "trip does", "trips do") +
                          " not run on any of the reference days");
    if (counts.faulty > 0) {
        std::string line = Count(counts.faulty, "trip", "trips") + " that cannot be shown: ";
        for (std::size_t i = 0; i < counts.faults.size(); ++i)
            line += (i ? "; " : "") + counts.faults[i];
        // `faults` may hold fewer texts than there are faulty trips; the dots then show that the
        // examples are not all of them.
        if (counts.faults.size() < static_cast<std::size_t>(counts.faulty))
            line += "; ...";
        leftOut.push_back(line);
    }
}

// Stores only where the difference occurs. The amount is largestDifferenceSeconds, which has to be
// set to match. The position counts from 0 and is shown from 1, and the two times come in
// different units, seconds and minutes. A later call replaces the earlier place.
void GtfsReport::SetLargestDifferenceAt(const std::string& trip, std::size_t position, const std::string& stop,
                                        std::int32_t feedSeconds, std::int32_t shownMinutes)
{
    largestDifferenceAt = "trip " + trip + " at its stop " + std::to_string(position + 1) + " " + Quoted(stop) +
                          ": the feed says " + GtfsTimeText(feedSeconds) + ", the program shows " +
                          GtfsTimeText(shownMinutes * 60);
}

std::string GtfsReport::Text() const
{
    std::string text = "Reference days: " + days + "\n";
    // An empty section keeps its heading and says "(nothing)". Lines pass through GtfsShown here,
    // at output, so the Add methods store their text without it.
    const auto section = [&](const char* heading, const std::vector<std::string>& lines) {
        text += std::string("\n") + heading + ":\n";
        if (lines.empty())
            text += "  (nothing)\n";
        for (const std::string& line : lines)
            text += "  " + GtfsShown(line) + "\n";
    };
    section("Kept", kept);
    section("Merged", merged);
    section("Split", split);
    section("Approximated", approximated);
    section("Left out", leftOut);
    section("Marks", marks);
    text +=
        "\nLargest difference between a GTFS stop time and the time shown: " + MinutesText(largestDifferenceSeconds);
    if (!folded.empty())
        text += " in the time of day";
    // Three endings: the place of the difference when one was set; with no place and no folded
    // departures, the statement that every time is as in the feed; with folded departures but no
    // place, nothing, because that statement would contradict the clause added next.
    text += largestDifferenceAt.empty() ? (folded.empty() ? " (every time is shown as the feed gives it)" : "")
                                        : ", " + GtfsShown(largestDifferenceAt);
    if (!folded.empty())
        text += "; " + Count(folded.size(), "departure", "departures") + " from 30:00 on " +
                (folded.size() == 1 ? "is" : "are") + " shown " + FoldedDays() +
                " before the feed's time (see Approximated)";
    text += "\n";
    return text;
}
