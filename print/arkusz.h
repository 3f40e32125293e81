#pragma once
// TArkusz: the print window's own copy of what the timetable sheet shows.
//
// The sheet does not mark a departure with its variant letter but with a
// letter for the stop where its run ends: all departures whose variants end at
// the same stop share one letter, handed out "a", "b", ... in the order in
// which the destinations first appear, working days first. The copy is made
// once from the hand-over record (PrepareSheet) and remade from the chosen
// departures after the user has chosen which to print (RebuildSheet).
//
// Texts from the data files stay Windows-1250 bytes here; they are converted
// only when drawn.

#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "print/parametry.h"
#include "timetable/records.h"

// One departure on the sheet.
struct ListaGodzin {
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    // Destination index 0..9; holds the variant index while the table is built.
    std::uint8_t destination = 0;
    char letter = 'a';  // the VariantLetter of the destination index
    std::string marks;  // the letters of the departure's marks in bit order; empty when none
};

// One destination while the tables are built.
struct dane_tymczasowe {
    std::string stopName;
    std::int32_t stopNumber = 0;   // the key: destinations are told apart by stop number alone
    std::uint8_t destination = 0;  // the number of destinations that existed when this one was made
    std::uint8_t variant = 0;      // the variant of the departure that made it
};

// One row of the destination legend; drawn as the destination's letter and the text.
struct DestinationLegendRow {
    std::uint8_t destination = 0;
    std::string text;  // " - do: " and the destination's stop name
};

class TArkusz {
public:
    // Keeps a copy of the record; builds nothing yet.
    explicit TArkusz(Parametry_ parametry);

    // Builds the sheet tables, both legends, the hour counts, the chooser
    // texts and an hour selection with every departure chosen.
    void PrepareSheet();
    // Rebuilds the sheet tables and both legends from the chosen departures
    // only; letters are handed out afresh. Hour counts, chooser texts and the
    // selection stay.
    void RebuildSheet();

    const Parametry_& Parametry() const { return m_parametry; }
    const QString& StopName() const { return m_parametry.stopName; }
    const QString& LineText() const { return m_parametry.lineText; }

    // The departures that the sheet prints for a day type (empty: nothing to print).
    std::span<const ListaGodzin> SheetTable(DayType day) const;
    int SheetCount(DayType day) const { return static_cast<int>(SheetTable(day).size()); }
    const std::vector<DestinationLegendRow>& DestinationLegend() const { return m_destinationLegend; }
    // The distinct lines explaining the marks of the printed departures.
    const std::vector<std::string>& MarksLegend() const { return m_marksLegend; }

    // All departures of the day type at the stop, fixed by PrepareSheet.
    int HourCount(DayType day) const;
    // Flag i for the day type's i-th departure: 1 printed, 0 left out.
    std::span<std::uint8_t> HourSelection(DayType day);
    std::span<const std::uint8_t> HourSelection(DayType day) const;
    // One text per departure of the day type ("6:05cx": time, variant letter, marks).
    std::span<const std::string> ChooserTexts(DayType day) const;

private:
    // What one build of the sheet has learnt so far.
    struct BuildState;

    // Builds the tables and legends from every departure, or from the chosen ones only.
    void BuildSheet(bool chosenOnly);
    // The printed entry of a departure, with its variant's letter and its marks.
    ListaGodzin EntryOf(const HourEntry& departure, BuildState& state);
    // Gives the entry the destination (and its letter) where its variant ends.
    void AssignDestination(ListaGodzin& entry, BuildState& state) const;
    // Adds the legend lines of a departure's marks that the legend lacks.
    void CollectMarksLegend(std::uint8_t marks);
    static bool ValidDay(DayType day) { return day >= 0 && day < kDayTypeCount; }

    Parametry_ m_parametry;
    std::array<std::vector<ListaGodzin>, kDayTypeCount> m_tables;        // day type -> printed departures
    std::array<int, kDayTypeCount> m_hourCounts{};                       // day type -> all its departures
    std::array<std::vector<std::uint8_t>, kDayTypeCount> m_selection;    // day type -> flag per departure
    std::array<std::vector<std::string>, kDayTypeCount> m_chooserTexts;  // day type -> text per departure
    std::vector<DestinationLegendRow> m_destinationLegend;               // in destination-index order
    std::vector<std::string> m_marksLegend;
    std::vector<QString> m_marksLegendKeys;  // the lines of m_marksLegend, decoded for comparison
};
