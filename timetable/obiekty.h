#pragma once
// TLinia: one line of the network as the main window shows it, seen from one
// stop. It loads a line record and a stop record through the file accessor and
// answers what a passenger at that stop needs: the route's stop names, the
// variants, the offset of a variant at a passage of the stop, the departures at
// the stop for a day type, and the route of a variant seen from the stop.
//
// A stop that a route passes several times is named by its stop number and
// its occurrence: 1 for the first appearance counted from the route's start.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "timetable/errors.h"
#include "timetable/plik.h"
#include "timetable/records.h"

// One line calling at a stop.
struct ElementListyLinii {
    std::int32_t lineNumber = 0;
    std::string lineName;
    std::string routeDescription;
    std::string endStops;
};

// One row of a route listing: a stop that the variant serves.
struct ListaPrzys {
    std::int32_t stopNumber = 0;
    std::string stopName;
    // Minutes from the chosen stop (negative before it) when the variant
    // serves the chosen stop; otherwise the stop's own offset in the variant.
    std::int32_t minutes = 0;
    std::uint8_t positionState = 0;  // 1 before the chosen stop, 2 after it, 3 at it
    std::uint8_t occurrence = 0;     // which appearance of this stop number on the route
};

// Position states of a route row.
inline constexpr std::uint8_t kBeforeStop = 1;
inline constexpr std::uint8_t kAfterStop = 2;
inline constexpr std::uint8_t kAtStop = 3;

struct RouteListingInfo {
    std::int32_t chosenRow = -1;       // the (last) row at the chosen stop; -1 when none
    bool served = false;               // the variant serves the chosen stop at the chosen occurrence
    std::int32_t occurrenceCount = 0;  // CountOccurrences() of the current stop
};

class TLinia {
public:
    explicit TLinia(const TPlik& plik);

    // Loads the line and rebuilds the route names and variant summaries.
    // Throws EBrakDanych("Brak Danych Lini w pliku !") when there is no such
    // line; the object then holds no line (no route, no variants, line number
    // 0) until the next successful load. The last route listing and departure
    // list are kept either way.
    void LoadLine(std::int32_t lineNumber);
    // Makes the stop current, occurrence 1, variant 0. Throws
    // EBrakDanych("Brak danych przystanku w pliku !") and changes nothing when
    // there is no such stop.
    void SetStop(std::int32_t stopNumber);

    // The variant's offset in minutes at that appearance of the stop, or -1
    // when the variant does not serve it. An index outside the present
    // variants (0..VariantCount() - 1) serves nothing.
    std::int32_t OffsetAtStop(int variant, std::int32_t stop, int occurrence) const;
    // The first variant that serves the current stop at that occurrence; 0 when none does.
    int ChooseVariant(int occurrence) const;
    // The route name of the first route position holding the stop; empty when none.
    std::string StopName(std::int32_t stop) const;
    int VariantCount() const;
    std::int32_t CurrentLineNumber() const;
    const LineRecord& LineRecordData() const { return m_lineRecord; }
    const StopRecord& StopRecordData() const { return m_stopRecord; }
    // Appends the lines of the current stop record (no error).
    void LinesAtCurrentStop(std::vector<ElementListyLinii>& list) const;
    // Makes the list those lines, written over its entries (ListLinesAtStop).
    void ListLinesAtCurrentStop(std::vector<ElementListyLinii>& list) const;

    // The route of a variant seen from the current stop at an occurrence.
    // A variant of -1 asks for ChooseVariant(occurrence); the index used is
    // handed back through `variant`. Sets the current occurrence and variant.
    // An index outside the present variants lists no rows and is not served.
    // The rows stay valid until the next RouteListing.
    std::span<ListaPrzys> RouteListing(int& variant, int occurrence, RouteListingInfo& info);
    // The departures at the current stop and occurrence for a day type, moved
    // to the stop's time, in time order of the service day: runs after
    // midnight (hours 24..29 in the file, or pushed past midnight by their
    // offset) at the end, equal times in stored order. A day type outside 0..3 gives an
    // empty list and keeps the previous one. Valid until the next Departures.
    std::span<const HourEntry> Departures(DayType day);
    // Route positions, among the first 99 and before the route's end, that hold the current stop.
    int CountOccurrences() const;
    // The last route stop that the variant serves. For an index that is not
    // a present variant the occurrence becomes -1 and the rest is not set.
    void LastStopOfVariant(int variant, std::string& stopName, std::int32_t& stopNumber, int& occurrence) const;

    std::int32_t CurrentStop() const { return m_currentStop; }
    int CurrentOccurrence() const { return m_currentOccurrence; }
    int CurrentVariant() const { return m_currentVariant; }
    int RouteStopCount() const { return static_cast<int>(m_routeNames.size()); }
    const std::vector<std::string>& RouteNames() const { return m_routeNames; }

private:
    // The loaded line record's route and variant table, decoded once per
    // load, with what the listings ask of every route slot, so that no
    // listing walks the route again for each of its rows.
    struct DecodedLine {
        std::array<std::int32_t, kRouteSlots> route{};                            // slot -> stop number as stored
        std::array<std::array<std::int32_t, kRouteSlots>, kVariantRows> cells{};  // row, slot -> cell as stored
        std::array<int, kVariantRows> rowLength{};                                // row -> cells before its first -1
        int routeLength = 0;                          // route slots before the -1, at most 99
        int variantCount = 0;                         // rows before the first that starts at -1
        std::array<int, kRouteSlots> occurrence{};    // slot -> 1 + the slots before it holding the same number
        std::array<int, kRouteSlots> namePosition{};  // slot -> route name naming its stop (StopName); -1 for none
    };

    // Decodes m_lineRecord.
    void DecodeLine();
    // StopName of the stop at a route slot.
    std::string StopNameAt(int slot) const;

    const TPlik& m_plik;                    // borrowed from the main window
    std::vector<std::string> m_routeNames;  // route position -> stop name (or placeholder)
    LineRecord m_lineRecord;                // the loaded line
    StopRecord m_stopRecord;                // the current stop
    std::vector<ListaPrzys> m_routeRows;    // the last route listing
    std::vector<HourEntry> m_departures;    // the last departure list
    std::int32_t m_currentStop = 0;         // stop number of m_stopRecord; 0 before SetStop
    int m_currentOccurrence = 1;
    int m_currentVariant = 0;
    DecodedLine m_decoded;  // m_lineRecord decoded
};

// Appends the lines of the stop with that number; a line without a record is
// left out. Throws EBrakDanych("Brak danych przystanku w pliku !") when there
// is no such stop.
void LinesAtStop(std::int32_t stopNumber, std::vector<ElementListyLinii>& list, const TPlik& plik);

// The same into a list that is made exactly the lines of the stop (left
// empty on the error): its entries are written over rather than made anew,
// so that a list kept from one call to the next (the main window's)
// allocates nothing for texts no longer than those it has held.
void ListLinesAtStop(std::int32_t stopNumber, std::vector<ElementListyLinii>& list, const TPlik& plik);

// Moves a time of day by a signed number of minutes, wrapping around midnight;
// an hour above 23 is folded into the day. Variant and marks stay.
void ShiftTime(HourEntry& entry, std::int64_t minutes);

// "7:05": the hour without a leading zero, ":", the minute in two digits.
std::string TimeText(int hour, int minute);
