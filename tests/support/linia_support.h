#pragma once
// Test support for the line timetable: a network opened through a real file
// accessor in a temporary directory, and texts of route listings and
// departure lists, so that a test compares a whole listing at once.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tests/support/fixture.h"
#include "timetable/obiekty.h"
#include "timetable/plik.h"

// The network's l.dat and p.dat written into a temporary directory, opened by
// a TPlik, with one TLinia on it.
class OpenedNetwork {
public:
    explicit OpenedNetwork(const Network& network);
    // Files of any bytes, for data that no valid network produces.
    OpenedNetwork(const std::vector<std::uint8_t>& lineFile, const std::vector<std::uint8_t>& stopFile);

    const TPlik& Plik() const { return *m_plik; }
    TLinia& Linia() { return *m_linia; }

private:
    TempDir m_dir;
    std::unique_ptr<TPlik> m_plik;
    std::unique_ptr<TLinia> m_linia;
};

// One line per row: "name stop/occurrence minutes state", the state written
// as "<" before the chosen stop, "=" at it and ">" after it, e.g.
// "Most 6/2 -4 <".
std::string ListingText(std::span<const ListaPrzys> rows);

// The departures separated by blanks: time, variant letter (or "#" and the
// index for one outside a..j), and "/" with the mark bits in hex when any are
// set, e.g. "8:07a 9:10b/05".
std::string DeparturesText(std::span<const HourEntry> entries);

// The names of a lines-at-a-stop list, one line per entry:
// "number|name|route description|end stops".
std::string LinesText(const std::vector<ElementListyLinii>& lines);
