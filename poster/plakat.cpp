#include "poster/plakat.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "print/arkusz.h"
#include "print/parametry.h"
#include "text/cp1250.h"
#include "timetable/obiekty.h"
#include "timetable/plik.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kDay = 1440;

// One departure of a day type at the stop, with its time counted from the
// start of the service day, so that runs after midnight (hours 24..29 in the
// file, or pushed past midnight by their offset) sort after the evening.
struct Timed {
    int serviceMinute = 0;
    PlakatOdjazd shown;
};

// The departures of a day type in the order of TLinia::Departures, timed on
// the service day.
std::vector<int> ServiceMinutes(const TLinia& linia, DayType day)
{
    std::vector<int> minutes;
    const LineRecord& record = linia.LineRecordData();
    for (int i = 0; i < DayTableCapacity(day); ++i) {
        const HourEntry entry = record.Hour(day, i);
        if (entry.hour == kHourEnd)
            break;
        const std::int32_t offset = linia.OffsetAtStop(entry.variant, linia.CurrentStop(), linia.CurrentOccurrence());
        if (offset == -1)
            continue;
        // An offset of days would only wrap the clock: what is left of it moves the time.
        const int t = entry.hour * 60 + entry.minute + static_cast<int>(offset % kDay);
        minutes.push_back(t % (2 * kDay));
    }
    // TLinia::Departures lists them in the order of these very times.
    std::stable_sort(minutes.begin(), minutes.end());
    return minutes;
}

// A line for every mark the departures carry, in the order of the mark
// table: letters that differ only in case are marks of their own, and a
// mark without a text says so.
std::vector<std::string> MarksLegend(const FileHeader& header, unsigned marks)
{
    std::vector<std::string> legend;
    for (int k = 0; k < kMarkCount; ++k) {
        if ((marks & (1u << k)) == 0 || header.MarkLetter(k) == '\0')
            continue;
        std::string text = header.MarkDescription(k);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
            text.pop_back();
        std::string line = std::string(1, header.MarkLetter(k)) + " - " + (text.empty() ? "(bez opisu)" : text);
        if (std::find(legend.begin(), legend.end(), line) == legend.end())
            legend.push_back(std::move(line));
    }
    return legend;
}

// Every stop that one variant serves after the current passage, with the
// minutes to it (0 where it is reached in the same minute); empty when the
// variant does not serve the passage or its runs end there. The passage is
// found by its stop and occurrence, not by its minute: neighbours reached in
// the same minute are stops of their own.
std::vector<PlakatPrzystanek> FollowingStops(TLinia& linia, int variant)
{
    std::vector<PlakatPrzystanek> following;
    RouteListingInfo info;
    const int occurrence = linia.CurrentOccurrence();
    const std::span<ListaPrzys> route = linia.RouteListing(variant, occurrence, info);
    if (!info.served)
        return following;
    std::size_t i = 0;
    while (i < route.size() && !(route[i].stopNumber == linia.CurrentStop() && route[i].occurrence == occurrence))
        ++i;
    for (++i; i < route.size(); ++i)
        following.push_back({route[i].stopName, std::max(0, route[i].minutes)});
    return following;
}

