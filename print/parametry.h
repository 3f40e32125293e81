#pragma once
// Parametry_: what the main window hands to the print window. Texts and
// numbers of the current selection, and three operations lent from the main
// window and its line timetable, so that the print window builds its sheet
// without knowing either of them.

#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "timetable/records.h"

class TLinia;

struct Parametry_ {
    QString stopName;             // the text of the main window's labPrzystanek
    QString lineText;             // the text of the main window's labLinia (the line's name)
    std::int32_t dayType = 0;     // the day-type tab selected in the main window
    std::int32_t stopNumber = 0;  // the selected stop
    std::int32_t occurrence = 1;  // the passage of the selected stop that the departures are for
    // The departures at the selected stop and occurrence for a day type; the
    // entries stay valid until the next call.
    std::function<std::span<const HourEntry>(DayType day)> Departures;
    // The short or long text of a departure's marks ("WIELE LINII" on entry
    // asks for the long form); true when the text is not empty.
    std::function<bool(std::uint8_t marks, std::string& text)> MarksText;
    // The last stop that a variant serves; occurrence -1 when the line has no
    // variant of that index, the other outputs then untouched.
    std::function<void(int variant, std::string& stopName, std::int32_t& stopNumber, int& occurrence)>
        LastStopOfVariant;
};

// Fills the record for the line timetable's current stop and occurrence, with
// its operations bound to `linia` and the mark table of `header`. Both must
// outlive every use of the record.
Parametry_ BindParametry(TLinia& linia, const FileHeader& header, const QString& stopName, const QString& lineText,
                         DayType dayType);
