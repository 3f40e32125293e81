#include "timetable/obiekty.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <limits>

namespace {

constexpr std::int64_t kMinutesPerDay = 1440;
constexpr std::size_t kLargestDayTable = 100;  // the working days' table

// A line with no route, no variants and no departures: what the object holds
// before the first line is loaded and after a line could not be found, so that
// the record, the route names and the variants always describe the same line.
LineRecord EmptyLine()
{
    LineRecord line;
    for (int p = 0; p < kRouteSlots; ++p)
        line.SetRouteStop(p, kEndOfList);
    for (int v = 0; v < kVariantRows; ++v)
        for (int p = 0; p < kRouteSlots; ++p)
            line.SetCell(v, p, kEndOfList);
    for (DayType day = 0; day < kDayTypeCount; ++day)
        for (int i = 0; i < DayTableCapacity(day); ++i)
            line.SetHour(day, i, {kHourEnd, 0, 0, 0});
    return line;
}

// A stop that no line calls at, held before the first stop is set.
StopRecord EmptyStop()
{
    StopRecord stop;
    for (int i = 0; i < kStopLineSlots; ++i)
        stop.SetLine(i, kEndOfList);
    return stop;
}

// o - c for an offset o and the chosen stop's offset c (0 or more). Offsets of
// broken data may lie anywhere in 32 bits; the difference is held at the
// lowest 32-bit value instead of wrapping, so that its sign, which decides
// before or after, stays that of o - c.
std::int32_t MinutesFrom(std::int32_t o, std::int32_t c)
{
    const std::int64_t difference = std::int64_t{o} - c;
    return static_cast<std::int32_t>(std::max<std::int64_t>(difference, std::numeric_limits<std::int32_t>::min()));
}

// The line numbers of a stop's line list before its -1 (at most 99), of a
// StopRecord or a StopRecordView; returns how many.
using LineList = std::array<std::int32_t, kMaxStopLines>;
template <class Stop>
std::size_t ReadLineList(const Stop& stop, LineList& numbers)
{
    std::size_t count = 0;
    while (count < numbers.size() && (numbers[count] = stop.Line(static_cast<int>(count))) != kEndOfList)
        ++count;
    return count;
}

// Step 2 of listing the lines at a stop, shared by every entry point: the
// entries from index `first` of the list on become the lines, written over
// those it holds there (their strings keep their memory), and the list ends
// after them.
void WriteLinesOf(const LineList& numbers, std::size_t count, std::vector<ElementListyLinii>& list, std::size_t first,
                  const TPlik& plik)
{
    list.reserve(first + count);
    // Only the fields of the entries are read.
    std::size_t written = first;
    std::size_t last = count;  // the index of the line of the last entry written
    const std::size_t answered = plik.ReadLineListings(
        std::span(numbers).first(count), [&list, &written, &last](std::size_t i, const LineListing& line) {
            if (written == list.size())
                list.emplace_back();
            ElementListyLinii& entry = list[written++];
            entry.lineNumber = line.lineNumber;
            entry.lineName.assign(line.name);
            entry.routeDescription.assign(line.routeDescription);
            entry.endStops.assign(line.endStops);
            last = i;
        });
    // The file shrank under the read of that line: it has no record after all.
    if (answered < count && last == answered)
        --written;
    list.resize(written);
}

// The stop's line list read in place, as FindStop would copy it; throws
// EBrakDanych when there is no such stop.
std::size_t LineListOfStop(std::int32_t stopNumber, LineList& numbers, const TPlik& plik)
{
    std::size_t count = 0;
    if (plik.ReadStopInPlace(stopNumber, [&](const StopRecordView& stop) { count = ReadLineList(stop, numbers); }) !=
        TPlik::ResultFound)
        throw EBrakDanych("Brak danych przystanku w pliku !");
    return count;
}

}  // namespace

TLinia::TLinia(const TPlik& plik) : m_plik(plik), m_lineRecord(EmptyLine()), m_stopRecord(EmptyStop())
{
    DecodeLine();
}

