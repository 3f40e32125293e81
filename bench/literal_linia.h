#pragma once
// LiteralLinia: the line timetable over the literal reader, each operation
// done step by step as its algorithm is written (a file scan per stop name,
// a name lookup along the route per listed row, the departures counted in one
// pass and copied in a second), for comparison only.

#include <cstdint>
#include <string>
#include <vector>

#include "bench/literal_plik.h"
#include "timetable/obiekty.h"

class LiteralLinia {
public:
    explicit LiteralLinia(LiteralPlik& plik);

    void LoadLine(std::int32_t lineNumber);
    void SetStop(std::int32_t stopNumber);
    std::int32_t OffsetAtStop(int variant, std::int32_t stop, int occurrence) const;
    int ChooseVariant(int occurrence) const;
    std::string StopName(std::int32_t stop) const;
    int CountOccurrences() const;
    void LinesAtCurrentStop(std::vector<ElementListyLinii>& list);
    // The rows stay valid until the next call.
    const std::vector<ListaPrzys>& RouteListing(int& variant, int occurrence, RouteListingInfo& info);
    const std::vector<HourEntry>& Departures(DayType day);
    void LastStopOfVariant(int variant, std::string& stopName, std::int32_t& stopNumber, int& occurrence) const;

    std::int32_t CurrentStop() const { return m_currentStop; }
    int CurrentOccurrence() const { return m_currentOccurrence; }

private:
    std::vector<std::vector<std::int32_t>> m_variants;  // variant index -> its served offsets
    LiteralPlik& m_plik;
    std::vector<std::string> m_routeNames;  // route position -> stop name
    LineRecord m_lineRecord;
    StopRecord m_stopRecord;
    std::vector<ListaPrzys> m_routeRows;
    std::vector<HourEntry> m_departures;
    std::int32_t m_currentStop = 0;
    int m_currentOccurrence = 1;
    int m_currentVariant = 0;
};

void LiteralLinesAtStop(std::int32_t stopNumber, std::vector<ElementListyLinii>& list, LiteralPlik& plik);