// The table of the loaded line at the current passage of the stop; no rows
// when no run leaves from it. A run whose last stop is this passage is an
// arrival: nobody boards it here, so it is left out of the table, and the
// destinations, letters and legends are those of the runs that go on.
PlakatTabela BuildTable(TLinia& linia, const FileHeader& header, const std::string& stopName)
{
    PlakatTabela table;
    const LineRecord& record = linia.LineRecordData();
    table.lineNumber = record.LineNumber();
    table.occurrence = linia.CurrentOccurrence();
    table.lineName = record.Name();
    table.lineNotes = record.Notes();

    // Per variant: whether its runs go on from here, and the stops they go to.
    std::array<std::vector<PlakatPrzystanek>, kVariantRows> routeOf;
    for (int v = 0; v < linia.VariantCount() && v < kVariantRows; ++v)
        routeOf[static_cast<std::size_t>(v)] = FollowingStops(linia, v);
    const auto goesOn = [&routeOf](int variant) {
        return variant >= 0 && variant < kVariantRows && !routeOf[static_cast<std::size_t>(variant)].empty();
    };

    // The sheet of the departures that go on only (the sheet lists them as
    // TLinia::Departures does), so that its letters and legends are theirs.
    std::array<std::vector<int>, kDayTypeCount> variants;  // day type -> the variant of each departure kept
    std::array<std::vector<int>, kDayTypeCount> times;     // day type -> the service minute of each departure kept
    unsigned usedMarks = 0;                                // the mark bits of the departures kept
    TArkusz sheet(BindParametry(linia, header, FromCp1250(stopName), FromCp1250(record.Name()), 0));
    sheet.PrepareSheet();
    for (DayType day = 0; day < kDayTypeCount; ++day) {
        const std::span<const HourEntry> departures = linia.Departures(day);
        const std::vector<int> minutes = ServiceMinutes(linia, day);
        const std::span<std::uint8_t> chosen = sheet.HourSelection(day);
        for (std::size_t i = 0; i < chosen.size() && i < departures.size() && i < minutes.size(); ++i) {
            chosen[i] = goesOn(departures[i].variant) ? 1 : 0;
            if (chosen[i] == 1) {
                usedMarks |= departures[i].marks;
                variants[day].push_back(departures[i].variant);
                times[day].push_back(minutes[i]);
            }
        }
    }
    sheet.RebuildSheet();

    // Sundays and holidays share a column where the runs that leave are the same.
    const auto sameDepartures = [&](DayType a, DayType b) {
        const std::span<const ListaGodzin> first = sheet.SheetTable(a);
        const std::span<const ListaGodzin> second = sheet.SheetTable(b);
        return times[a] == times[b] && variants[a] == variants[b] &&
               std::equal(first.begin(), first.end(), second.begin(), second.end(),
                          [](const ListaGodzin& x, const ListaGodzin& y) { return x.marks == y.marks; });
    };
    if (sameDepartures(2, 3)) {
        table.columns = {{DayTypeTitle(0), {0}}, {DayTypeTitle(1), {1}}, {SundaysAndHolidaysTitle(), {2, 3}}};
    } else {
        for (DayType day = 0; day < kDayTypeCount; ++day)
            table.columns.push_back({DayTypeTitle(day), {day}});
    }

    // The destination with the most departures is the table's own and goes
    // unmarked; every other gets a letter, "a", "b", ... in the order the
    // sheet met them. The table's route is that of the busiest variant to
    // its own destination.
    const std::vector<DestinationLegendRow>& destinations = sheet.DestinationLegend();
    std::array<int, kVariantRows> runs{};
    std::array<int, 256> runsOfVariant{};
    std::array<int, 256> destinationOfVariant{};
    destinationOfVariant.fill(-1);
    for (const PlakatKolumna& column : table.columns) {
        const DayType day = column.days.front();
        const std::span<const ListaGodzin> printed = sheet.SheetTable(day);
        for (std::size_t i = 0; i < printed.size() && i < variants[day].size(); ++i) {
            if (printed[i].destination >= kVariantRows)
                continue;
            ++runs[printed[i].destination];
            const auto v = static_cast<std::size_t>(variants[day][i]);
            ++runsOfVariant[v];
            destinationOfVariant[v] = printed[i].destination;
        }
    }
    const auto main = std::max_element(runs.begin(), runs.end());
    if (*main == 0)
        return table;
    const int mainDestination = static_cast<int>(main - runs.begin());
    std::array<std::string, kVariantRows> letterOf;
    int next = 0;
    for (const DestinationLegendRow& destination : destinations)
        if (destination.destination != mainDestination && destination.destination < kVariantRows)
            letterOf[destination.destination] = VariantLetter(next++);
    int route = -1;
    for (int v = 0; v < kVariantRows; ++v)
        if (destinationOfVariant[static_cast<std::size_t>(v)] == mainDestination &&
            (route < 0 || runsOfVariant[static_cast<std::size_t>(v)] > runsOfVariant[static_cast<std::size_t>(route)]))
            route = v;
    table.following = routeOf[static_cast<std::size_t>(route)];

    std::vector<std::vector<Timed>> columns(table.columns.size());
    int first = 30 * 60;
    int last = -1;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        // Merged day types have the same departures: the first one stands for both.
        const DayType day = table.columns[c].days.front();
        const std::span<const ListaGodzin> printed = sheet.SheetTable(day);
        for (std::size_t i = 0; i < printed.size() && i < times[day].size(); ++i) {
            Timed timed;
            timed.serviceMinute = times[day][i];
            timed.shown.minute = printed[i].minute;
            if (printed[i].destination < kVariantRows)
                timed.shown.letter = letterOf[printed[i].destination];
            timed.shown.marks = printed[i].marks;
            columns[c].push_back(std::move(timed));
            first = std::min(first, times[day][i]);
            last = std::max(last, times[day][i]);
        }
        std::stable_sort(columns[c].begin(), columns[c].end(),
                         [](const Timed& a, const Timed& b) { return a.serviceMinute < b.serviceMinute; });
    }

    for (int hour = first / 60; hour <= last / 60; ++hour) {
        PlakatGodzina row;
        row.hour = hour;
        row.columns.resize(table.columns.size());
        for (std::size_t c = 0; c < columns.size(); ++c)
            for (const Timed& timed : columns[c])
                if (timed.serviceMinute / 60 == hour)
                    row.columns[c].push_back(timed.shown);
        table.rows.push_back(std::move(row));
    }

    // The direction is the table's own destination; the others stand in the legend under their letters.
    const std::string prefix = " - do: ";
    auto nameOf = [&prefix](const DestinationLegendRow& destination) {
        return destination.text.substr(std::min(destination.text.size(), prefix.size()));
    };
    for (const DestinationLegendRow& destination : destinations)
        if (destination.destination == mainDestination)
            table.direction = nameOf(destination);
    for (const DestinationLegendRow& destination : destinations) {
        if (destination.destination == mainDestination || destination.destination >= kVariantRows)
            continue;
        table.otherDestinations.push_back(nameOf(destination));
        table.destinationLegend.push_back(letterOf[destination.destination] + " - kurs do: " + nameOf(destination));
    }
    table.marksLegend = MarksLegend(header, usedMarks);
    return table;
}

}  // namespace

