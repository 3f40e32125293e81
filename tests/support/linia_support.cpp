/*
 * Turns a network into files on disk with the accessor and timetable over them, and turns the
 * timetable's answers into single strings. The string forms let one comparison cover the order,
 * the number and the content of a whole list.
 */
#include "tests/support/linia_support.h"

#include <cstdio>

OpenedNetwork::OpenedNetwork(const Network& network) : OpenedNetwork(LineFileBytes(network), StopFileBytes(network)) {}

// The files are written before the accessor gets their names, and the line timetable is made from
// that accessor. Destruction runs the other way: timetable, accessor, then directory.
OpenedNetwork::OpenedNetwork(const std::vector<std::uint8_t>& lineFile, const std::vector<std::uint8_t>& stopFile)
{
    WriteBytes(m_dir.Path() / "l.dat", lineFile);
    WriteBytes(m_dir.Path() / "p.dat", stopFile);
    m_plik = std::make_unique<TPlik>(m_dir.File("l.dat"), m_dir.File("p.dat"));
    m_linia = std::make_unique<TLinia>(*m_plik);
}

std::string ListingText(std::span<const ListaPrzys> rows)
{
    std::string text;
    for (const ListaPrzys& row : rows) {
        const char* state = row.positionState == kBeforeStop  ? "<"
                            : row.positionState == kAtStop    ? "="
                            : row.positionState == kAfterStop ? ">"
                                                              : "?";
        // A state outside the three known ones shows as "?", so a stray value fails the
        // comparison.
        text += row.stopName + " " + std::to_string(row.stopNumber) + "/" + std::to_string(row.occurrence) + " " +
                std::to_string(row.minutes) + " " + state + "\n";
    }
    return text;
}

std::string DeparturesText(std::span<const HourEntry> entries)
{
    std::string text;
    for (const HourEntry& entry : entries) {
        if (!text.empty())
            text += ' ';
        text += TimeText(entry.hour, entry.minute);
        const std::string letter = VariantLetter(entry.variant);
        // Variant 12 has no letter and becomes "#12".
        text += letter.empty() ? "#" + std::to_string(entry.variant) : letter;
        if (entry.marks != 0) {
            // Two hex digits and the terminating zero fit: 0x05 gives "05".
            char marks[4];
            std::snprintf(marks, sizeof marks, "%02x", entry.marks);
            text += std::string("/") + marks;
        }
    }
    return text;
}

std::string LinesText(const std::vector<ElementListyLinii>& lines)
{
    std::string text;
    for (const ElementListyLinii& line : lines)
        text += std::to_string(line.lineNumber) + "|" + line.lineName + "|" + line.routeDescription + "|" +
                line.endStops + "\n";
    return text;
}
