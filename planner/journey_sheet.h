#pragma once
// The data of the journey printouts, as texts ready to draw: the page of one
// journey (its legs, times, waits and marks) and the timetable of connections
// from A to B over a window of the day (hour by hour, the lines and changes of
// each). Plain functions over the runs and the file accessor; the drawing and
// the printing are in planner/journey_print.h.
//
// For the "Podróż" window: build the page with JourneySheetOf (the chosen
// journey) or ConnectionsSheetOf (the journeys of JourneySearch::Between),
// then print it with PrintJourneySheet / PrintConnectionsSheet.

#include <QString>
#include <cstdint>
#include <vector>

#include "journey/search.h"
#include "timetable/records.h"

class JourneyRuns;
class TPlik;

// One leg of a journey as the page shows it.
struct JourneySheetLeg {
    QString line;       // "Linia 12"
    QString direction;  // "kierunek: Dworzec Główny" (the run's last stop)
    QString from;       // the stop boarded at
    QString departure;  // "6:30"
    QString to;         // the stop left at
    QString arrival;    // "6:42"
    QString ride;       // "12 minut jazdy"
    QString marks;      // "n: kurs wykonywany autobusem niskopodłogowym; ..." or empty
    // Before every leg but the first: the change, "Przesiadka: 4 minuty czekania".
    QString change;
};

struct JourneySheet {
    QString title;    // "Podróż: Rynek – Dworzec Główny"
    QString summary;  // "Dni robocze · odjazd 6:30 · przyjazd 7:02 · 32 minuty · 1 przesiadka"
    std::vector<JourneySheetLeg> legs;
    QString fileName;  // the PDF's name without ".pdf": "Podróż - Rynek - Dworzec Główny"
};

// The page of a journey found on the day type.
JourneySheet JourneySheetOf(const Journey& journey, DayType day, const JourneyRuns& runs, const TPlik& plik,
                            const FileHeader& header);

// One connection of the timetable.
struct ConnectionsSheetRow {
    QString departure;    // "6:30"
    QString arrival;      // "7:02"
    QString travel;       // "32 min", "1 h 05 min"
    QString changes;      // "bez przesiadek", "1 przesiadka", "2 przesiadki"
    int changeCount = 0;  // the same as a number, for the narrow columns of a long day
    QString lines;        // "12 › Most › 7": the lines, and between them the stops of the changes
};

// The connections leaving in one hour.
struct ConnectionsSheetHour {
    QString hour;  // "6" (runs after midnight at their hour of the day: "0")
    std::vector<ConnectionsSheetRow> rows;
};

struct ConnectionsSheet {
    QString title;  // "Połączenia: Rynek – Dworzec Główny"
    // "Dni robocze, odjazdy 6:00–7:59, najwyżej 3 przesiadki, 2 minuty na przesiadkę"; a window
    // past the day's midnight ends "odjazdy 22:00–1:59 następnej nocy, …"
    QString summary;
    std::vector<ConnectionsSheetHour> hours;
    QString empty;     // what the page says when no connection leaves in the window; empty otherwise
    QString fileName;  // "Połączenia - Rynek - Dworzec Główny"
};

// The timetable of the journeys leaving in [first, last] on the query's day
// type (as JourneySearch::Between answers it), in their order.
ConnectionsSheet ConnectionsSheetOf(const std::vector<Journey>& journeys, const JourneyQuery& query, std::int32_t first,
                                    std::int32_t last, const JourneyRuns& runs, const TPlik& plik);
