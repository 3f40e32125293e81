#pragma once
// The texts of the departure board ("Odjazdy z przystanku") and what it asks
// at a moment of the day: plain functions, tested without a window.
//
// For the "Podróż" window too: DayTypeOfDate (today's day type by default),
// TimeOfDayText (a minute of the service day as the windows show it) and
// MinutesText (a count of minutes in words).

#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>
#include <vector>

#include "journey/board.h"
#include "timetable/records.h"

class JourneyRuns;
class TPlik;

// The day type of a calendar date: Monday to Friday working days (0),
// Saturday (1), Sunday (2). Holidays (3) are the rider's choice: the files
// name no dates of holidays.
DayType DayTypeOfDate(const QDate& date);

// The name of a day type as the windows write it in a sentence: "dni robocze",
// "soboty", "niedziele", "święta".
QString DayTypeText(DayType day);

// A minute of the service day as a time of day: 390 "6:30", 1450 "0:10"
// (runs after midnight are shown at their time of day).
QString TimeOfDayText(std::int32_t minute);

// A count of minutes in Polish, with the noun's form for the count:
// "1 minuta", "2 minuty", "5 minut", "22 minuty", "12 minut".
QString MinutesText(std::int32_t minutes);

// How soon, in Polish: "teraz" for 0 (or less), "za 1 minutę", "za 3 minuty",
// "za 25 minut".
QString InMinutesText(std::int32_t minutes);

// The marks of a run: their letters ("nr") and their meanings from the mark
// table of the line file's header ("n: kurs wykonywany autobusem
// niskopodłogowym; r: ..."); mark bits without a letter in the table are left
// out. Empty texts for a run without marks.
struct MarksTexts {
    QString letters;
    QString meanings;
};
MarksTexts MarksOfRun(std::uint8_t marks, const FileHeader& header);

// How far the board looks ahead.
enum class BoardSpan {
    NextHour,    // every departure of the next 60 minutes
    NextTwenty,  // the next 20 departures, up to the end of the service day
};

// The board's question at a moment of a date: today's day type, the minute of
// now, and from 0:00 to 5:59 also the after-midnight runs of the day before,
// which a rider at the stop meets then (a run stored at 24:10 yesterday leaves
// at 0:10 today).
BoardQuery BoardQueryAt(std::int32_t stop, const QDate& date, const QTime& now, BoardSpan span);

// One departure of the board as the window shows it.
struct BoardRow {
    QString line;       // the line's name: "12"
    QString direction;  // the name of the run's last stop
    QString time;       // "6:30"
    QString soon;       // "teraz", "5 min"
    QString marks;      // the letters
    QString meanings;   // what the marks mean
    // The whole row for a screen reader: "Linia 12, do: Dworzec Główny, 6:30,
    // za 5 minut, n: kurs wykonywany autobusem niskopodłogowym".
    QString spoken;
};

// The rows of an answer, asked at the minute `now`. Names are read through
// the file accessor and the runs; a stop without a record is named by its number.
std::vector<BoardRow> BoardRows(const std::vector<BoardDeparture>& departures, std::int32_t now,
                                const JourneyRuns& runs, const TPlik& plik, const FileHeader& header);

// What the board says above its list: "Dni robocze, 6:30: odjazdy w najbliższej
// godzinie" and the like.
QString BoardHeading(const BoardQuery& query, BoardSpan span);

// What the board says in place of departures when it has none.
QString BoardStatusText(BoardStatus status, BoardSpan span, DayType day);
