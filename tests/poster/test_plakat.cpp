// The stop poster's data: the tables of every line and passage at a stop,
// their hour rows, columns, letters, marks, following stops and legends,
// built from fixture files through the real file accessor.
#include <gtest/gtest.h>

#include <string>

#include "poster/plakat.h"
#include "tests/support/linia_support.h"
#include "tests/support/qt_print.h"
#include "text/cp1250.h"
#include "timetable/records.h"

using namespace Qt::StringLiterals;

namespace {

// Stops 1 Dworzec, 2 Rynek, 3 Szpital, 4 Osiedle, 5 Zajezdnia, 6 Pętla (no line).
// Line 1: route 1 2 3 4 2 5            (Rynek is passed twice)
//   variant A: 0 2 4 6                 ends at Osiedle
//   variant B: 0 2 4 6 8 10            ends at Zajezdnia
//   working days A 5:58, B 6:10, B 23:55, A 24:20 (after midnight);
//   no Saturdays; Sundays and holidays alike: A 8:00 marked x.
// Line 2: route 2 3; variant A: 0 5; Sundays 10:00, holidays 10:30 marked x and y.
Network Rynek()
{
    Network network;
    network.header.issueDay = 1;
    network.header.issueMonth = 9;
    network.header.issueYear = 2026;
    network.header.marks[0] = {'x', "nie kursuje 24 i 31 grudnia"};
    network.header.marks[1] = {'y', "kurs do zajezdni"};
    network.stops = {MakeStop(1, "Dworzec", {1}), MakeStop(2, "Rynek", {1, 2, 9}), MakeStop(3, "Szpital", {1, 2}),
                     MakeStop(4, "Osiedle", {1}), MakeStop(5, "Zajezdnia", {1}),   MakeStop(6, "P\xEAtla", {})};
    LineData one = MakeLine(1, {1, 2, 3, 4, 2, 5}, {{0, 2, 4, 6}, {0, 2, 4, 6, 8, 10}});
    one.notes = "Kursuje przez Szpital";
    one.departures[0] = {At(5, 58, 0), At(6, 10, 1), At(23, 55, 1), At(24, 20, 0)};
    one.departures[2] = {At(8, 0, 0, 0x01)};
    one.departures[3] = {At(8, 0, 0, 0x01)};
    LineData two = MakeLine(2, {2, 3}, {{0, 5}});
    two.departures[2] = {At(10, 0)};
    two.departures[3] = {At(10, 30, 0, 0x03)};
    network.lines = {one, two};
    return network;
}

// A table as text: a line per hour row, "hour|column|column...", each
// departure as its minute, letter and "^" with its marks.
std::string TableText(const PlakatTabela& table)
{
    std::string text;
    for (const PlakatKolumna& column : table.columns)
        text += "[" + column.title.toStdString() + "]";
    text += "\n";
    for (const PlakatGodzina& row : table.rows) {
        bool any = false;
        std::string line = std::to_string(row.hour);
        for (const auto& cell : row.columns) {
            line += "|";
            for (const PlakatOdjazd& departure : cell) {
                line += (departure.minute < 10 ? "0" : "") + std::to_string(departure.minute) + departure.letter;
                if (!departure.marks.empty())
                    line += "^" + departure.marks;
                line += " ";
                any = true;
            }
        }
        if (any)
            text += line + "\n";
    }
    return text;
}

std::string FollowingText(const PlakatTabela& table)
{
    std::string text;
    for (const PlakatPrzystanek& stop : table.following)
        text += stop.name + " " + std::to_string(stop.minutes) + "\n";
    return text;
}

TEST(Plakat, EveryLineAndPassageOfTheStopHasItsTable)
{
    OpenedNetwork network(Rynek());
    const TPlakat poster = BuildPoster(network.Plik(), 2);
    EXPECT_EQ(poster.stopName, "Rynek");
    EXPECT_EQ(poster.validFrom, u"1.09.2026"_s);
    // Line 9 has no record: left out.
    ASSERT_EQ(poster.tables.size(), 3u);

    // First passage: two destinations, so a letter for the runs to the one of
    // fewer runs; the run stored at 24:20 and the hours between come in rows
    // up to 24, at the end.
    const PlakatTabela& first = poster.tables[0];
    EXPECT_EQ(first.lineNumber, 1);
    EXPECT_EQ(first.occurrence, 1);
    EXPECT_EQ(first.lineNotes, "Kursuje przez Szpital");
    // The own destination only: the other stands in the legend under its letter.
    EXPECT_EQ(first.direction, "Osiedle");
    EXPECT_EQ(first.otherDestinations, (std::vector<std::string>{"Zajezdnia"}));
    EXPECT_EQ(TableText(first), "[Dni robocze][Soboty][Niedziele i święta]\n"
                                "6|00 12a ||\n"
                                "8|||02^x \n"
                                "23|57a ||\n"
                                "24|22 ||\n");
    EXPECT_EQ(first.rows.front().hour, 6);
    EXPECT_EQ(first.rows.back().hour, 24);
    EXPECT_EQ(first.rows.size(), 19u);
    EXPECT_EQ(first.DepartureCount(), 5);
    EXPECT_EQ(first.destinationLegend, (std::vector<std::string>{"a - kurs do: Zajezdnia"}));
    EXPECT_EQ(first.marksLegend, (std::vector<std::string>{"x - nie kursuje 24 i 31 grudnia"}));
    // The busiest variant, A, from Rynek on.
    EXPECT_EQ(FollowingText(first), "Szpital 2\nOsiedle 4\n");

    // Second passage: only B, pushed past midnight by its offset; one destination, no letters, no legends.
    const PlakatTabela& second = poster.tables[1];
    EXPECT_EQ(second.occurrence, 2);
    EXPECT_EQ(second.direction, "Zajezdnia");
    EXPECT_EQ(TableText(second), "[Dni robocze][Soboty][Niedziele i święta]\n"
                                 "6|18 ||\n"
                                 "24|03 ||\n");
    EXPECT_TRUE(second.destinationLegend.empty());
    EXPECT_TRUE(second.marksLegend.empty());
    EXPECT_EQ(FollowingText(second), "Zajezdnia 2\n");

    // Sundays and holidays differ: four columns, working days and Saturdays empty.
    const PlakatTabela& two = poster.tables[2];
    EXPECT_EQ(two.lineNumber, 2);
    EXPECT_EQ(TableText(two), "[Dni robocze][Soboty][Niedziele][Święta]\n"
                              "10|||00 |30^xy \n");
    EXPECT_EQ(two.marksLegend, (std::vector<std::string>{"x - nie kursuje 24 i 31 grudnia", "y - kurs do zajezdni"}));
}

// A terminus where some runs end and others go on: the runs that end are
// arrivals, nobody boards them, so the table holds the others, and their
// destination is the table's own; the arrivals' marks need no legend.
// Stops 1 Dworzec, 2 Rynek, 3 Osiedle.
// Line 1: route 1 2 3; variant A: 0 2 (ends at Rynek); variant B: 0 2 4.
//   working days A 6:00 marked x, B 6:30, A 7:00 marked x, B 7:30;
//   Sundays B 8:30; holidays B 8:30 and A 9:00, which only arrives.
TEST(Plakat, RunsThatEndHereAreLeftOut)
{
    Network network;
    network.header.marks[0] = {'x', "kurs do zajezdni"};
    network.stops = {MakeStop(1, "Dworzec", {1}), MakeStop(2, "Rynek", {1}), MakeStop(3, "Osiedle", {1})};
    LineData line = MakeLine(1, {1, 2, 3}, {{0, 2}, {0, 2, 4}});
    line.departures[0] = {At(6, 0, 0, 0x01), At(6, 30, 1), At(7, 0, 0, 0x01), At(7, 30, 1)};
    line.departures[2] = {At(8, 30, 1)};
    line.departures[3] = {At(8, 30, 1), At(9, 0, 0)};
    network.lines = {line};
    OpenedNetwork opened(network);

    const TPlakat rynek = BuildPoster(opened.Plik(), 2);
    ASSERT_EQ(rynek.tables.size(), 1u);
    const PlakatTabela& table = rynek.tables[0];
    EXPECT_EQ(table.direction, "Osiedle");
    EXPECT_EQ(TableText(table), "[Dni robocze][Soboty][Niedziele i święta]\n"
                                "6|32 ||\n"
                                "7|32 ||\n"
                                "8|||32 \n");
    EXPECT_TRUE(table.destinationLegend.empty());
    EXPECT_TRUE(table.marksLegend.empty());
    EXPECT_EQ(FollowingText(table), "Osiedle 2\n");

    // From the first stop every run leaves: the short ones carry a letter.
    EXPECT_EQ(BuildPoster(opened.Plik(), 1).tables.at(0).destinationLegend.size(), 1u);
    // Where every run ends there is no table.
    EXPECT_TRUE(BuildPoster(opened.Plik(), 3).tables.empty());
}

// Neighbouring stops reached in the same minute are stops of their own:
// following stops of 0 minutes are listed, and a line whose only hop after
// the stop takes 0 minutes still leaves from it.
// Stops 1 Dworzec, 2 Rynek, 3 Osiedle, 4 Las.
// Line 1: route 1 2 3 4; variant A: 0 0 5 5; working days 6:00.
TEST(Plakat, StopsReachedInNoMinuteFollow)
{
    Network network;
    network.stops = {MakeStop(1, "Dworzec", {1}), MakeStop(2, "Rynek", {1}), MakeStop(3, "Osiedle", {1}),
                     MakeStop(4, "Las", {1})};
    LineData line = MakeLine(1, {1, 2, 3, 4}, {{0, 0, 5, 5}});
    line.departures[0] = {At(6, 0)};
    network.lines = {line};
    OpenedNetwork opened(network);
    EXPECT_EQ(FollowingText(BuildPoster(opened.Plik(), 1).tables.at(0)), "Rynek 0\nOsiedle 5\nLas 5\n");
    EXPECT_EQ(FollowingText(BuildPoster(opened.Plik(), 2).tables.at(0)), "Osiedle 5\nLas 5\n");
    EXPECT_EQ(FollowingText(BuildPoster(opened.Plik(), 3).tables.at(0)), "Las 0\n");
    EXPECT_EQ(PosterStops(opened.Plik()), (std::vector<std::int32_t>{1, 2, 3}));
}

// The following stops are the route of the runs to the table's own
// destination, even where a short working has more runs than either of the
// variants that go there.
// Stops 1 Dworzec, 2 Rynek, 3 Szpital, 4 Osiedle, 5 Las.
// Line 1: route 1 2 3 4 5; variant A: 0 1 2 3 4; B: 0 1 - 3 4 (past Szpital); C: 0 1 2 (to Szpital).
//   working days: 3 runs of A, 4 of B, 5 of C; Las has 7, Szpital 5.
TEST(Plakat, TheFollowingStopsLeadToTheTablesOwnDestination)
{
    Network network;
    network.stops = {MakeStop(1, "Dworzec", {1}), MakeStop(2, "Rynek", {1}), MakeStop(3, "Szpital", {1}),
                     MakeStop(4, "Osiedle", {1}), MakeStop(5, "Las", {1})};
    LineData line = MakeLine(1, {1, 2, 3, 4, 5}, {{0, 1, 2, 3, 4}, {0, 1, kNotServed, 3, 4}, {0, 1, 2}});
    for (int i = 0; i < 12; ++i)
        line.departures[0].push_back(At(6 + i, 0, i < 3 ? 0 : i < 7 ? 1 : 2));
    network.lines = {line};
    OpenedNetwork opened(network);
    const TPlakat poster = BuildPoster(opened.Plik(), 2);
    const PlakatTabela& table = poster.tables.at(0);
    EXPECT_EQ(table.direction, "Las");
    EXPECT_EQ(table.destinationLegend, (std::vector<std::string>{"a - kurs do: Szpital"}));
    EXPECT_EQ(FollowingText(table), "Osiedle 2\nLas 3\n");
}

// Every mark the table uses has a legend line of its own: letters that
// differ only in case are two marks, a mark without a text says so, and the
// timetable's general notes come with the poster.
TEST(Plakat, EveryMarkHasItsOwnLegendLine)
{
    Network network;
    network.header.notes = "Informacja: tel. 44 123 45 67\r\nMZK Tarnel";
    network.header.marks[0] = {'x', "nie kursuje 24 grudnia"};
    network.header.marks[1] = {'X', "kursuje tylko 24 grudnia"};
    network.header.marks[2] = {'n', ""};
    network.header.marks[3] = {'s', "kursuje w dni nauki szkolnej"};
    network.stops = {MakeStop(1, "Dworzec", {1}), MakeStop(2, "Rynek", {1})};
    LineData line = MakeLine(1, {1, 2}, {{0, 2}});
    line.departures[0] = {At(6, 0, 0, 0x01), At(7, 0, 0, 0x02), At(8, 0, 0, 0x04)};
    network.lines = {line};
    OpenedNetwork opened(network);
    const TPlakat poster = BuildPoster(opened.Plik(), 1);
    EXPECT_EQ(poster.notes, "Informacja: tel. 44 123 45 67\r\nMZK Tarnel");
    EXPECT_EQ(
        poster.tables.at(0).marksLegend,
        (std::vector<std::string>{"x - nie kursuje 24 grudnia", "X - kursuje tylko 24 grudnia", "n - (bez opisu)"}));
}

TEST(Plakat, ClockHoursAfterMidnight)
{
    EXPECT_EQ(ClockHour(5), 5);
    EXPECT_EQ(ClockHour(23), 23);
    EXPECT_EQ(ClockHour(24), 0);
    EXPECT_EQ(ClockHour(29), 5);
}

TEST(Plakat, FileNamesSafeOnEveryFileSystem)
{
    EXPECT_EQ(PosterFileName(105, "Rynek G\xB3\xF3wny"), u"0105-Rynek_Glowny.pdf"_s);
    EXPECT_EQ(PosterFileName(7, "\x8Cwi\xEAtokrzyska / Plac: \"Nowy\"*?"), u"0007-Swietokrzyska_Plac_Nowy_.pdf"_s);
    EXPECT_EQ(PosterFileName(123456, "..\\CON"), u"123456-_CON.pdf"_s);
    EXPECT_EQ(PosterFileName(-3, ""), u"n3-.pdf"_s);
    EXPECT_EQ(PosterFileName(1, std::string(300, 'a')), u"0001-"_s + QString(64, u'a') + u".pdf"_s);
}

TEST(Plakat, StopsOfAWholeNetwork)
{
    OpenedNetwork network(Rynek());
    // Pętla has no line; Zajezdnia is only where the runs of line 1 end.
    EXPECT_EQ(PosterStops(network.Plik()), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(BuildPoster(network.Plik(), 6).tables.empty());
    EXPECT_THROW(BuildPoster(network.Plik(), 77), EBrakDanych);
}

}  // namespace
