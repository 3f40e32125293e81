/*
 * Chooses the marks of a timetable from its departures and turns a departure into mark bits. The
 * constructor works in three passes that must keep their order: it counts attributes and sets of
 * working days, fills the table through Add, then counts the departures under each mark with Bits.
 * The number Add returns is both the table entry and the bit, which ties the table, the
 * descriptions, the counts and the departures together.
 */
#include "gtfs/gtfs_marks.h"

#include <algorithm>

#include "text/cp1250.h"

namespace {

// Leaves out n and r, which the accessible and bicycle marks use, so no letter can appear twice.
constexpr const char* kLetters = "xyzwvuqs";  // marks of sets of working days, in turn

// The working days in Polish, by weekday (0 Monday).
constexpr const char* kOnDays[5] = {"w poniedzia\xc5\x82ki", "we wtorki", "w \xc5\x9brody", "w czwartki",
                                    "w pi\xc4\x85tki"};
// Polish needs another case after "od" and "do" than in kOnDays, hence a second list.
constexpr const char* kFromDay[5] = {"poniedzia\xc5\x82ku", "wtorku", "\xc5\x9brody", "czwartku", "pi\xc4\x85tku"};
constexpr const char* kShortDay[5] = {"pn", "wt", "\xc5\x9br", "czw", "pt"};
constexpr const char* kDaysInEnglish[5] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};

// "kursuje tylko w piątki", "kursuje od poniedziałku do czwartku", "nie kursuje w środy", "kursuje tylko: pn, śr, pt".
std::string SubsetDescription(std::uint8_t days, std::uint8_t workingDays)
{
    // Days outside workingDays go into neither list, so a holiday is not reported as a day without
    // service. At least one day must land in `on`, because front() and back() are read below.
    std::vector<int> on, off;
    for (int i = 0; i < 5; ++i)
        if (workingDays >> i & 1)
            ((days >> i & 1) ? on : off).push_back(i);
    if (on.size() == 1)
        return std::string("kursuje tylko ") + kOnDays[on.front()];
    // The days are consecutive when their span equals their count: Monday to Thursday gives 3 - 0
    // + 1 = 4 for four days. Tested before the single day off, so this set reads as a range and
    // not as "not on Fridays".
    if (on.back() - on.front() + 1 == static_cast<int>(on.size()))
        return std::string("kursuje od ") + kFromDay[on.front()] + " do " + kFromDay[on.back()];
    // Reached only with a gap: Monday, Tuesday, Thursday and Friday span 5 but count 4, which
    // leaves Wednesday in `off`.
    if (off.size() == 1)
        return std::string("nie kursuje ") + kOnDays[off.front()];
    std::string text = "kursuje tylko: ";
    for (std::size_t i = 0; i < on.size(); ++i)
        text += (i ? ", " : "") + std::string(kShortDay[on[i]]);
    return text;
}

std::string SubsetSource(std::uint8_t days)
{
    std::string text = "runs on working days only on";
    // n counts the days already written, so the first follows a space and the later ones a comma:
    // "only on Monday, Wednesday".
    for (int i = 0, n = 0; i < 5; ++i)
        if (days >> i & 1)
            text += (n++ ? ", " : " ") + std::string(kDaysInEnglish[i]);
    return text;
}

}  // namespace

