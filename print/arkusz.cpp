#include "print/arkusz.h"

#include <algorithm>
#include <array>
#include <utility>

#include "text/cp1250.h"
#include "timetable/marks.h"
#include "timetable/obiekty.h"

namespace {

// The text before a destination's name in the destination legend.
constexpr const char* kDestinationPrefix = " - do: ";

char LetterOf(int index)
{
    const std::string letter = VariantLetter(index);
    return letter.empty() ? ' ' : letter.front();
}

// Splits a text into its lines at "\r\n", "\n" or "\r".
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    lines.push_back(std::move(line));
    return lines;
}

}  // namespace

TArkusz::TArkusz(Parametry_ parametry) : m_parametry(std::move(parametry)) {}

void TArkusz::PrepareSheet()
{
    m_hourCounts = {};
    for (auto& texts : m_chooserTexts)
        texts.clear();
    BuildSheet(false);
    for (DayType day = 0; day < kDayTypeCount; ++day)
        m_selection[day].assign(static_cast<std::size_t>(m_hourCounts[day]), 1);
}

void TArkusz::RebuildSheet()
{
    BuildSheet(true);
}

// The line does not change while the sheet is built, so what the operations
// answer for a mark byte or a variant is asked only once: the same byte gives
// the same letters, its legend lines are all known after its first
// collection, and the same variant ends at the same destination.
struct TArkusz::BuildState {
    struct MarksOfByte {
        bool asked = false;
        bool any = false;
        std::string letters;
    };
    std::array<MarksOfByte, 256> marksOf;  // mark byte -> its short text
    std::array<int, 256> destinationOf;    // variant index -> destination index; -1 before it is known
    // Shared by the four day types, so that a letter means one destination on the whole sheet.
    std::vector<dane_tymczasowe> destinations;

    BuildState() { destinationOf.fill(-1); }
};

void TArkusz::BuildSheet(bool chosenOnly)
{
    m_destinationLegend.clear();
    m_marksLegend.clear();
    m_marksLegendKeys.clear();
    for (auto& table : m_tables)
        table.clear();

    BuildState state;
    for (DayType day = 0; day < kDayTypeCount; ++day) {
        // A copy: the operations may hand out a list that the next call replaces.
        const std::span<const HourEntry> given = m_parametry.Departures(day);
        const std::vector<HourEntry> departures(given.begin(), given.end());
        if (departures.empty())
            continue;

        std::vector<ListaGodzin>& table = m_tables[day];
        table.reserve(departures.size());
        for (std::size_t i = 0; i < departures.size(); ++i) {
            if (chosenOnly && (i >= m_selection[day].size() || m_selection[day][i] != 1))
                continue;
            ListaGodzin entry = EntryOf(departures[i], state);
            if (!chosenOnly)
                m_chooserTexts[day].push_back(TimeText(entry.hour, entry.minute) +
                                              VariantLetter(departures[i].variant) + entry.marks);
            table.push_back(std::move(entry));
        }
        for (ListaGodzin& entry : table)
            AssignDestination(entry, state);
        if (!chosenOnly)
            m_hourCounts[day] = static_cast<int>(departures.size());
    }

    for (const dane_tymczasowe& destination : state.destinations)
        m_destinationLegend.push_back({destination.destination, kDestinationPrefix + destination.stopName});
}

ListaGodzin TArkusz::EntryOf(const HourEntry& departure, BuildState& state)
{
    ListaGodzin entry;
    entry.hour = departure.hour;
    entry.minute = departure.minute;
    entry.destination = departure.variant;
    entry.letter = LetterOf(departure.variant);
    BuildState::MarksOfByte& marks = state.marksOf[departure.marks];
    if (!marks.asked) {
        marks.asked = true;
        marks.any = m_parametry.MarksText(departure.marks, marks.letters);
        if (marks.any)
            CollectMarksLegend(departure.marks);
    }
    if (marks.any)
        entry.marks = marks.letters;
    return entry;
}

void TArkusz::AssignDestination(ListaGodzin& entry, BuildState& state) const
{
    int& known = state.destinationOf[entry.destination];
    if (known < 0) {
        std::string name;
        std::int32_t stop = -1;
        int occurrence = -1;
        m_parametry.LastStopOfVariant(entry.destination, name, stop, occurrence);
        const auto found =
            std::find_if(state.destinations.begin(), state.destinations.end(),
                         [stop](const dane_tymczasowe& destination) { return destination.stopNumber == stop; });
        if (found != state.destinations.end()) {
            known = found->destination;
        } else {
            known = static_cast<int>(state.destinations.size());
            state.destinations.push_back({name, stop, static_cast<std::uint8_t>(known), entry.destination});
        }
    }
    entry.destination = static_cast<std::uint8_t>(known);
    entry.letter = LetterOf(known);
}

void TArkusz::CollectMarksLegend(std::uint8_t marks)
{
    std::string legend = kLongMarksForm;
    m_parametry.MarksText(marks, legend);
    if (!legend.empty() && legend.back() == '\n')
        legend.pop_back();
    if (!legend.empty() && legend.back() == '\r')
        legend.pop_back();
    for (std::string& line : SplitLines(legend)) {
        // Compared as text, so that the case of Polish letters folds too.
        QString key = FromCp1250(line);
        bool known = false;
        for (const QString& existing : m_marksLegendKeys)
            if (existing.compare(key, Qt::CaseInsensitive) == 0) {
                known = true;
                break;
            }
        if (known)
            continue;
        m_marksLegendKeys.push_back(std::move(key));
        m_marksLegend.push_back(std::move(line));
    }
}

std::span<const ListaGodzin> TArkusz::SheetTable(DayType day) const
{
    if (!ValidDay(day))
        return {};
    return m_tables[day];
}

int TArkusz::HourCount(DayType day) const
{
    return ValidDay(day) ? m_hourCounts[day] : 0;
}

std::span<std::uint8_t> TArkusz::HourSelection(DayType day)
{
    if (!ValidDay(day))
        return {};
    return m_selection[day];
}

std::span<const std::uint8_t> TArkusz::HourSelection(DayType day) const
{
    if (!ValidDay(day))
        return {};
    return m_selection[day];
}

std::span<const std::string> TArkusz::ChooserTexts(DayType day) const
{
    if (!ValidDay(day))
        return {};
    return m_chooserTexts[day];
}
