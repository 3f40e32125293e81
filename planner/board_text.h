#pragma once
// The texts of the departure board ("Odjazdy z przystanku") and what it asks
// at a moment of the day: plain functions, tested without a window.
//
// For the "Podróż" window too: DayTypeOfDate (today's day type by default),
// TimeText (a minute of the service day as the windows show it) and
// MinutesText (a count of minutes in words).

#include <QDate>
#include <QString>
#include <cstdint>

#include "timetable/records.h"

// The day type of a calendar date: Monday to Friday working days (0),
// Saturday (1), Sunday (2). Holidays (3) are the rider's choice: the files
// name no dates of holidays.
DayType DayTypeOfDate(const QDate& date);

// The name of a day type as the windows write it in a sentence: "dni robocze",
// "soboty", "niedziele", "święta".
QString DayTypeText(DayType day);

// A minute of the service day as a time of day: 390 "6:30", 1450 "0:10"
// (runs after midnight are shown at their time of day).
QString TimeText(std::int32_t minute);

// A count of minutes in Polish, with the noun's form for the count:
// "1 minuta", "2 minuty", "5 minut", "22 minuty", "12 minut".
QString MinutesText(std::int32_t minutes);

// How soon, in Polish: "teraz" for 0 (or less), "za 1 minutę", "za 3 minuty",
// "za 25 minut".
QString InMinutesText(std::int32_t minutes);