GtfsMarks::GtfsMarks(const std::vector<const PlannedRecord*>& records, const ReferenceDays& days)
    : m_workingDays(WorkingDayBits(days))
{
    int departures = 0, accessible = 0, bikes = 0;
    std::map<std::uint8_t, int> subsets;
    for (const PlannedRecord* record : records)
        for (std::size_t d = 0; d < kDayTypeCount; ++d)
            for (const PlannedDeparture& departure : record->departures[d]) {
                ++departures;
                accessible += (departure.attributes & kAccessible) != 0;
                bikes += (departure.attributes & kBikes) != 0;
                // Only the working-day table has day marks, and a run on every working day needs
                // none.
                if (d == 0 && departure.weekdays != m_workingDays)
                    ++subsets[departure.weekdays];
            }

    // When all departures qualify, m_accessible stays -1 and Bits sets nothing for it; with no
    // departures at all there is neither note nor mark.
    if (accessible > 0 && accessible == departures)
        m_notes.push_back("Wszystkie kursy wykonywane s\xc4\x85 pojazdami niskopod\xc5\x82ogowymi, przystosowanymi do "
                          "przewozu os\xc3\xb3"
                          "b na w\xc3\xb3zkach.");
    else if (accessible > 0)
        m_accessible = Add('n',
                           "kurs wykonywany pojazdem niskopod\xc5\x82ogowym, przystosowanym do przewozu os\xc3\xb3"
                           "b na w\xc3\xb3zkach",
                           "wheelchair_accessible = 1");
    if (bikes > 0 && bikes == departures)
        m_notes.push_back("We wszystkich kursach mo\xc5\xbcna przewie\xc5\xba\xc4\x87 rower.");
    else if (bikes > 0)
        m_bikes = Add('r', "w kursie mo\xc5\xbcna przewie\xc5\xba\xc4\x87 rower", "bikes_allowed = 1");

    std::vector<std::pair<std::uint8_t, int>> bySize(subsets.begin(), subsets.end());
    // The map yields the sets in order of their bits and the sort is stable, so equally common
    // sets get the same letters on each run.
    std::stable_sort(bySize.begin(), bySize.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    const int free = kMarkCount - m_used;
    for (std::size_t i = 0; i < bySize.size(); ++i) {
        const char letter = kLetters[std::min<std::size_t>(i, static_cast<std::size_t>(free) - 1)];
        // With six entries free, six sets each get their own mark; with eight, the first five take
        // x y z w v and the other three share u.
        if (static_cast<int>(i) + 1 < free || bySize.size() == static_cast<std::size_t>(free)) {
            m_subsets[bySize[i].first] =
                Add(letter, SubsetDescription(bySize[i].first, m_workingDays), SubsetSource(bySize[i].first));
        } else {
            if (m_otherSubsets < 0)
                m_otherSubsets = Add(letter, "kursuje tylko w niekt\xc3\xb3re dni robocze",
                                     "runs on some working days only, in sets of days without a mark of their own");
            m_subsets[bySize[i].first] = m_otherSubsets;
        }
    }

    // Has to come after the table is filled, since Bits reads the mark numbers chosen above. A
    // departure with several marks counts under each.
    for (const PlannedRecord* record : records)
        for (std::size_t d = 0; d < kDayTypeCount; ++d)
            for (const PlannedDeparture& departure : record->departures[d]) {
                const std::uint8_t bits = Bits(static_cast<DayType>(d), departure);
                for (int k = 0; k < kMarkCount; ++k)
                    m_counts[static_cast<std::size_t>(k)] += bits >> k & 1;
            }
}

int GtfsMarks::Add(char letter, const std::string& description, const std::string& source)
{
    const auto k = static_cast<std::size_t>(m_used);
    // The table holds Windows-1250, while the UTF-8 text is kept apart for ReportLines.
    m_table[k] = {letter, ToCp1250Strict(description, "the description of a mark")};
    m_descriptions[k] = description;
    m_sources[k] = source;
    return m_used++;
}

std::uint8_t GtfsMarks::Bits(DayType day, const PlannedDeparture& departure) const
{
    unsigned bits = 0;
    if (m_accessible >= 0 && (departure.attributes & kAccessible))
        bits |= 1u << m_accessible;
    if (m_bikes >= 0 && (departure.attributes & kBikes))
        bits |= 1u << m_bikes;
    if (day == 0 && departure.weekdays != m_workingDays) {
        // A set of days that was not among the constructor's records has no entry and gets no
        // mark; the sets left over all map to the one shared bit.
        const auto it = m_subsets.find(departure.weekdays);
        if (it != m_subsets.end())
            bits |= 1u << it->second;
    }
    return static_cast<std::uint8_t>(bits);
}

std::vector<std::string> GtfsMarks::ReportLines() const
{
    std::vector<std::string> lines;
    // Entries from m_used on are blank and stay out of the report.
    for (std::size_t k = 0; k < static_cast<std::size_t>(m_used); ++k)
        lines.push_back(std::string(1, m_table[k].letter) + "  " + m_descriptions[k] + " (" + m_sources[k] +
                        "): " + std::to_string(m_counts[k]) + (m_counts[k] == 1 ? " departure" : " departures"));
    for (const std::string& note : m_notes)
        lines.push_back("no mark, said once in the timetable notes: " + note);
    return lines;
}
