#include "tests/support/opened_line.h"

OpenedLine::OpenedLine(const Network& network, std::int32_t lineNumber, std::int32_t stopNumber, int occurrence)
{
    WriteNetwork(network, m_dir.Path());
    m_plik = std::make_unique<TPlik>(m_dir.File("l.dat"), m_dir.File("p.dat"));
    m_plik->ReadLineHeader(m_header);
    m_linia = std::make_unique<TLinia>(*m_plik);
    m_linia->LoadLine(lineNumber);
    m_linia->SetStop(stopNumber);
    if (occurrence != 1) {
        // The route listing is what moves the line timetable to another passage.
        int variant = -1;
        RouteListingInfo info;
        m_linia->RouteListing(variant, occurrence, info);
    }
}
