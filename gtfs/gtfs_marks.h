#pragma once
// The mark table of a timetable made from a GTFS feed, and the mark bits of
// each departure. Marks say what GTFS says of a run, as far as the eight
// entries of the table go:
//
//   n  a wheelchair-accessible run (wheelchair_accessible = 1), taken as a low-floor bus;
//   r  a run that takes bicycles (bikes_allowed = 1);
//   x, y, z, ...  a working-day run that does not run on every working day of
//      the reference week, one mark per set of days, the most common first.
//
// A mark that every departure would carry is not a mark: the timetable notes
// say it once instead. Where there are more sets of days than entries left,
// the last entry stands for all the rest: "kursuje tylko w niektóre dni robocze".

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gtfs/gtfs_calendar.h"
#include "gtfs/gtfs_records.h"
#include "network/network.h"

class GtfsMarks {
public:
    GtfsMarks(const std::vector<const PlannedRecord*>& records, const ReferenceDays& days);

    std::uint8_t Bits(DayType day, const PlannedDeparture& departure) const;
    // The table, Windows-1250.
    const std::array<MarkData, kMarkCount>& Table() const { return m_table; }
    // Lines of the timetable notes (UTF-8): what every departure would be marked with.
    const std::vector<std::string>& NotesLines() const { return m_notes; }
    // One line per mark, for the report (UTF-8).
    std::vector<std::string> ReportLines() const;

private:
    int Add(char letter, const std::string& description, const std::string& source);

    std::uint8_t m_workingDays;             // DayMask bits of the week's working days
    int m_accessible = -1;                  // bit of the low-floor mark; -1 when none
    int m_bikes = -1;                       // bit of the bicycle mark; -1 when none
    std::map<std::uint8_t, int> m_subsets;  // working days of a run → bit of its mark
    int m_otherSubsets = -1;                // bit of the mark for the sets of days left over
    std::array<MarkData, kMarkCount> m_table{};
    std::array<std::string, kMarkCount> m_descriptions;  // entry → its description, UTF-8
    std::array<std::string, kMarkCount> m_sources;       // entry → what in GTFS it stands for
    std::array<int, kMarkCount> m_counts{};              // entry → departures marked with it
    int m_used = 0;
    std::vector<std::string> m_notes;
};
