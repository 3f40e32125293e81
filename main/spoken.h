#pragma once
// What a screen reader says for the main window's lists and their entries:
// in words, what a sighted rider reads off the entries that draw themselves
// (a departure's time, letter and marks, a route stop's minutes and colour).

#include <QString>
#include <cstdint>
#include <string>

#include "timetable/obiekty.h"
#include "timetable/records.h"

// "6:30, wariant a, kurs do: Borki Leśne, n: kurs wykonywany autobusem
// niskopodłogowym": the time, the variant, where the run ends when it does
// not end at the route's end (`destination`, Windows-1250; empty: nothing
// said), and each mark's letter with its meaning from the mark table; the
// departure that the clock button highlights adds "najbliższy kurs".
QString SpokenDeparture(const HourEntry& departure, const std::string& destination, const FileHeader& header,
                        bool nearest = false);

// Where the run of a variant ends, when that is not the last stop of the
// line's route; empty otherwise (and for an index that is not a variant).
std::string SpokenDestination(const TLinia& linia, int variant);

// "Rynek Główny, 7 minut później", "Dworzec, 2 minuty wcześniej",
// "Rynek, przystanek wybrany"; on a route that does not serve the chosen stop
// "Rynek, 5 minut od początku kursu". The last stop of the route adds
// "przystanek końcowy", a stop of a searched connection's stretch after the
// chosen one "na trasie połączenia".
QString SpokenRouteEntry(const ListaPrzys& row, bool last);

// "7 minut", "2 minuty", "1 minutę", "12 minut", "22 minuty": a number of
// minutes as said before "później" or "wcześniej", in the right form.
QString MinutesSpoken(std::int32_t minutes);

// "Odjazdy – Dni robocze": the departures list of a day type.
QString DeparturesListName(DayType day);
// "Trasa przejazdu – wariant A": the route list showing a variant.
QString RouteListName(int variant);
