/*
 * Puts journeys, their legs and the outcome of a search into Polish words, in places twice over:
 * short for a table cell and as a sentence for a screen reader. The functions keep no state; the
 * names come in with the call as a JourneyNames, which NamesOf fills from the data files and the
 * runs. The row builders are put together from the smaller texts for durations, changes, lines and
 * marks, so a change to one of those shows wherever it is used.
 */
#include "planner/journeytext.h"

#include <string>

#include "text/cp1250.h"
#include "text/polish.h"
#include "timetable/plik.h"

using namespace Qt::StringLiterals;

namespace {

// CountNoun picks the noun from the three forms given, as Polish counts need: 1 godzina, 2
// godziny, 5 godzin.
QString Counted(std::int64_t n, const QString& one, const QString& few, const QString& many)
{
    return QString::number(n) + u' ' + CountNoun(n, one, few, many);
}

// An unset lookup is not called, since an empty std::function throws; it counts as an empty name,
// and the number is shown instead.
QString StopName(std::int32_t stop, const JourneyNames& names)
{
    QString name = names.stop ? names.stop(stop) : QString();
    return name.isEmpty() ? u"przystanek nr %1"_s.arg(stop) : name;
}

QString LineName(std::int32_t line, const JourneyNames& names)
{
    QString name = names.line ? names.line(line) : QString();
    return name.isEmpty() ? QString::number(line) : name;
}

QString Quoted(const QString& text)
{
    return u"„"_s + text + u"”"_s;
}

}  // namespace

// The lookups hold references to `plik` and `runs`, so both must outlive the JourneyNames made
// here and any copy of it. The mark letters and meanings are taken now, so the header must be read
// before the call, and a later change to it does not show.
JourneyNames NamesOf(const TPlik& plik, const JourneyRuns& runs, const FileHeader& header)
{
    JourneyNames names;
    names.stop = [&plik](std::int32_t stop) {
        std::string name;
        return plik.FindStopName(stop, name) == TPlik::ResultFound ? FromCp1250(name) : QString();
    };
    names.line = [&runs](std::int32_t line) { return FromCp1250(runs.LineName(line)); };
    for (int k = 0; k < kMarkCount; ++k) {
        const char letter = header.MarkLetter(k);
        names.markLetters[static_cast<std::size_t>(k)] = FromCp1250(std::string_view(&letter, 1));
        names.markMeanings[static_cast<std::size_t>(k)] = FromCp1250(header.MarkDescription(k));
    }
    return names;
}

QString DurationText(std::int32_t minutes)
{
    if (minutes < 60)
        return u"%1 min"_s.arg(minutes);
    // The second arg pads the minutes to two digits with a zero: 65 becomes 1 and "05".
    return u"%1 h %2 min"_s.arg(minutes / 60).arg(minutes % 60, 2, 10, QChar(u'0'));
}

QString SpokenDuration(std::int32_t minutes)
{
    // Below an hour the remainder is the whole duration. A full hour drops its minutes: 120 has
    // remainder 0 and reads "2 godziny".
    const QString inMinutes = MinutesText(minutes % 60);
    if (minutes < 60)
        return inMinutes;
    const QString hours = Counted(minutes / 60, u"godzina"_s, u"godziny"_s, u"godzin"_s);
    return minutes % 60 == 0 ? hours : hours + u' ' + inMinutes;
}

QString ChangesText(int changes)
{
    if (changes == 0)
        return u"bez przesiadek"_s;
    return Counted(changes, u"przesiadka"_s, u"przesiadki"_s, u"przesiadek"_s);
}

QString LinesText(const Journey& journey, const JourneyNames& names)
{
    QStringList lines;
    for (const JourneyLeg& leg : journey.legs)
        lines.append(LineName(leg.lineNumber, names));
    return lines.join(u", "_s);
}

QString MarkLetters(std::uint8_t marks, const JourneyNames& names)
{
    QString letters;
    // Bit k of the byte belongs to entry k of the table: marks 5 has bits 0 and 2 set and gives
    // the first and third letters.
    for (int k = 0; k < kMarkCount; ++k)
        if (marks & (1u << k))
            letters += names.markLetters[static_cast<std::size_t>(k)];
    return letters;
}

QStringList MarkMeanings(std::uint8_t marks, const JourneyNames& names)
{
    QStringList meanings;
    for (int k = 0; k < kMarkCount; ++k)
        if (marks & (1u << k))
            meanings.append(names.markLetters[static_cast<std::size_t>(k)] + u" - "_s +
                            names.markMeanings[static_cast<std::size_t>(k)]);
    return meanings;
}

std::array<QString, kResultColumns> ResultColumns(const Journey& journey, const JourneyNames& names)
{
    // The order has to match the column headings of the results list, which the window sets for
    // itself.
    return {TimeOfDayText(journey.departure), TimeOfDayText(journey.arrival),
            DurationText(journey.arrival - journey.departure),
            journey.changes == 0 ? u"0"_s : QString::number(journey.changes), LinesText(journey, names)};
}

QString SpokenResult(const Journey& journey, const JourneyNames& names)
{
    const QString lines = journey.legs.size() == 1 ? u"linia "_s : u"linie "_s;
    return u"Odjazd %1, przyjazd %2, %3, %4, %5%6"_s.arg(
        TimeOfDayText(journey.departure), TimeOfDayText(journey.arrival),
        SpokenDuration(journey.arrival - journey.departure), ChangesText(journey.changes), lines,
        LinesText(journey, names));
}

