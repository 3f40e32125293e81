/*
 * Builds Polish sentences for departures, route stops and list titles by appending phrases in a
 * fixed order, leaving out those with nothing to say. The functions share no state. Stop names and
 * mark texts go through FromCp1250 before they join a QString, while SpokenDestination returns the
 * name's bytes unconverted, the form SpokenDeparture takes.
 */
#include "main/spoken.h"

#include <cstdlib>

#include "text/cp1250.h"
#include "text/polish.h"

using namespace Qt::StringLiterals;

QString MinutesSpoken(std::int32_t minutes)
{
    // Widened before taking the magnitude, because the lowest 32-bit value has no positive
    // counterpart in 32 bits. The sign is lost here, so the caller must say the direction.
    const std::int64_t n = std::llabs(static_cast<long long>(minutes));
    // One takes the accusative ("minutę później").
    return QString::number(n) + u' ' + CountNoun(n, u"minutę"_s, u"minuty"_s, u"minut"_s);
}

QString SpokenDeparture(const HourEntry& departure, const std::string& destination, const FileHeader& header,
                        bool nearest)
{
    QString text = QString::fromStdString(TimeText(departure.hour, departure.minute));
    const std::string letter = VariantLetter(departure.variant);
    if (!letter.empty())
        text += u", wariant "_s + QString::fromStdString(letter);
    if (!destination.empty())
        text += u", kurs do: "_s + FromCp1250(destination);
    for (int k = 0; k < kMarkCount; ++k) {
        if (!(departure.marks & (1u << k)))
            continue;
        const char markLetter = header.MarkLetter(k);
        const QString said = markLetter == '\0' ? QString() : FromCp1250(std::string_view(&markLetter, 1));
        const QString meaning = FromCp1250(header.MarkDescription(k));
        // A mark with neither letter nor meaning would leave a bare comma in the sentence.
        if (said.isEmpty() && meaning.isEmpty())
            continue;
        text += u", "_s + said + (said.isEmpty() || meaning.isEmpty() ? QString() : u": "_s) + meaning;
    }
    if (nearest)
        text += u", najbliższy kurs"_s;
    return text;
}

std::string SpokenDestination(const TLinia& linia, int variant)
{
    std::string name;
    std::int32_t number = 0;
    int occurrence = -1;
    linia.LastStopOfVariant(variant, name, number, occurrence);
    const std::vector<std::string>& route = linia.RouteNames();
    // A negative occurrence means the lookup set no stop. The emptiness test must precede back().
    // Ends are compared by name, so a different stop bearing the same name counts as the route's
    // end.
    if (occurrence < 0 || route.empty() || name == route.back())
        return {};
    return name;
}

QString SpokenRouteEntry(const ListaPrzys& row, bool last)
{
    QString text = FromCp1250(row.stopName) + u", "_s;
    // Tested before the zero cases: a run's first stop has 0 minutes too and would otherwise be
    // read as "w tej samej minucie".
    if (row.positionState == kBeforeStop && row.minutes >= 0) {
        // A route that does not serve the chosen stop counts from the run's start.
        text += MinutesSpoken(row.minutes) + u" od początku kursu"_s;
    } else if (row.positionState == kAtStop && row.minutes == 0) {
        text += u"przystanek wybrany"_s;
    } else if (row.minutes == 0) {
        text += u"w tej samej minucie"_s;
    } else {
        // The sign picks the word: -2 gives "2 minuty wcześniej", 7 gives "7 minut później".
        text += MinutesSpoken(row.minutes) + (row.minutes < 0 ? u" wcześniej"_s : u" później"_s);
        if (row.positionState == kAtStop)
            text += u", na trasie połączenia"_s;
    }
    if (last)
        text += u", przystanek końcowy"_s;
    return text;
}

QString DeparturesListName(DayType day)
{
    const QString name = DayTypeTitle(day);
    return name.isEmpty() ? u"Odjazdy"_s : u"Odjazdy – "_s + name;
}

QString RouteListName(int variant)
{
    const std::string letter = VariantLetter(variant);
    if (letter.empty())
        return u"Trasa przejazdu"_s;
    return u"Trasa przejazdu – wariant "_s + QString::fromStdString(letter).toUpper();
}