int PlakatTabela::DepartureCount() const
{
    int count = 0;
    for (const PlakatGodzina& row : rows)
        for (const auto& cell : row.columns)
            count += static_cast<int>(cell.size());
    return count;
}

QString SundaysAndHolidaysTitle()
{
    return u"Niedziele i święta"_s;
}

int ClockHour(int hour)
{
    return hour % 24;
}

TPlakat BuildPoster(const TPlik& plik, std::int32_t stopNumber)
{
    TPlakat poster;
    FileHeader header;
    plik.ReadLineHeader(header);
    if (header.IssueYear() > 0 && header.IssueDay() >= 1 && header.IssueDay() <= 31 && header.IssueMonth() >= 1 &&
        header.IssueMonth() <= 12)
        poster.validFrom = QString::number(header.IssueDay()) + u'.' +
                           QString::number(header.IssueMonth()).rightJustified(2, u'0') + u'.' +
                           QString::number(header.IssueYear());

    poster.notes = header.Notes();

    TLinia linia(plik);
    linia.SetStop(stopNumber);
    poster.stopNumber = stopNumber;
    poster.stopName = linia.StopRecordData().Name();

    const StopRecord stop = linia.StopRecordData();
    std::set<std::int32_t> done;
    for (int i = 0; i < kMaxStopLines && stop.Line(i) != kEndOfList; ++i) {
        const std::int32_t line = stop.Line(i);
        // A line listed twice gets its tables once.
        if (!done.insert(line).second)
            continue;
        try {
            linia.LoadLine(line);
        } catch (const EBrakDanych&) {
            continue;
        }
        const int passages = linia.CountOccurrences();
        for (int occurrence = 1; occurrence <= passages; ++occurrence) {
            int variant = -1;
            RouteListingInfo info;
            linia.RouteListing(variant, occurrence, info);
            PlakatTabela table = BuildTable(linia, header, poster.stopName);
            // Where all runs end, nobody boards: such a passage has no table.
            if (!table.rows.empty())
                poster.tables.push_back(std::move(table));
        }
    }
    return poster;
}

QString PosterFileName(std::int32_t stopNumber, const std::string& stopName)
{
    QString name;
    for (const QChar c : FromCp1250(stopName).normalized(QString::NormalizationForm_D)) {
        if (name.size() >= 64)
            break;
        if (c.isMark())
            continue;
        if (c == u'ł' || c == u'Ł')
            name += c == u'ł' ? u'l' : u'L';
        else if (c.unicode() < 128 && c.isLetterOrNumber())
            name += c;
        else if (!name.endsWith(u'_'))
            name += u'_';
    }
    const QString number = stopNumber < 0 ? u"n%1"_s.arg(-static_cast<qint64>(stopNumber))
                                          : QString::number(stopNumber).rightJustified(4, u'0');
    return number + u'-' + name + u".pdf"_s;
}

std::vector<std::int32_t> PosterStops(const TPlik& plik)
{
    std::vector<std::int32_t> stops;
    StopRecord record;
    for (int n = 1; plik.ReadStopRecord(n, record) == TPlik::ResultFound; ++n)
        if (!BuildPoster(plik, record.StopNumber()).tables.empty())
            stops.push_back(record.StopNumber());
    return stops;
}
