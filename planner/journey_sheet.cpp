/*
 * Turns journeys already found into texts ready for printing: one page that follows a single
 * journey leg by leg, and a timetable that groups many connections under the hour they leave in.
 * Both builders are plain functions that keep no state between calls. They look up stop names in
 * the stop data and line names in the runs, and put times and counts into Polish through the
 * shared text helpers. A stop or line without a name is shown by its number.
 */
#include "planner/journey_sheet.h"

#include <QStringList>
#include <string>

#include "journey/runs.h"
#include "planner/board_text.h"
#include "planner/journeytext.h"
#include "text/cp1250.h"
#include "timetable/plik.h"

using namespace Qt::StringLiterals;

namespace {

QString StopName(const TPlik& plik, std::int32_t stop)
{
    std::string name;
    // A stop found with a blank name falls through to its number just like one not found: stop 417
    // reads "przystanek 417".
    if (plik.FindStopName(stop, name) == TPlik::ResultFound && !name.empty())
        return FromCp1250(name);
    return u"przystanek %1"_s.arg(stop);
}

QString LineName(const JourneyRuns& runs, std::int32_t line)
{
    const QString name = FromCp1250(runs.LineName(line));
    return name.isEmpty() ? QString::number(line) : name;
}

QString Capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

}  // namespace

JourneySheet JourneySheetOf(const Journey& journey, DayType day, const JourneyRuns& runs, const TPlik& plik,
                            const FileHeader& header)
{
    JourneySheet sheet;
    // front() and back() must not be called on an empty vector, so a journey without legs takes
    // stop 0 for both ends.
    const std::int32_t start = journey.legs.empty() ? 0 : journey.legs.front().fromStop;
    const std::int32_t end = journey.legs.empty() ? 0 : journey.legs.back().toStop;
    const QString from = StopName(plik, start);
    const QString to = StopName(plik, end);
    sheet.title = u"Podróż: %1 – %2"_s.arg(from, to);
    // Names the PDF, so it does without the title's colon, which Windows does not allow in a file
    // name.
    sheet.fileName = u"Podróż - %1 - %2"_s.arg(from, to);
    sheet.summary = u"%1 · odjazd %2 · przyjazd %3 · %4 · %5"_s.arg(
        Capitalised(DayTypeText(day)), TimeOfDayText(journey.departure), TimeOfDayText(journey.arrival),
        SpokenDuration(journey.arrival - journey.departure), ChangesText(journey.changes));
    for (std::size_t i = 0; i < journey.legs.size(); ++i) {
        const JourneyLeg& leg = journey.legs[i];
        JourneySheetLeg shown;
        shown.line = u"Linia "_s + LineName(runs, leg.lineNumber);
        shown.direction = u"kierunek: "_s + StopName(plik, leg.directionStop);
        shown.from = StopName(plik, leg.fromStop);
        shown.departure = TimeOfDayText(leg.departure);
        shown.to = StopName(plik, leg.toStop);
        shown.arrival = TimeOfDayText(leg.arrival);
        shown.ride = SpokenDuration(leg.arrival - leg.departure) + u" jazdy"_s;
        shown.marks = MarksOfRun(leg.marks, header).meanings;
        // The wait runs from the arrival of the leg before: arriving at 6:42 (402) and leaving at
        // 6:46 (406) gives 4 minutes.
        if (i > 0)
            shown.change =
                u"Przesiadka: "_s + SpokenDuration(leg.departure - journey.legs[i - 1].arrival) + u" czekania"_s;
        sheet.legs.push_back(std::move(shown));
    }
    return sheet;
}

ConnectionsSheet ConnectionsSheetOf(const std::vector<Journey>& journeys, const JourneyQuery& query, std::int32_t first,
                                    std::int32_t last, const JourneyRuns& runs, const TPlik& plik)
{
    ConnectionsSheet sheet;
    const QString from = StopName(plik, query.from);
    const QString to = StopName(plik, query.to);
    sheet.title = u"Połączenia: %1 – %2"_s.arg(from, to);
    sheet.fileName = u"Połączenia - %1 - %2"_s.arg(from, to);
    const QString changes =
        query.maxChanges == 0 ? u"bez przesiadek"_s : u"najwyżej "_s + ChangesText(query.maxChanges);
    // The service day's hours 24 to 29 are the night after it.
    const QString window = TimeOfDayText(first) + u"–"_s + TimeOfDayText(last) +
                           (last >= kMinutesPerDay ? u" następnej nocy"_s : QString());
    sheet.summary = u"%1, odjazdy %2, %3, %4 na przesiadkę"_s.arg(Capitalised(DayTypeText(query.day)), window, changes,
                                                                  MinutesText(query.changeMinutes));
    // -1 is the hour of no departure from minute 0 on, so the first journey opens a group and
    // back() below has one to add to.
    std::int32_t shownHour = -1;
    for (const Journey& journey : journeys) {
        const std::int32_t hour = journey.departure / 60;
        // Hours are compared before they wrap: minute 30 is hour 0 and minute 1470 is hour 24, so
        // they get separate groups though both are headed "0". The journeys must come in order of
        // departure, or an hour would be headed twice.
        if (hour != shownHour) {
            sheet.hours.push_back({QString::number(hour % 24), {}});
            shownHour = hour;
        }
        ConnectionsSheetRow row;
        row.departure = TimeOfDayText(journey.departure);
        row.arrival = TimeOfDayText(journey.arrival);
        row.travel = DurationText(journey.arrival - journey.departure);
        row.changes = ChangesText(journey.changes);
        row.changeCount = journey.changes;
        QStringList lines;
        for (std::size_t i = 0; i < journey.legs.size(); ++i) {
            if (i > 0)
                lines.append(StopName(plik, journey.legs[i].fromStop));
            lines.append(LineName(runs, journey.legs[i].lineNumber));
        }
        row.lines = lines.join(u" › "_s);
        sheet.hours.back().rows.push_back(std::move(row));
    }
    if (journeys.empty())
        sheet.empty = u"W tym czasie nie ma połączenia."_s;
    return sheet;
}
