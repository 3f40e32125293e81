/*
 * Answers timetable questions for one line at one stop, reading line and stop records through the
 * literal reader. LoadLine fills the line record, the stop names along the route and the offsets
 * of each variant; SetStop then picks the stop that the later answers are measured from.
 * RouteListing lists a variant's served stops in minutes relative to that stop and stores the
 * occurrence it was given, which Departures uses afterwards, so a listing for another occurrence
 * changes the departures too. OffsetAtStop is the shared lookup under the variant choice, the
 * listing and the departures.
 */
#include "bench/literal_linia.h"

#include <cstdint>
#include <utility>

#include "timetable/errors.h"

namespace {

// Appends without clearing, so rows already in the list stay. A line number the reader can't find
// is skipped without a sign.
void AppendLinesOf(const StopRecord& stop, std::vector<ElementListyLinii>& list, LiteralPlik& plik)
{
    LineRecord line;
    for (int i = 0; i < kMaxStopLines && stop.Line(i) != kEndOfList; ++i)
        if (plik.FindLine(stop.Line(i), line) == TPlik::ResultFound)
            list.push_back({line.LineNumber(), line.Name(), line.RouteDescription(), line.EndStops()});
}

}  // namespace

LiteralLinia::LiteralLinia(LiteralPlik& plik) : m_plik(plik) {}

void LiteralLinia::LoadLine(std::int32_t lineNumber)
{
    m_routeNames.clear();
    if (m_plik.FindLine(lineNumber, m_lineRecord) != TPlik::ResultFound)
        throw EBrakDanych("Brak Danych Lini w pliku !");
    StopRecord stop;
    // One name goes in per route position, a placeholder when the stop is not found, because
    // m_routeNames is indexed by position and its size serves as the route length in ChooseVariant
    // and StopName.
    for (int p = 0; p < kMaxRouteStops && m_lineRecord.RouteStop(p) != kEndOfList; ++p) {
        const std::int32_t number = m_lineRecord.RouteStop(p);
        if (m_plik.FindStop(number, stop) == TPlik::ResultFound)
            m_routeNames.push_back(stop.Name());
        else
            m_routeNames.push_back("Brak danych przystanku! (" + std::to_string(number) + ")");
    }
    m_variants.clear();
    // Stops at the first row that begins with the end mark, so an index into m_variants is also
    // the row in the record.
    for (int v = 0; v < kVariantRows && m_lineRecord.Cell(v, 0) != kEndOfList; ++v) {
        std::vector<std::int32_t> offsets;
        // Cells not served are dropped, so an index here is a row of the listing and not a route
        // position: cells 0, not served, 9 give offsets 0, 9.
        for (int p = 0; p < kRouteSlots && m_lineRecord.Cell(v, p) != kEndOfList; ++p)
            if (m_lineRecord.Cell(v, p) != kNotServed)
                offsets.push_back(m_lineRecord.Cell(v, p));
        m_variants.push_back(std::move(offsets));
    }
}

void LiteralLinia::SetStop(std::int32_t stopNumber)
{
    if (m_plik.FindStop(stopNumber, m_stopRecord) != TPlik::ResultFound)
        throw EBrakDanych("Brak danych przystanku w pliku !");
    // Set only after the lookup succeeds, so a failed call leaves the previous stop number. A new
    // stop starts again at its first occurrence.
    m_currentStop = m_stopRecord.StopNumber();
    m_currentVariant = 0;
    m_currentOccurrence = 1;
}

// Counts the stop's appearances along the route, including those the variant passes by. With stops
// 7, 12, 7 and cells 0, 4, 9, stop 7 at occurrence 2 gives 9. When the wanted occurrence is not
// served the result is -1; a later one is not tried.
std::int32_t LiteralLinia::OffsetAtStop(int variant, std::int32_t stop, int occurrence) const
{
    if (variant < 0 || variant >= kVariantRows)
        return -1;
    int counter = 1;
    for (int p = 0; p < kRouteSlots; ++p) {
        const std::int32_t cell = m_lineRecord.Cell(variant, p);
        if (cell == kEndOfList)
            return -1;
        if (m_lineRecord.RouteStop(p) == stop) {
            if (counter == occurrence)
                return cell >= 0 ? cell : -1;
            ++counter;
        }
    }
    return -1;
}

// Takes the first variant that serves the current stop at this occurrence. 0 is also the fallback,
// so it does not prove that variant 0 calls there; RouteListing looks the offset up again to find
// out.
int LiteralLinia::ChooseVariant(int occurrence) const
{
    int appearances = 0;
    for (int p = 0; p < static_cast<int>(m_routeNames.size()); ++p)
        if (m_lineRecord.RouteStop(p) == m_currentStop)
            ++appearances;
    if (appearances < occurrence)
        return 0;
    for (int v = 0; v < static_cast<int>(m_variants.size()); ++v)
        if (OffsetAtStop(v, m_currentStop, occurrence) != -1)
            return v;
    return 0;
}

std::string LiteralLinia::StopName(std::int32_t stop) const
{
    for (int p = 0; p < static_cast<int>(m_routeNames.size()); ++p)
        if (m_lineRecord.RouteStop(p) == stop)
            return m_routeNames[static_cast<std::size_t>(p)];
    return {};
}

int LiteralLinia::CountOccurrences() const
{
    int count = 0;
    for (int p = 0; p < kMaxRouteStops && m_lineRecord.RouteStop(p) != kEndOfList; ++p)
        if (m_lineRecord.RouteStop(p) == m_stopRecord.StopNumber())
            ++count;
    return count;
}

void LiteralLinia::LinesAtCurrentStop(std::vector<ElementListyLinii>& list)
{
    AppendLinesOf(m_stopRecord, list, m_plik);
}

