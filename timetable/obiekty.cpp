#include "timetable/obiekty.h"

#include <algorithm>

namespace {

// The route positions (at most 99) before the route's -1.
int RouteLength(const LineRecord& line)
{
    int p = 0;
    while (p < kMaxRouteStops && line.RouteStop(p) != kEndOfList)
        ++p;
    return p;
}

// The cells of variant row v before its first -1 (at most 100).
int RowLength(const LineRecord& line, int v)
{
    int p = 0;
    while (p < kRouteSlots && line.Cell(v, p) != kEndOfList)
        ++p;
    return p;
}

// The route's stop at a position of a variant row. A row may run on past the
// route's 99 stop slots only in broken data; slot 99 is read as it stands.
std::int32_t StopAt(const LineRecord& line, int p)
{
    return line.RouteStop(p);
}

void AppendLine(const LineRecord& line, std::vector<ElementListyLinii>& list)
{
    list.push_back({line.LineNumber(), line.Name(), line.RouteDescription(), line.EndStops()});
}

// Step 2 of listing the lines at a stop, shared by both entry points.
void AppendLinesOf(const StopRecord& stop, std::vector<ElementListyLinii>& list, const TPlik& plik)
{
    LineRecord line;
    for (int i = 0; i < kMaxStopLines; ++i) {
        const std::int32_t number = stop.Line(i);
        if (number == kEndOfList)
            break;
        if (plik.FindLine(number, line) == TPlik::ResultFound)
            AppendLine(line, list);
    }
}

}  // namespace

TLinia::TLinia(const TPlik& plik) : m_plik(plik) {}

void TLinia::LoadLine(std::int32_t lineNumber)
{
    m_routeNames.clear();
    if (m_plik.FindLine(lineNumber, m_lineRecord) != TPlik::ResultFound)
        throw EBrakDanych("Brak Danych Lini w pliku !");

    StopRecord stop;
    const int length = RouteLength(m_lineRecord);
    m_routeNames.reserve(static_cast<std::size_t>(length));
    for (int p = 0; p < length; ++p) {
        const std::int32_t number = m_lineRecord.RouteStop(p);
        if (m_plik.FindStop(number, stop) == TPlik::ResultFound)
            m_routeNames.push_back(stop.Name());
        else
            m_routeNames.push_back("Brak danych przystanku! (" + std::to_string(number) + ")");
    }

    m_variants.clear();
    for (int v = 0; v < kVariantRows && m_lineRecord.Cell(v, 0) != kEndOfList; ++v) {
        VariantSummary summary;
        const int cells = RowLength(m_lineRecord, v);
        for (int p = 0; p < cells; ++p) {
            const std::int32_t cell = m_lineRecord.Cell(v, p);
            if (cell != kNotServed)
                summary.offsets.push_back(cell);
        }
        m_variants.push_back(std::move(summary));
    }
}

void TLinia::SetStop(std::int32_t stopNumber)
{
    StopRecord found;
    if (m_plik.FindStop(stopNumber, found) != TPlik::ResultFound)
        throw EBrakDanych("Brak danch przystanku w pliku !");
    m_stopRecord = found;
    m_currentStop = m_stopRecord.StopNumber();
    m_currentVariant = 0;
    m_currentOccurrence = 1;
}

