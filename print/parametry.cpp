/*
 * Bundles the current selection with three callbacks for the print window. The lambdas hold
 * `linia` and `header` by reference, so they read both as they are at the call.
 */
#include "print/parametry.h"

#include "timetable/marks.h"
#include "timetable/obiekty.h"

Parametry_ BindParametry(TLinia& linia, const FileHeader& header, const QString& stopName, const QString& lineText,
                         DayType dayType)
{
    Parametry_ parametry;
    parametry.stopName = stopName;
    parametry.lineText = lineText;
    parametry.dayType = dayType;
    // Copied now: a later change of stop in `linia` does not reach these two numbers.
    parametry.stopNumber = linia.CurrentStop();
    parametry.occurrence = linia.CurrentOccurrence();
    parametry.Departures = [&linia](DayType day) { return linia.Departures(day); };
    parametry.MarksText = [&header](std::uint8_t marks, std::string& text) { return ::MarksText(marks, text, header); };
    parametry.LastStopOfVariant = [&linia](int variant, std::string& name, std::int32_t& stop, int& occurrence) {
        linia.LastStopOfVariant(variant, name, stop, occurrence);
    };
    return parametry;
}
