#include "main/spoken.h"

#include <cstdlib>

#include "text/cp1250.h"

using namespace Qt::StringLiterals;

QString MinutesSpoken(std::int32_t minutes)
{
    const std::int64_t n = std::llabs(static_cast<long long>(minutes));
    const std::int64_t lastTwo = n % 100;
    const std::int64_t last = n % 10;
    // One takes the accusative ("minutę później"); numbers ending in 2 to 4,
    // but not 12 to 14, the plural; every other number the genitive plural.
    const char16_t* word = n == 1                                                     ? u"minutę"
                           : last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? u"minuty"
                                                                                      : u"minut";
    return QString::number(n) + u' ' + QString::fromUtf16(word);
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
    if (occurrence < 0 || route.empty() || name == route.back())
        return {};
    return name;
}

QString SpokenRouteEntry(const ListaPrzys& row, bool last)
{
    QString text = FromCp1250(row.stopName) + u", "_s;
    if (row.positionState == kBeforeStop && row.minutes >= 0) {
        // A route that does not serve the chosen stop counts from the run's start.
        text += MinutesSpoken(row.minutes) + u" od początku kursu"_s;
    } else if (row.positionState == kAtStop && row.minutes == 0) {
        text += u"przystanek wybrany"_s;
    } else if (row.minutes == 0) {
        text += u"w tej samej minucie"_s;
    } else {
        text += MinutesSpoken(row.minutes) + (row.minutes < 0 ? u" wcześniej"_s : u" później"_s);
        if (row.positionState == kAtStop)
            text += u", na trasie połączenia"_s;
    }
    if (last)
        text += u", przystanek końcowy"_s;
    return text;
}

QString DayTypeName(DayType day)
{
    switch (day) {
    case 0: return u"Dni robocze"_s;
    case 1: return u"Soboty"_s;
    case 2: return u"Niedziele"_s;
    case 3: return u"Święta"_s;
    default: return {};
    }
}

QString DeparturesListName(DayType day)
{
    const QString name = DayTypeName(day);
    return name.isEmpty() ? u"Odjazdy"_s : u"Odjazdy – "_s + name;
}

QString RouteListName(int variant)
{
    const std::string letter = VariantLetter(variant);
    if (letter.empty())
        return u"Trasa przejazdu"_s;
    return u"Trasa przejazdu – wariant "_s + QString::fromStdString(letter).toUpper();
}
