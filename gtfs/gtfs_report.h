#pragma once
// The report of a conversion of a GTFS feed: what was kept, merged, split,
// approximated and left out, the marks, and the largest difference between a
// stop time of the feed and the time that the program shows for it. Texts are
// UTF-8, for a person at a terminal.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "timetable/records.h"

struct ReferenceDays;
struct RunCounts;

// A departure that starts at 30:00 or later, past what a departure table
// holds, stored at its time of day.
struct FoldedDeparture {
    std::string record;       // UTF-8 name of its line record
    std::int32_t start = 0;   // minutes of the service day, as the feed has it
    std::int32_t stored = 0;  // minutes of the day, as it is stored
};

// What the notes of a line record gave up to fit their field, in the order
// in which they give way.
enum class NotesShortening {
    PartsShort,          // the list of the route's other records, as many as fit and how many more
    DescriptionCut,      // the route's description, cut at its end
    DescriptionLeftOut,  // the route's description, left out
    ContinuationsShort,  // where the runs go on, in the short form
    PartsLeftOut,        // the list of the route's other records, left out
    OwnCut,              // the converter's own notes, cut: their names alone pass the field
};

struct GtfsReport {
    std::string days;  // the reference days, in words
    std::vector<std::string> kept;
    std::vector<std::string> merged;
    std::vector<std::string> split;
    std::vector<std::string> approximated;
    std::vector<std::string> leftOut;
    std::vector<std::string> marks;
    std::int32_t largestDifferenceSeconds = 0;  // in the time of day
    std::string largestDifferenceAt;            // where it is, in words; empty when there is none
    std::vector<FoldedDeparture> folded;        // departures from 30:00 on, stored at their time of day

    std::map<std::string, std::vector<std::int32_t>> linesOfRoute;  // route_id → its line numbers, in order

    // The lines of the sections, worded from what the conversion counted.
    // Each adds its line at the end of its section, and adds none where there
    // is nothing to tell, so the order of the calls is the order of the lines.

    // Kept: the routes with runs of all the routes, and the line records they became.
    void AddRoutesKept(std::size_t withRuns, std::size_t routes, std::size_t lineRecords);
    // Kept: the trips with runs, of all the trips, and the runs that frequencies.txt made.
    void AddTripsKept(std::size_t withRuns, std::size_t runs, const RunCounts& counts);
    // Kept: the departures by day type, and how many of them the list of
    // lines of their stop cannot reach.
    void AddDeparturesKept(const std::array<std::size_t, kDayTypeCount>& departures, std::size_t unreachable);
    // Merged: runs shown with the minutes of another run of their stops (--max-difference).
    void AddRunsOffTheirMinutes(int runs, int toleranceMinutes);
    // Merged: runs that are one departure with another run of their pattern and time.
    void AddJoinedRuns(std::size_t runs);
    // Split: a route that became more than one line record; `records` are
    // their numbers and names.
    void AddRouteSplit(const std::string& name, const std::string& id, const std::string& why,
                       const std::vector<std::pair<std::int32_t, std::string>>& records);
    void AddCutPatterns(int patterns, int maxStops);
    // Approximated: the stop times that are not shown as the feed gives them.
    void AddStopTimesApproximated(const RunCounts& counts);
    // Approximated: departures from 30:00 on, stored at their time of day;
    // kept in `folded` for the largest difference too.
    void AddFoldedDepartures(const std::vector<FoldedDeparture>& departures);
    // Approximated: line records whose notes were shortened to fit their
    // field, as "<number> "<name>"", by what was shortened.
    void AddNotesShortened(const std::map<NotesShortening, std::vector<std::string>>& records, std::size_t width);
    // Left out: the stops whose record cannot list every line that calls
    // there (UTF-8 name, the line numbers left out), and the departures that
    // cannot be reached from it.
    void AddUnreachable(std::size_t departures,
                        const std::vector<std::pair<std::string, std::vector<std::int32_t>>>& stops, int maxLines);
    // Left out: routes without a run on the reference days, as (name, route_id).
    void AddRoutesWithoutRuns(const std::vector<std::pair<std::string, std::string>>& routes);
    // Left out: trips that run on none of the reference days or cannot be shown.
    void AddTripsLeftOut(const RunCounts& counts);
    // Where the largest difference is: the stop at `position` (from 0) of a
    // run of the trip, its time in the feed and the minutes shown.
    void SetLargestDifferenceAt(const std::string& trip, std::size_t position, const std::string& stop,
                                std::int32_t feedSeconds, std::int32_t shownMinutes);

    // "1 day", "1 to 3 days": how much earlier the folded departures are shown.
    std::string FoldedDays() const;

    // The whole report: the reference days, then one section per kind, each
    // line indented under its heading ("(nothing)" for an empty section), and
    // the largest difference last.
    std::string Text() const;
};

// The reference days in words, with why they are the ones where the options
// did not give them.
std::string ReferenceDaysText(const ReferenceDays& days);

// `route "12" (route_id R12)`, as the report names a route.
std::string RouteInWords(const std::string& name, const std::string& id);

// "0 minutes", "0.5 minutes", "2 minutes".
std::string MinutesText(std::int32_t seconds);
