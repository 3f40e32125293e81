/*
 * Prepares a departure board's query and puts its results into words. BoardQueryAt turns a date
 * and clock time into a range of minutes counted from that date's midnight, BoardRows turns the
 * departures found into display and spoken texts, and BoardHeading and BoardStatusText word the
 * title and the outcome. Minutes may run past 1440 and are folded to a clock time only when shown,
 * so differences between them stay correct across midnight.
 */
#include "planner/board_text.h"

#include <QStringList>
#include <string>

#include "journey/runs.h"
#include "text/cp1250.h"
#include "text/polish.h"
#include "timetable/plik.h"

using namespace Qt::StringLiterals;

namespace {
constexpr std::int32_t kMinutesInDay = 1440;

}  // namespace

DayType DayTypeOfDate(const QDate& date)
{
    // Only the day of the week counts: Monday to Friday give 0, and so does an invalid date, whose
    // dayOfWeek() is 0.
    switch (date.dayOfWeek()) {
    case Qt::Saturday: return 1;
    case Qt::Sunday: return 2;
    default: return 0;
    }
}

QString DayTypeText(DayType day)
{
    return DayTypeTitle(day).toLower();
}

QString TimeOfDayText(std::int32_t minute)
{
    // The remainder of a negative number is negative in C++, hence the second step: -10 becomes
    // 1430, shown as 23:50, and 1500 becomes 60, shown as 1:00.
    const std::int32_t ofDay = ((minute % kMinutesInDay) + kMinutesInDay) % kMinutesInDay;
    return u"%1:%2"_s.arg(ofDay / 60).arg(ofDay % 60, 2, 10, QChar(u'0'));
}

QString MinutesText(std::int32_t minutes)
{
    return QString::number(minutes) + u' ' + CountNoun(minutes, u"minuta"_s, u"minuty"_s, u"minut"_s);
}

QString InMinutesText(std::int32_t minutes)
{
    if (minutes <= 0)
        return u"teraz"_s;
    return u"za "_s + QString::number(minutes) + u' ' + CountNoun(minutes, u"minutę"_s, u"minuty"_s, u"minut"_s);
}

MarksTexts MarksOfRun(std::uint8_t marks, const FileHeader& header)
{
    MarksTexts texts;
    QStringList meanings;
    for (int k = 0; k < kMarkCount; ++k) {
        if ((marks & (1U << k)) == 0)
            continue;
        const char letter = header.MarkLetter(k);
        // A mark without a visible letter is left out of both texts, even if it has a description.
        if (letter == 0 || letter == ' ')
            continue;
        const QString shown = FromCp1250(std::string_view(&letter, 1));
        texts.letters += shown;
        meanings.append(shown + u": "_s + FromCp1250(header.MarkDescription(k)));
    }
    texts.meanings = meanings.join(u"; "_s);
    return texts;
}

BoardQuery BoardQueryAt(std::int32_t stop, const QDate& date, const QTime& now, BoardSpan span)
{
    BoardQuery query;
    query.stop = stop;
    query.day = DayTypeOfDate(date);
    query.from = now.hour() * 60 + now.minute();
    // Before 6:00 the day type of the date before is passed as well: Sunday at 0:40 gives day 2
    // and previousDay 1. From 6:00 on, previousDay keeps its default.
    if (now.hour() < 6)
        query.previousDay = DayTypeOfDate(date.addDays(-1));
    if (span == BoardSpan::NextHour) {
        // May pass midnight: at 23:30 the range is 1410 to 1470.
        query.until = query.from + 60;
        // Every departure of the hour: a stop of 99 lines has a few hundred.
        query.maxCount = 10000;
    } else {
        query.until = query.from + kMinutesInDay;
        query.maxCount = 20;
    }
    return query;
}

std::vector<BoardRow> BoardRows(const std::vector<BoardDeparture>& departures, std::int32_t now,
                                const JourneyRuns& runs, const TPlik& plik, const FileHeader& header)
{
    std::vector<BoardRow> rows;
    rows.reserve(departures.size());
    for (const BoardDeparture& departure : departures) {
        BoardRow row;
        row.line = FromCp1250(runs.LineName(departure.lineNumber));
        // A line without a name is shown by its number; a stop not found, or found with an empty
        // name, likewise falls back to its number below.
        if (row.line.isEmpty())
            row.line = QString::number(departure.lineNumber);
        std::string name;
        if (plik.FindStopName(departure.directionStop, name) == TPlik::ResultFound && !name.empty())
            row.direction = FromCp1250(name);
        else
            row.direction = u"przystanek %1"_s.arg(departure.directionStop);
        row.time = TimeOfDayText(departure.minute);
        // Taken from the unfolded minute, so now must be counted from the same midnight: at 1430 a
        // departure at 1445 is 15 minutes away, though its time reads 0:05.
        const std::int32_t wait = departure.minute - now;
        row.soon = wait <= 0 ? u"teraz"_s : u"%1 min"_s.arg(wait);
        const MarksTexts marks = MarksOfRun(departure.marks, header);
        row.marks = marks.letters;
        row.meanings = marks.meanings;
        // One arg() call with all the texts replaces the markers in a single pass, so a "%2"
        // inside a name is left alone.
        row.spoken = u"Linia %1, do: %2, %3, %4"_s.arg(row.line, row.direction, row.time, InMinutesText(wait));
        if (!marks.meanings.isEmpty())
            row.spoken += u", "_s + marks.meanings;
        rows.push_back(std::move(row));
    }
    return rows;
}

QString BoardHeading(const BoardQuery& query, BoardSpan span)
{
    QString day = DayTypeText(query.day);
    // An empty text has no first character to raise.
    if (!day.isEmpty())
        day[0] = day[0].toUpper();
    const QString what = span == BoardSpan::NextHour ? u"odjazdy w najbliższej godzinie"_s : u"najbliższe odjazdy"_s;
    return u"%1, %2: %3"_s.arg(day, TimeOfDayText(query.from), what);
}

QString BoardStatusText(BoardStatus status, BoardSpan span, DayType day)
{
    switch (status) {
    case BoardStatus::Found: return QString();
    case BoardStatus::UnknownStop: return u"Tego przystanku nie ma w pliku przystanków."_s;
    case BoardStatus::NoRunsOnDay: return u"W %1 nie kursuje żadna linia."_s.arg(DayTypeText(day));
    case BoardStatus::NoDepartures:
        return span == BoardSpan::NextHour ? u"W najbliższej godzinie nic stąd nie odjeżdża."_s
                                           : u"Do końca dnia nic już stąd nie odjeżdża."_s;
    // Leaves the switch for the general refusal below, which also answers a value outside the
    // enumeration.
    case BoardStatus::BadQuery: break;
    }
    return u"Nie można zapytać o odjazdy o tej porze."_s;
}