void TLinia::DecodeLine()
{
    DecodedLine& d = m_decoded;
    m_lineRecord.RouteStops(d.route);
    d.routeLength = 0;
    while (d.routeLength < kMaxRouteStops && d.route[static_cast<std::size_t>(d.routeLength)] != kEndOfList)
        ++d.routeLength;
    d.variantCount = kVariantRows;
    for (int v = 0; v < kVariantRows; ++v) {
        auto& row = d.cells[static_cast<std::size_t>(v)];
        m_lineRecord.CellRow(v, row);
        const auto end = std::find(row.begin(), row.end(), kEndOfList);
        d.rowLength[static_cast<std::size_t>(v)] = static_cast<int>(end - row.begin());
        if (d.variantCount == kVariantRows && end == row.begin())
            d.variantCount = v;
    }
    // A row may run on past the route's end only in broken data; those slots
    // are read as they stand (the record has 100). The route names cover the
    // slots before the route's end, so a stop first held at a later slot
    // has no name.
    const int named = d.routeLength;
    // Each stop number's first slot and its count so far, in a small table
    // with room for every slot, instead of a look back over the route at each.
    struct Seen {
        std::int32_t stop = 0;
        int first = -1;  // -1: an empty entry
        int count = 0;
    };
    constexpr std::size_t kSeenSize = 256;  // a power of two above kRouteSlots
    std::array<Seen, kSeenSize> seen{};
    for (int p = 0; p < kRouteSlots; ++p) {
        const std::int32_t stop = d.route[static_cast<std::size_t>(p)];
        std::size_t i = (static_cast<std::uint32_t>(stop) * 2654435761U >> 24) & (kSeenSize - 1);
        while (seen[i].first >= 0 && seen[i].stop != stop)
            i = (i + 1) & (kSeenSize - 1);
        if (seen[i].first < 0)
            seen[i] = {stop, p, 0};
        ++seen[i].count;
        d.occurrence[static_cast<std::size_t>(p)] = seen[i].count;
        d.namePosition[static_cast<std::size_t>(p)] = seen[i].first < named ? seen[i].first : -1;
    }
}

std::string TLinia::StopNameAt(int slot) const
{
    const int position = m_decoded.namePosition[static_cast<std::size_t>(slot)];
    return position < 0 ? std::string() : m_routeNames[static_cast<std::size_t>(position)];
}

void TLinia::LoadLine(std::int32_t lineNumber)
{
    // Copied straight into the record, which a failure replaces anyway.
    if (m_plik.ReadLineInPlace(lineNumber, [this](const LineRecordView& line) { line.CopyTo(m_lineRecord); }) !=
        TPlik::ResultFound) {
        // Hold no line rather than the previous line's record without its names.
        m_routeNames.clear();
        m_lineRecord = EmptyLine();
        DecodeLine();
        throw EBrakDanych("Brak Danych Lini w pliku !");
    }
    DecodeLine();

    // The names of the route are looked up together, into the strings of the
    // previous line's names, so that neither waits nor allocates per stop.
    const auto length = static_cast<std::size_t>(m_decoded.routeLength);
    m_routeNames.resize(length);
    std::array<bool, kMaxRouteStops> named{};
    m_plik.FindStopNames(std::span(m_decoded.route).first(length),
                         [this, &named](std::size_t p, std::string_view name) {
                             m_routeNames[p].assign(name);
                             named[p] = true;
                         });
    for (std::size_t p = 0; p < length; ++p)
        if (!named[p])
            m_routeNames[p] = "Brak danych przystanku! (" + std::to_string(m_decoded.route[p]) + ")";
}

void TLinia::SetStop(std::int32_t stopNumber)
{
    StopRecord found;
    if (m_plik.FindStop(stopNumber, found) != TPlik::ResultFound)
        throw EBrakDanych("Brak danych przystanku w pliku !");
    m_stopRecord = found;
    m_currentStop = m_stopRecord.StopNumber();
    m_currentVariant = 0;
    m_currentOccurrence = 1;
}

