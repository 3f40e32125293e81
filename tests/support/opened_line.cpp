#include "tests/support/opened_line.h"

OpenedLine::OpenedLine(const Network& network, std::int32_t lineNumber, std::int32_t stopNumber, int occurrence)
    : OpenedNetwork(network)
{
    Plik().ReadLineHeader(m_header);
    Linia().LoadLine(lineNumber);
    Linia().SetStop(stopNumber);
    if (occurrence != 1) {
        // The route listing is what moves the line timetable to another passage.
        int variant = -1;
        RouteListingInfo info;
        Linia().RouteListing(variant, occurrence, info);
    }
}
