#pragma once
// TPlakat: the stop poster's data, what a rider reads on the pole of a stop.
//
// One table per line and passage of the stop (a line that passes the stop
// twice, out and back, has two): an hour row from the first to the last
// departure of the day (the hours of runs after midnight, 24 to 29, at the
// end), the minutes of each day type in that hour, each with the letters of
// its marks and, where the table's runs end at more than one stop, a letter
// for its destination (none for the destination of most runs, the table's
// own); the following stops with the minutes to each; the
// legends of the letters and marks the table uses. The letters and mark texts
// are those of the printed sheet (TArkusz), so that both read alike.
//
// Texts from the data files stay Windows-1250 bytes here; they are converted
// only when drawn.

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "text/polish.h"
#include "timetable/records.h"

class TPlik;

// One departure in an hour cell.
struct PlakatOdjazd {
    std::uint8_t minute = 0;
    std::string letter;  // the destination letter; empty for the table's own destination
    std::string marks;   // the letters of its marks, drawn raised; empty when none
};

// One hour row of the table.
struct PlakatGodzina {
    int hour = 0;                                    // 0..29: 24..29 are the hours after midnight
    std::vector<std::vector<PlakatOdjazd>> columns;  // column -> its departures of the hour, in time order
};

// One day-type column: one day type, or Sundays and holidays together when their departures are the same.
struct PlakatKolumna {
    QString title;
    std::vector<DayType> days;
};

// One following stop of the route, with the minutes from the poster's stop.
struct PlakatPrzystanek {
    std::string name;
    int minutes = 0;
};

// The table of one line at one passage of the stop.
struct PlakatTabela {
    std::int32_t lineNumber = 0;
    int occurrence = 1;     // the passage of the stop on the line's route
    std::string lineName;   // the line's name as the line record holds it
    std::string direction;  // the table's own destination: the last stop of most of its runs
    std::string lineNotes;  // the line's own notes
    std::vector<PlakatKolumna> columns;
    std::vector<PlakatGodzina> rows;             // consecutive hours, first to last departure
    std::vector<PlakatPrzystanek> following;     // the route after the stop, of the busiest variant going on
    std::vector<std::string> otherDestinations;  // the last stops of the other runs, in the order of their letters
    std::vector<std::string> destinationLegend;  // "a - kurs do: Dworzec", for each letter shown
    std::vector<std::string> marksLegend;        // "x - nie kursuje 24 i 31 grudnia", for each mark used

    int DepartureCount() const;
};

// The poster of one stop.
struct TPlakat {
    std::int32_t stopNumber = 0;
    std::string stopName;
    QString validFrom;                 // the line file's issue date ("1.09.2026"); empty when it has none
    std::string notes;                 // the timetable's general notes (the operator's), CR LF between lines
    std::vector<PlakatTabela> tables;  // in the order of the stop's line list, passages in route order
};

// The column titles: DayTypeTitle (text/polish.h) for one day type, and
// this for Sundays and holidays in one column.
QString SundaysAndHolidaysTitle();
// "7" for hour 7, "1" for hour 25: the hour as the clock shows it.
int ClockHour(int hour);

// The poster of a stop: a table for every line of the stop's line list and
// passage of the stop with a run that goes on from it (a run that ends there
// is an arrival: nobody boards it, so it is left out); a line without a
// record is left out. Throws EBrakDanych when there is no such stop.
TPlakat BuildPoster(const TPlik& plik, std::int32_t stopNumber);

// The name of a stop's poster file, safe on every file system: the stop's
// number in four digits, "-", and its name in ASCII letters and digits (the
// Polish letters without their marks, any other character "_"), at most 64
// characters of it, and ".pdf"; "0105-Rynek_Glowny.pdf".
QString PosterFileName(std::int32_t stopNumber, const std::string& stopName);

// The stops that some line serves with a departure, in stop-file order, for
// the posters of a whole network.
std::vector<std::int32_t> PosterStops(const TPlik& plik);