std::int32_t TLinia::OffsetAtStop(int variant, std::int32_t stop, int occurrence) const
{
    // Only the present variants are variants: a row after the first absent
    // one is not used even when it holds cells, so it serves nothing.
    if (variant < 0 || variant >= VariantCount())
        return -1;
    const auto& row = m_decoded.cells[static_cast<std::size_t>(variant)];
    int counter = 1;
    for (int p = 0; p < kRouteSlots; ++p) {
        const std::int32_t cell = row[static_cast<std::size_t>(p)];
        if (cell == kEndOfList)
            return -1;
        if (m_decoded.route[static_cast<std::size_t>(p)] == stop) {
            if (counter == occurrence)
                return cell >= 0 ? cell : -1;
            ++counter;
        }
    }
    return -1;
}

int TLinia::ChooseVariant(int occurrence) const
{
    int appearances = 0;
    for (int p = 0; p < RouteStopCount(); ++p)
        if (m_decoded.route[static_cast<std::size_t>(p)] == m_currentStop)
            ++appearances;
    if (appearances < occurrence)
        return 0;
    for (int v = 0; v < VariantCount(); ++v)
        if (OffsetAtStop(v, m_currentStop, occurrence) != -1)
            return v;
    return 0;
}

std::string TLinia::StopName(std::int32_t stop) const
{
    for (int p = 0; p < RouteStopCount(); ++p)
        if (m_decoded.route[static_cast<std::size_t>(p)] == stop)
            return m_routeNames[static_cast<std::size_t>(p)];
    return {};
}

int TLinia::VariantCount() const
{
    return m_decoded.variantCount;
}

std::int32_t TLinia::CurrentLineNumber() const
{
    return m_lineRecord.LineNumber();
}

void TLinia::LinesAtCurrentStop(std::vector<ElementListyLinii>& list) const
{
    LineList numbers{};
    WriteLinesOf(numbers, ReadLineList(m_stopRecord, numbers), list, list.size(), m_plik);
}

void TLinia::ListLinesAtCurrentStop(std::vector<ElementListyLinii>& list) const
{
    LineList numbers{};
    WriteLinesOf(numbers, ReadLineList(m_stopRecord, numbers), list, 0, m_plik);
}

std::span<ListaPrzys> TLinia::RouteListing(int& variant, int occurrence, RouteListingInfo& info)
{
    if (variant == -1)
        variant = ChooseVariant(occurrence);
    const int v = variant;

    // OffsetAtStop gives -1 for an index outside the present variants (a
    // caller error that broken data can provoke): nothing is listed then.
    std::int32_t c = OffsetAtStop(v, m_currentStop, occurrence);
    const bool served = c != -1;
    if (!served)
        c = 0;

    m_routeRows.clear();
    info.chosenRow = -1;
    if (v >= 0 && v < VariantCount()) {
        // A row for each cell before the row's end that is not -2.
        const auto& cellsOfRow = m_decoded.cells[static_cast<std::size_t>(v)];
        const int cells = m_decoded.rowLength[static_cast<std::size_t>(v)];
        m_routeRows.reserve(static_cast<std::size_t>(cells));
        for (int p = 0; p < cells; ++p) {
            const std::int32_t o = cellsOfRow[static_cast<std::size_t>(p)];
            if (o == kNotServed)
                continue;
            ListaPrzys row;
            row.stopNumber = m_decoded.route[static_cast<std::size_t>(p)];
            row.stopName = StopNameAt(p);
            row.minutes = MinutesFrom(o, c);
            row.occurrence = static_cast<std::uint8_t>(m_decoded.occurrence[static_cast<std::size_t>(p)]);
            if (!served) {
                row.positionState = kBeforeStop;
            } else if (o == c) {
                row.positionState = kAtStop;
                info.chosenRow = static_cast<std::int32_t>(m_routeRows.size());
            } else {
                row.positionState = row.minutes < 0 ? kBeforeStop : kAfterStop;
            }
            m_routeRows.push_back(std::move(row));
        }
    }

    m_currentOccurrence = occurrence;
    m_currentVariant = v;
    info.served = served;
    info.occurrenceCount = CountOccurrences();
    return m_routeRows;
}