// Yields a ride row for each leg and a change row before each but the first: 3 legs make 5 rows,
// no legs make none. The kind is set only for changes, since a LegRow starts as a ride.
std::vector<LegRow> LegRows(const Journey& journey, const JourneyNames& names)
{
    std::vector<LegRow> rows;
    for (std::size_t i = 0; i < journey.legs.size(); ++i) {
        const JourneyLeg& leg = journey.legs[i];
        if (i > 0) {
            const std::int32_t wait = leg.departure - journey.legs[i - 1].arrival;
            LegRow change;
            change.kind = LegRow::Kind::Change;
            change.leg = static_cast<int>(i);
            change.columns[0] =
                u"Przesiadka na przystanku %1: %2 czekania"_s.arg(StopName(leg.fromStop, names), DurationText(wait));
            change.spoken =
                u"Przesiadka na przystanku %1, %2 czekania"_s.arg(StopName(leg.fromStop, names), SpokenDuration(wait));
            rows.push_back(std::move(change));
        }
        LegRow ride;
        ride.leg = static_cast<int>(i);
        const QString line = LineName(leg.lineNumber, names);
        const QString direction = StopName(leg.directionStop, names);
        const QString variant = QString::fromStdString(VariantLetter(leg.variant)).toUpper();
        ride.columns = {line,
                        direction,
                        StopName(leg.fromStop, names),
                        TimeOfDayText(leg.departure),
                        StopName(leg.toStop, names),
                        TimeOfDayText(leg.arrival),
                        MarkLetters(leg.marks, names)};
        // All texts go into one arg call, which fills the places in a single pass; with chained
        // calls a "%2" inside a stop's name would be taken for a place.
        ride.spoken = u"Linia %1 w kierunku %2, wariant %3: od %4 o %5 do %6 o %7"_s.arg(
            line, direction, variant, ride.columns[2], ride.columns[3], ride.columns[4], ride.columns[5]);
        // replace() works in place, so the constant meaning is copied first; "n - opis" is then
        // spoken as "n: opis".
        for (const QString& meaning : MarkMeanings(leg.marks, names))
            ride.spoken += u", "_s + QString(meaning).replace(u" - "_s, u": "_s);
        rows.push_back(std::move(ride));
    }
    return rows;
}

QStringList JourneyMarkMeanings(const Journey& journey, const JourneyNames& names)
{
    std::uint8_t all = 0;
    // Joining the bits with OR names a mark once however many legs carry it: marks 1 and 3 give 3,
    // two meanings.
    for (const JourneyLeg& leg : journey.legs)
        all |= leg.marks;
    return MarkMeanings(all, names);
}

// `found` is used only for Found. The switch has no default case; the empty text at the end is for
// a value outside the listed statuses.
QString StatusText(JourneyStatus status, const PlannerRequest& request, std::size_t found, const JourneyNames& names)
{
    const QString day = Quoted(DayTypeTitle(request.query.day));
    switch (status) {
    case JourneyStatus::Found:
        return u"Znaleziono %1: %2, %3 %4."_s.arg(
            Counted(static_cast<std::int64_t>(found), u"połączenie"_s, u"połączenia"_s, u"połączeń"_s),
            DayTypeTitle(request.query.day),
            request.kind == PlannerRequest::Kind::LeaveAt ? u"odjazd od"_s : u"przyjazd do"_s,
            TimeOfDayText(request.time));
    case JourneyStatus::BadQuery:
        return u"Tak nie można pytać: liczba przesiadek musi być od 0 do %1, czas na przesiadkę od 0 do %2 minut."_s
            .arg(kMaxChanges)
            .arg(kMaxChangeMinutes);
    case JourneyStatus::UnknownStart: return u"Przystanku początkowego nie ma w pliku przystanków: wybierz inny."_s;
    case JourneyStatus::UnknownDestination: return u"Przystanku docelowego nie ma w pliku przystanków: wybierz inny."_s;
    case JourneyStatus::SameStop:
        return u"Przystanek początkowy i docelowy to ten sam przystanek: wybierz inny przystanek docelowy."_s;
    case JourneyStatus::NoRunsOnDay: return u"W dniu typu %1 nie kursuje żadna linia: wybierz inny dzień."_s.arg(day);
    case JourneyStatus::NoJourney: {
        const QString when = request.kind == PlannerRequest::Kind::LeaveAt
                                 ? u"z odjazdem od %1"_s.arg(TimeOfDayText(request.time))
                                 : u"z przyjazdem do %1"_s.arg(TimeOfDayText(request.time));
        // After "z najwyżej" the noun takes another grammatical case, so ChangesText does not fit
        // here: 1 przesiadką, but 2 or 5 przesiadkami.
        const QString changes = request.query.maxChanges == 0
                                    ? u"bez przesiadek"_s
                                    : u"z najwyżej %1"_s.arg(Counted(request.query.maxChanges, u"przesiadką"_s,
                                                                     u"przesiadkami"_s, u"przesiadkami"_s));
        return u"Nie znaleziono połączenia z %1 do %2 %3 (%4, %5). Spróbuj innej godziny, większej liczby "
               u"przesiadek lub innego dnia."_s.arg(StopName(request.query.from, names),
                                                    StopName(request.query.to, names), when, u"w dniu typu "_s + day,
                                                    changes);
    }
    }
    return QString();
}
