/*
 * Turns a timetable's departures into the data of a printed sheet, one day type at a time. A first
 * pass fills the day's table with times, letters and marks, and gathers the texts of the marks
 * into a legend. A second pass replaces each row's variant with the index of its last stop, so
 * variants that end at the same stop share a letter. The list of destinations spans all day types,
 * which keeps a letter's meaning the same across them, and it becomes the destination legend at
 * the end.
 */
#include "bench/literal_sheet.h"

#include <QStringDecoder>

#include "timetable/marks.h"
#include "timetable/obiekty.h"

namespace {

QString Decode(const std::string& bytes)
{
    QStringDecoder decoder("windows-1250");
    return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void CollectLegend(const Parametry_& parametry, std::uint8_t marks, std::vector<std::string>& legend)
{
    std::string text = kLongMarksForm;
    parametry.MarksText(marks, text);
    // Without this, a final newline would make the split below end in an empty line, which would
    // enter the legend.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    // Lines are compared as decoded text, since ignoring case in windows-1250 letters needs
    // characters, not bytes. The first spelling met is kept.
    for (const std::string& line : lines) {
        bool known = false;
        for (const std::string& existing : legend)
            if (Decode(existing).compare(Decode(line), Qt::CaseInsensitive) == 0)
                known = true;
        if (!known)
            legend.push_back(line);
    }
}

}  // namespace

LiteralSheet LiteralPrepareSheet(const Parametry_& parametry)
{
    LiteralSheet sheet;
    std::vector<dane_tymczasowe> destinations;
    for (DayType day = 0; day < kDayTypeCount; ++day) {
        const std::span<const HourEntry> given = parametry.Departures(day);
        const std::vector<HourEntry> departures(given.begin(), given.end());
        if (departures.empty())
            continue;
        std::vector<ListaGodzin>& table = sheet.tables[static_cast<std::size_t>(day)];
        table.resize(departures.size());
        for (std::size_t i = 0; i < departures.size(); ++i) {
            ListaGodzin& entry = table[i];
            entry.hour = departures[i].hour;
            entry.minute = departures[i].minute;
            entry.destination = departures[i].variant;
            const std::string letter = VariantLetter(departures[i].variant);
            entry.letter = letter.empty() ? ' ' : letter.front();
            std::string marks;
            if (parametry.MarksText(departures[i].marks, marks)) {
                entry.marks = marks;
                CollectLegend(parametry, departures[i].marks, sheet.marksLegend);
            }
            // Uses the variant's own letter; the table's letter is overwritten in the second pass.
            sheet.chooserTexts[static_cast<std::size_t>(day)].push_back(TimeText(entry.hour, entry.minute) + letter +
                                                                        entry.marks);
        }
        for (ListaGodzin& entry : table) {
            std::string name;
            std::int32_t stop = -1;
            int occurrence = -1;
            parametry.LastStopOfVariant(entry.destination, name, stop, occurrence);
            int index = -1;
            // Matches by stop number, not name. Departures of variants 0, 1, 2 ending at stops 40,
            // 7, 40 get indices 0, 1, 0.
            for (const dane_tymczasowe& destination : destinations)
                if (index < 0 && destination.stopNumber == stop)
                    index = destination.destination;
            if (index < 0) {
                index = static_cast<int>(destinations.size());
                // Here entry.destination still holds the variant, so this must run before the
                // index overwrites it.
                destinations.push_back({name, stop, static_cast<std::uint8_t>(index), entry.destination});
            }
            entry.destination = static_cast<std::uint8_t>(index);
            const std::string letter = VariantLetter(index);
            entry.letter = letter.empty() ? ' ' : letter.front();
        }
        sheet.hourCounts[static_cast<std::size_t>(day)] = static_cast<int>(departures.size());
    }
    for (const dane_tymczasowe& destination : destinations)
        sheet.destinationLegend.push_back({destination.destination, " - do: " + destination.stopName});
    return sheet;
}