std::span<const HourEntry> TLinia::Departures(DayType day)
{
    const int capacity = DayTableCapacity(day);
    if (capacity == 0)
        return {};
    assert(static_cast<std::size_t>(capacity) <= kLargestDayTable);
    // Each departure with its time at the stop counted from the start of the
    // service day, so that runs after midnight (hours 24..29 in the file, or
    // pushed past midnight by their offset) sort after the evening.
    struct Timed {
        std::int64_t serviceMinute;
        HourEntry entry;
    };
    std::array<Timed, kLargestDayTable> timed{};
    std::size_t count = 0;
    for (int i = 0; i < capacity; ++i) {
        HourEntry entry = m_lineRecord.Hour(day, i);
        if (entry.hour == kHourEnd)
            break;
        const std::int32_t offset = OffsetAtStop(entry.variant, m_currentStop, m_currentOccurrence);
        if (offset == -1)
            continue;
        // An offset of whole days only wraps the clock: what is left of it
        // moves the time. A time past the service day's second day (only
        // broken data holds one) is taken within the two days.
        const std::int64_t serviceMinute =
            (entry.hour * 60 + entry.minute + offset % kMinutesPerDay) % (2 * kMinutesPerDay);
        ShiftTime(entry, offset);
        timed[count++] = {serviceMinute, entry};
    }
    // The table holds the runs by their times at the route's start, and each
    // variant reaches the stop after an offset of its own, so the stored order
    // is not the order at the stop. Equal times keep their stored order.
    const std::span<Timed> listed(timed.data(), count);
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Timed& a, const Timed& b) { return a.serviceMinute < b.serviceMinute; });
    m_departures.clear();
    for (const Timed& t : listed)
        m_departures.push_back(t.entry);
    return m_departures;
}

int TLinia::CountOccurrences() const
{
    const std::int32_t stop = m_stopRecord.StopNumber();
    int count = 0;
    for (int p = 0; p < kMaxRouteStops && m_decoded.route[static_cast<std::size_t>(p)] != kEndOfList; ++p)
        if (m_decoded.route[static_cast<std::size_t>(p)] == stop)
            ++count;
    return count;
}

void TLinia::LastStopOfVariant(int variant, std::string& stopName, std::int32_t& stopNumber, int& occurrence) const
{
    // A row after the first absent one is no variant of the line either: the
    // callers scan the indexes upwards and stop at the first -1.
    if (variant < 0 || variant >= VariantCount()) {
        occurrence = -1;
        return;
    }
    const auto& row = m_decoded.cells[static_cast<std::size_t>(variant)];
    int p = m_decoded.rowLength[static_cast<std::size_t>(variant)] - 1;
    while (p > 0 && row[static_cast<std::size_t>(p)] == kNotServed)
        --p;
    stopNumber = m_decoded.route[static_cast<std::size_t>(p)];
    stopName = StopNameAt(p);
    occurrence = m_decoded.occurrence[static_cast<std::size_t>(p)];
}

void LinesAtStop(std::int32_t stopNumber, std::vector<ElementListyLinii>& list, const TPlik& plik)
{
    LineList numbers{};
    const std::size_t count = LineListOfStop(stopNumber, numbers, plik);
    WriteLinesOf(numbers, count, list, list.size(), plik);
}

void ListLinesAtStop(std::int32_t stopNumber, std::vector<ElementListyLinii>& list, const TPlik& plik)
{
    LineList numbers{};
    std::size_t count = 0;
    try {
        count = LineListOfStop(stopNumber, numbers, plik);
    } catch (const EBrakDanych&) {
        list.clear();
        throw;
    }
    WriteLinesOf(numbers, count, list, 0, plik);
}

void ShiftTime(HourEntry& entry, std::int64_t minutes)
{
    constexpr std::int64_t kDay = 1440;
    // Whole days are dropped from the shift first, so that no shift, however
    // large, overflows the sum.
    std::int64_t t = (std::int64_t{entry.hour} * 60 + entry.minute + minutes % kDay) % kDay;
    if (t < 0)
        t += kDay;
    entry.hour = static_cast<std::uint8_t>(t / 60);
    entry.minute = static_cast<std::uint8_t>(t % 60);
}

std::string TimeText(int hour, int minute)
{
    std::string text = std::to_string(hour) + ":";
    if (minute >= 0 && minute < 10)
        text += '0';
    return text + std::to_string(minute);
}
