#pragma once
// The direct connection search: the lines that go from a start stop to a
// destination stop without a change, read from the data files.

#include <cstdint>
#include <string>
#include <vector>

#include "timetable/plik.h"
#include "timetable/records.h"

// One line found by the search.
struct Znalezione {
    std::int32_t lineNumber = 0;
    // Which passage of the start stop the trip begins at: the start stop's
    // appearances from the route's first position up to the one used.
    std::int32_t startOccurrence = 0;
    std::int32_t variant = 0;  // the first variant serving both positions
    std::string lineName;
    std::string endStops;

    friend bool operator==(const Znalezione&, const Znalezione&) = default;
};

// The lines of the start stop's line list (at most 99, in stored order) whose
// route reaches the destination after the start stop: for each line the first
// destination position, in route order, that has an earlier start position
// and a variant serving both (the start position being the latest before it).
// One result per line, in the order of the start stop's list.
std::vector<Znalezione> FindDirectConnections(const TPlik& plik, const StopRecord& start,
                                              const StopRecord& destination);
// The same into a list that is made exactly those results: its entries are
// written over rather than made anew, so that a list kept from one search to
// the next (the search window's) allocates nothing for texts no longer than
// those it has held.
void FindDirectConnections(const TPlik& plik, const StopRecord& start, const StopRecord& destination,
                           std::vector<Znalezione>& results);
