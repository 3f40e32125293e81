#pragma once
// The texts of the journey window: a found journey as one row of the results,
// its legs and the waits between them, the marks with their meaning, what a
// screen reader says of each, and the answer to every status of a query.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "journey/search.h"
#include "planner/board_text.h"
#include "planner/plan.h"
#include "timetable/records.h"

class TPlik;

// The names that the texts show, looked up by number.
struct JourneyNames {
    std::function<QString(std::int32_t stop)> stop;  // a stop's name; empty for none
    std::function<QString(std::int32_t line)> line;  // a line record's name
    // The letter and the meaning of each mark bit 0..7 (the file's mark table).
    std::array<QString, kMarkCount> markLetters;
    std::array<QString, kMarkCount> markMeanings;
};

// The names of the files' stops, lines and marks.
JourneyNames NamesOf(const TPlik& plik, const JourneyRuns& runs, const FileHeader& header);

// "38 min", "1 h 05 min".
QString DurationText(std::int32_t minutes);
// The same in words: "38 minut", "1 godzina 5 minut". (A minute of the day
// is written by TimeOfDayText, planner/board_text.h.)
QString SpokenDuration(std::int32_t minutes);
// "bez przesiadek", "1 przesiadka", "2 przesiadki", "5 przesiadek".
QString ChangesText(int changes);
// The lines of the legs in turn: "12, 7".
QString LinesText(const Journey& journey, const JourneyNames& names);
// The marks of a run as letters, "nx", and as "n - meaning" lines.
QString MarkLetters(std::uint8_t marks, const JourneyNames& names);
QStringList MarkMeanings(std::uint8_t marks, const JourneyNames& names);

// A row of the results: departure, arrival, travel time, changes, lines.
inline constexpr int kResultColumns = 5;
std::array<QString, kResultColumns> ResultColumns(const Journey& journey, const JourneyNames& names);
// "Odjazd 7:32, przyjazd 8:10, 38 minut, 1 przesiadka, linie 12, 7".
QString SpokenResult(const Journey& journey, const JourneyNames& names);

// A row of a journey's legs: a ride, or the change between two rides.
struct LegRow {
    enum class Kind { Ride, Change };
    Kind kind = Kind::Ride;
    int leg = 0;  // the ride's leg; for a change, the leg after it
    // A ride: line, direction, from, departure, to, arrival, marks. A change:
    // its one text in the first column.
    static constexpr int kColumns = 7;
    std::array<QString, kColumns> columns;
    QString spoken;  // what a screen reader says of the row
};
std::vector<LegRow> LegRows(const Journey& journey, const JourneyNames& names);
// The meanings of the marks of every leg, each once, in the order of the bits.
QStringList JourneyMarkMeanings(const Journey& journey, const JourneyNames& names);

// What a query's answer says: how many journeys were found, or why none.
QString StatusText(JourneyStatus status, const PlannerRequest& request, std::size_t found, const JourneyNames& names);