std::int32_t TLinia::OffsetAtStop(int variant, std::int32_t stop, int occurrence) const
{
    if (variant < 0 || variant >= kVariantRows)
        return -1;
    int counter = 1;
    for (int p = 0; p < kRouteSlots; ++p) {
        const std::int32_t cell = m_lineRecord.Cell(variant, p);
        if (cell == kEndOfList)
            return -1;
        if (StopAt(m_lineRecord, p) == stop) {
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
        if (m_lineRecord.RouteStop(p) == m_currentStop)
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
        if (m_lineRecord.RouteStop(p) == stop)
            return m_routeNames[static_cast<std::size_t>(p)];
    return {};
}

int TLinia::VariantCount() const
{
    return static_cast<int>(m_variants.size());
}

std::int32_t TLinia::CurrentLineNumber() const
{
    return m_lineRecord.LineNumber();
}

void TLinia::LinesAtCurrentStop(std::vector<ElementListyLinii>& list) const
{
    AppendLinesOf(m_stopRecord, list, m_plik);
}

std::span<ListaPrzys> TLinia::RouteListing(int& variant, int occurrence, RouteListingInfo& info)
{
    if (variant == -1)
        variant = ChooseVariant(occurrence);
    const int v = variant;

    m_routeRows.clear();
    // Only a present variant has a summary; any other index (a caller error
    // that broken data can provoke) lists nothing rather than reading past it.
    if (v >= 0 && v < VariantCount()) {
        const std::vector<std::int32_t>& offsets = m_variants[static_cast<std::size_t>(v)].offsets;
        m_routeRows.reserve(offsets.size());
        const int cells = RowLength(m_lineRecord, v);
        for (int p = 0; p < cells; ++p) {
            if (m_lineRecord.Cell(v, p) == kNotServed)
                continue;
            const std::int32_t stop = StopAt(m_lineRecord, p);
            int occurrenceHere = 0;
            for (int q = 0; q <= p; ++q)
                if (StopAt(m_lineRecord, q) == stop)
                    ++occurrenceHere;
            ListaPrzys row;
            row.stopNumber = stop;
            row.occurrence = static_cast<std::uint8_t>(occurrenceHere);
            m_routeRows.push_back(std::move(row));
        }
    }

    std::int32_t c = OffsetAtStop(v, m_currentStop, occurrence);
    const bool served = c != -1;
    if (!served)
        c = 0;

    info.chosenRow = -1;
    const std::vector<std::int32_t> none;
    const std::vector<std::int32_t>& offsets =
        v >= 0 && v < VariantCount() ? m_variants[static_cast<std::size_t>(v)].offsets : none;
    for (std::size_t i = 0; i < m_routeRows.size(); ++i) {
        ListaPrzys& row = m_routeRows[i];
        const std::int32_t o = offsets[i];
        row.stopName = StopName(row.stopNumber);
        // Broken data may hold offsets far from any real minute count; the
        // difference then wraps as a 32-bit value instead of overflowing.
        row.minutes = static_cast<std::int32_t>(static_cast<std::int64_t>(o) - c);
        if (!served) {
            row.positionState = kBeforeStop;
        } else {
            row.positionState = row.minutes < 0 ? kBeforeStop : kAfterStop;
            if (o == c) {
                row.positionState = kAtStop;
                info.chosenRow = static_cast<std::int32_t>(i);
            }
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
    m_departures.clear();
    for (int i = 0; i < capacity; ++i) {
        HourEntry entry = m_lineRecord.Hour(day, i);
        if (entry.hour == kHourEnd)
            break;
        const std::int32_t offset = OffsetAtStop(entry.variant, m_currentStop, m_currentOccurrence);
        if (offset == -1)
            continue;
        ShiftTime(entry, offset);
        m_departures.push_back(entry);
    }
    return m_departures;
}

int TLinia::CountOccurrences() const
{
    int count = 0;
    for (int p = 0; p < kMaxRouteStops && m_lineRecord.RouteStop(p) != kEndOfList; ++p)
        if (m_lineRecord.RouteStop(p) == m_stopRecord.StopNumber())
            ++count;
    return count;
}

void TLinia::LastStopOfVariant(int variant, std::string& stopName, std::int32_t& stopNumber, int& occurrence) const
{
    if (variant < 0 || variant >= kVariantRows || m_lineRecord.Cell(variant, 0) == kEndOfList) {
        occurrence = -1;
        return;
    }
    int p = RowLength(m_lineRecord, variant) - 1;
    while (p > 0 && m_lineRecord.Cell(variant, p) == kNotServed)
        --p;
    stopNumber = StopAt(m_lineRecord, p);
    stopName = StopName(stopNumber);
    occurrence = 1;
    for (int q = 0; q < p; ++q)
        if (StopAt(m_lineRecord, q) == stopNumber)
            ++occurrence;
}

void LinesAtStop(std::int32_t stopNumber, std::vector<ElementListyLinii>& list, const TPlik& plik)
{
    StopRecord stop;
    if (plik.FindStop(stopNumber, stop) != TPlik::ResultFound)
        throw EBrakDanych("Brak danych przystanku w pliku !");
    AppendLinesOf(stop, list, plik);
}

void ShiftTime(HourEntry& entry, std::int64_t minutes)
{
    constexpr std::int64_t kDay = 1440;
    std::int64_t t = (std::int64_t{entry.hour} * 60 + entry.minute + minutes) % kDay;
    if (t < 0)
        t += kDay;
    entry.hour = static_cast<std::uint8_t>(t / 60);
    entry.minute = static_cast<std::uint8_t>(t % 60);
}

std::string TimeText(int hour, int minute)
{
    std::string text = std::to_string(hour) + ":";
    if (minute < 10)
        text += '0';
    return text + std::to_string(minute);
}
