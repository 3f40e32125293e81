#pragma once
// The report of a conversion of a GTFS feed: what was kept, merged, split,
// approximated and left out, the marks, and the largest difference between a
// stop time of the feed and the time that the program shows for it. Texts are
// UTF-8, for a person at a terminal.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct GtfsReport {
    std::string days;  // the reference days, in words
    std::vector<std::string> kept;
    std::vector<std::string> merged;
    std::vector<std::string> split;
    std::vector<std::string> approximated;
    std::vector<std::string> leftOut;
    std::vector<std::string> marks;
    std::int32_t largestDifferenceSeconds = 0;
    std::string largestDifferenceAt;  // where it is, in words; empty when there is none

    std::map<std::string, std::vector<std::int32_t>> linesOfRoute;  // route_id → its line numbers, in order

    // The whole report: the reference days, then one section per kind, each
    // line indented under its heading ("(nothing)" for an empty section), and
    // the largest difference last.
    std::string Text() const;
};

// "0 minutes", "0.5 minutes", "2 minutes".
std::string MinutesText(std::int32_t seconds);
