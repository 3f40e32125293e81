#pragma once
// The timetable sheet's data built step by step as its algorithm is written:
// every operation asked again for every departure, every legend line decoded
// with a converter of its own. For comparison only.

#include <array>
#include <string>
#include <vector>

#include "print/arkusz.h"

struct LiteralSheet {
    std::array<std::vector<ListaGodzin>, kDayTypeCount> tables;
    std::array<int, kDayTypeCount> hourCounts{};
    std::array<std::vector<std::string>, kDayTypeCount> chooserTexts;
    std::vector<DestinationLegendRow> destinationLegend;
    std::vector<std::string> marksLegend;
};

LiteralSheet LiteralPrepareSheet(const Parametry_& parametry);