// A variant of -1 asks for a choice, and the caller gets the chosen number back through the same
// reference. Any other value must be an index of a loaded variant.
const std::vector<ListaPrzys>& LiteralLinia::RouteListing(int& variant, int occurrence, RouteListingInfo& info)
{
    if (variant == -1)
        variant = ChooseVariant(occurrence);
    const int v = variant;
    const std::vector<std::int32_t>& offsets = m_variants[static_cast<std::size_t>(v)];
    m_routeRows.assign(offsets.size(), ListaPrzys{});
    std::size_t row = 0;
    // Skips the same cells as LoadLine did, so the rows filled here match the offsets one to one.
    for (int p = 0; p < kRouteSlots && m_lineRecord.Cell(v, p) != kEndOfList; ++p) {
        if (m_lineRecord.Cell(v, p) == kNotServed)
            continue;
        const std::int32_t stop = m_lineRecord.RouteStop(p);
        int occurrenceHere = 0;
        // Counts from the start of the route, unserved positions included, so the number means the
        // same as the occurrence OffsetAtStop takes.
        for (int q = 0; q <= p; ++q)
            if (m_lineRecord.RouteStop(q) == stop)
                ++occurrenceHere;
        m_routeRows[row].stopNumber = stop;
        m_routeRows[row].occurrence = static_cast<std::uint8_t>(occurrenceHere);
        ++row;
    }
    std::int32_t c = OffsetAtStop(v, m_currentStop, occurrence);
    const bool served = c != -1;
    // Without a call at the current stop the minutes stay the variant's own offsets, every row is
    // marked as before the stop and chosenRow stays -1.
    if (!served)
        c = 0;
    info.chosenRow = -1;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        ListaPrzys& r = m_routeRows[i];
        r.stopName = StopName(r.stopNumber);
        // With offsets 0, 4, 9 and the current stop at 4, the rows read -4, 0 and 5.
        r.minutes = offsets[i] - c;
        if (!served) {
            r.positionState = kBeforeStop;
        } else {
            r.positionState = r.minutes < 0 ? kBeforeStop : kAfterStop;
            if (offsets[i] == c) {
                r.positionState = kAtStop;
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

const std::vector<HourEntry>& LiteralLinia::Departures(DayType day)
{
    const int capacity = DayTableCapacity(day);
    if (capacity == 0)
        return m_departures;
    int count = 0;
    // This pass and the next apply the same test, so the second fills exactly the slots counted
    // here.
    for (int i = 0; i < capacity && m_lineRecord.Hour(day, i).hour != kHourEnd; ++i)
        if (OffsetAtStop(m_lineRecord.Hour(day, i).variant, m_currentStop, m_currentOccurrence) != -1)
            ++count;
    m_departures.assign(static_cast<std::size_t>(count), HourEntry{});
    // The minute of the service day at which each entry reaches the stop.
    std::vector<std::int64_t> atStop(static_cast<std::size_t>(count));
    std::size_t k = 0;
    for (int i = 0; i < capacity && m_lineRecord.Hour(day, i).hour != kHourEnd; ++i) {
        HourEntry entry = m_lineRecord.Hour(day, i);
        const std::int32_t o = OffsetAtStop(entry.variant, m_currentStop, m_currentOccurrence);
        if (o == -1)
            continue;
        // The sort key is kept apart from the shown time and runs on past midnight: 23:50 with an
        // offset of 20 gives 1450, which sorts after 23:55 at 1435.
        atStop[k] = std::int64_t{entry.hour} * 60 + entry.minute + o;
        ShiftTime(entry, o);
        m_departures[k++] = entry;
    }
    // Listed in the order a rider meets them at the stop, runs after midnight
    // last; equal times keep the table's order. Plain insertion: a table holds
    // at most a hundred entries.
    for (std::size_t i = 1; i < m_departures.size(); ++i)
        for (std::size_t j = i; j > 0 && atStop[j - 1] > atStop[j]; --j) {
            // Both arrays move together, since the key at an index belongs to the entry at that
            // index.
            std::swap(atStop[j - 1], atStop[j]);
            std::swap(m_departures[j - 1], m_departures[j]);
        }
    return m_departures;
}

// For a variant out of range or empty only the occurrence is set, to -1; the name and number keep
// what the caller had in them.
void LiteralLinia::LastStopOfVariant(int variant, std::string& stopName, std::int32_t& stopNumber,
                                     int& occurrence) const
{
    if (variant < 0 || variant >= kVariantRows || m_lineRecord.Cell(variant, 0) == kEndOfList) {
        occurrence = -1;
        return;
    }
    int length = 0;
    while (length < kRouteSlots && m_lineRecord.Cell(variant, length) != kEndOfList)
        ++length;
    int p = length - 1;
    // Steps back over trailing cells not served: 0, 4, not served, 9, not served has length 5 and
    // ends at position 3.
    while (p > 0 && m_lineRecord.Cell(variant, p) == kNotServed)
        --p;
    stopNumber = m_lineRecord.RouteStop(p);
    stopName = StopName(stopNumber);
    occurrence = 1;
    // Earlier appearances count even where this variant does not call, as in OffsetAtStop.
    for (int q = 0; q < p; ++q)
        if (m_lineRecord.RouteStop(q) == stopNumber)
            ++occurrence;
}

// Needs no loaded line or chosen stop; an unknown stop throws before the list is touched.
void LiteralLinesAtStop(std::int32_t stopNumber, std::vector<ElementListyLinii>& list, LiteralPlik& plik)
{
    StopRecord stop;
    if (plik.FindStop(stopNumber, stop) != TPlik::ResultFound)
        throw EBrakDanych("Brak danych przystanku w pliku !");
    AppendLinesOf(stop, list, plik);
}
