// The sheet's own data: departures per day type with destination letters,
// the two legends, the chooser texts and the hour selection, built from a
// real line timetable on fixture files through the hand-over record.
#include <gtest/gtest.h>

#include <QStringList>

#include "print/arkusz.h"
#include "print/parametry.h"
#include "tests/support/opened_line.h"
#include "tests/support/qt_print.h"
#include "text/cp1250.h"

using namespace Qt::StringLiterals;

namespace {

// Stops 1 Dworzec, 2 Rynek, 3 Szpital, 4 Osiedle, 5 Zajezdnia.
// route:      1  2  3  4  2  5      (Rynek is passed twice)
// variant A:  0  2  4  6            ends at Osiedle
// variant B:  0  2  4  6  8         ends at Rynek, second passage
// variant C: -2  0  2  4            ends at Osiedle
// variant D:  0  3                  ends at Rynek, first passage
// variant E:  0  2  4  6  8 10      ends at Zajezdnia
// At Rynek, first passage: working days D 6:00, A 6:12, C 6:20, B 6:30,
// E 7:02; no Saturdays; Sundays E 8:02, A 9:07; holidays C 10:00.
Network Destinations()
{
    Network network;
    network.stops = {MakeStop(1, "Dworzec", {1}), MakeStop(2, "Rynek", {1}), MakeStop(3, "Szpital", {1}),
                     MakeStop(4, "Osiedle", {1}), MakeStop(5, "Zajezdnia", {1})};
    LineData line =
        MakeLine(1, {1, 2, 3, 4, 2, 5}, {{0, 2, 4, 6}, {0, 2, 4, 6, 8}, {-2, 0, 2, 4}, {0, 3}, {0, 2, 4, 6, 8, 10}});
    line.departures[0] = {At(5, 57, 3), At(6, 10, 0), At(6, 20, 2), At(6, 28, 1), At(7, 0, 4)};
    line.departures[2] = {At(8, 0, 4), At(9, 5, 0)};
    line.departures[3] = {At(10, 0, 2)};
    network.lines = {line};
    return network;
}

// route: 1 2 3; variant A: 0 1 2. Working days at stop 1, with marks.
// Marks Z and z read the same but for the case of their letters, Polish ones included.
Network Marks()
{
    Network network;
    network.header.marks[0] = {'x', "kurs niskopod\xB3ogowy"};  // niskopodłogowy
    network.header.marks[1] = {'y', "w dni nauki szkolnej"};
    network.header.marks[2] = {'Z', "\x8CWI\xCATA"};  // ŚWIĘTA
    network.header.marks[3] = {'z', "\x9Cwi\xEAta"};  // święta
    network.header.marks[7] = {'k', "kurs do zajezdni"};
    network.stops = {MakeStop(1, "Dworzec", {1}), MakeStop(2, "Rynek", {1}), MakeStop(3, "Osiedle", {1})};
    LineData line = MakeLine(1, {1, 2, 3}, {{0, 1, 2}});
    line.departures[0] = {At(6, 0, 0, 0x00), At(6, 30, 0, 0x03), At(7, 0, 0, 0x01), At(7, 30, 0, 0x04),
                          At(8, 0, 0, 0x08), At(8, 30, 0, 0x80), At(9, 0, 0, 0x81)};
    network.lines = {line};
    return network;
}

// A sheet table as texts: time, destination letter, marks.
QStringList Table(const TArkusz& sheet, DayType day)
{
    QStringList texts;
    for (const ListaGodzin& entry : sheet.SheetTable(day)) {
        EXPECT_EQ(entry.letter, 'a' + entry.destination);
        texts.append(FromCp1250(TimeText(entry.hour, entry.minute) + entry.letter + entry.marks));
    }
    return texts;
}

QStringList DestinationRows(const TArkusz& sheet)
{
    QStringList rows;
    for (const DestinationLegendRow& row : sheet.DestinationLegend())
        rows.append(FromCp1250(VariantLetter(row.destination) + row.text));
    return rows;
}

QStringList MarksRows(const TArkusz& sheet)
{
    QStringList rows;
    for (const std::string& line : sheet.MarksLegend())
        rows.append(FromCp1250(line));
    return rows;
}

QStringList Chooser(const TArkusz& sheet, DayType day)
{
    QStringList texts;
    for (const std::string& text : sheet.ChooserTexts(day))
        texts.append(FromCp1250(text));
    return texts;
}

std::vector<std::uint8_t> Selection(const TArkusz& sheet, DayType day)
{
    const auto flags = sheet.HourSelection(day);
    return {flags.begin(), flags.end()};
}

class SheetData : public ::testing::Test {
protected:
    OpenedLine opened{Destinations(), 1, 2};
    TArkusz sheet{BindParametry(opened.Linia(), opened.Header(), u"Rynek"_s, u"1"_s, 0)};
};

}  // namespace

TEST(Parametry, BindsTheLineAtItsCurrentPassage)
{
    // At Rynek's second passage only B (offset 8) and E (offset 8) call.
    OpenedLine opened(Destinations(), 1, 2, 2);
    const Parametry_ parametry = BindParametry(opened.Linia(), opened.Header(), u"Rynek"_s, u"Linia 1"_s, 2);
    EXPECT_EQ(parametry.stopName, u"Rynek"_s);
    EXPECT_EQ(parametry.lineText, u"Linia 1"_s);
    EXPECT_EQ(parametry.dayType, 2);
    EXPECT_EQ(parametry.stopNumber, 2);
    EXPECT_EQ(parametry.occurrence, 2);

    const auto working = parametry.Departures(0);
    ASSERT_EQ(working.size(), 2u);
    EXPECT_EQ(working[0], At(6, 36, 1));
    EXPECT_EQ(working[1], At(7, 8, 4));

    std::string name;
    std::int32_t stop = 0;
    int occurrence = 0;
    parametry.LastStopOfVariant(1, name, stop, occurrence);
    EXPECT_EQ(name, "Rynek");
    EXPECT_EQ(stop, 2);
    EXPECT_EQ(occurrence, 2);
    name = "untouched";
    parametry.LastStopOfVariant(5, name, stop, occurrence);
    EXPECT_EQ(occurrence, -1);
    EXPECT_EQ(name, "untouched");

    std::string text;
    EXPECT_FALSE(parametry.MarksText(0, text));
}

TEST_F(SheetData, DestinationsAreStopsInOrderOfFirstAppearance)
{
    sheet.PrepareSheet();
    // D's first departure ends at Rynek: "a". A and C end at Osiedle: "b";
    // B ends at Rynek's second passage, the same stop as D's: "a" again.
    EXPECT_EQ(Table(sheet, 0), (QStringList{u"6:00a"_s, u"6:12b"_s, u"6:20b"_s, u"6:30a"_s, u"7:02c"_s}));
    // Letters keep their meaning on the other day types.
    EXPECT_EQ(Table(sheet, 1), QStringList());
    EXPECT_EQ(Table(sheet, 2), (QStringList{u"8:02c"_s, u"9:07b"_s}));
    EXPECT_EQ(Table(sheet, 3), (QStringList{u"10:00b"_s}));
    EXPECT_EQ(DestinationRows(sheet), (QStringList{u"a - do: Rynek"_s, u"b - do: Osiedle"_s, u"c - do: Zajezdnia"_s}));
    EXPECT_TRUE(sheet.MarksLegend().empty());
}

TEST_F(SheetData, ChooserTextsHourCountsAndSelectionPerDayType)
{
    sheet.PrepareSheet();
    // The chooser shows the variant letter, not the destination letter.
    EXPECT_EQ(Chooser(sheet, 0), (QStringList{u"6:00d"_s, u"6:12a"_s, u"6:20c"_s, u"6:30b"_s, u"7:02e"_s}));
    EXPECT_EQ(Chooser(sheet, 1), QStringList());
    EXPECT_EQ(Chooser(sheet, 2), (QStringList{u"8:02e"_s, u"9:07a"_s}));
    EXPECT_EQ(Chooser(sheet, 3), (QStringList{u"10:00c"_s}));

    const int hourCounts[] = {5, 0, 2, 1};
    for (DayType day = 0; day < kDayTypeCount; ++day) {
        EXPECT_EQ(sheet.HourCount(day), hourCounts[day]) << day;
        EXPECT_EQ(sheet.SheetCount(day), hourCounts[day]) << day;
        EXPECT_EQ(Selection(sheet, day), std::vector<std::uint8_t>(static_cast<std::size_t>(hourCounts[day]), 1))
            << day;
    }
    EXPECT_EQ(sheet.SheetCount(4), 0);
    EXPECT_TRUE(sheet.HourSelection(-1).empty());
}

TEST_F(SheetData, RebuildHandsOutLettersAfreshFromTheChosenDepartures)
{
    sheet.PrepareSheet();
    // Leave out both runs to Rynek and every Sunday run.
    auto working = sheet.HourSelection(0);
    working[0] = 0;
    working[3] = 0;
    for (std::uint8_t& flag : sheet.HourSelection(2))
        flag = 0;
    sheet.RebuildSheet();

    EXPECT_EQ(Table(sheet, 0), (QStringList{u"6:12a"_s, u"6:20a"_s, u"7:02b"_s}));
    EXPECT_EQ(Table(sheet, 2), QStringList());
    EXPECT_EQ(Table(sheet, 3), (QStringList{u"10:00a"_s}));
    EXPECT_EQ(DestinationRows(sheet), (QStringList{u"a - do: Osiedle"_s, u"b - do: Zajezdnia"_s}));

    // Sheet counts follow the choice; hour counts, chooser texts and the choice stay.
    const int sheetCounts[] = {3, 0, 0, 1};
    const int hourCounts[] = {5, 0, 2, 1};
    for (DayType day = 0; day < kDayTypeCount; ++day) {
        EXPECT_EQ(sheet.SheetCount(day), sheetCounts[day]) << day;
        EXPECT_EQ(sheet.HourCount(day), hourCounts[day]) << day;
    }
    EXPECT_EQ(Chooser(sheet, 0), (QStringList{u"6:00d"_s, u"6:12a"_s, u"6:20c"_s, u"6:30b"_s, u"7:02e"_s}));
    EXPECT_EQ(Selection(sheet, 0), (std::vector<std::uint8_t>{0, 1, 1, 0, 1}));
    EXPECT_EQ(Selection(sheet, 2), (std::vector<std::uint8_t>{0, 0}));

    // Choosing everything again gives the first sheet back.
    for (DayType day = 0; day < kDayTypeCount; ++day)
        for (std::uint8_t& flag : sheet.HourSelection(day))
            flag = 1;
    sheet.RebuildSheet();
    EXPECT_EQ(Table(sheet, 0), (QStringList{u"6:00a"_s, u"6:12b"_s, u"6:20b"_s, u"6:30a"_s, u"7:02c"_s}));
    EXPECT_EQ(DestinationRows(sheet), (QStringList{u"a - do: Rynek"_s, u"b - do: Osiedle"_s, u"c - do: Zajezdnia"_s}));
}

TEST(SheetMarks, LegendLinesOnceEachWithoutRegardToCase)
{
    OpenedLine opened(Marks(), 1, 1);
    TArkusz sheet(BindParametry(opened.Linia(), opened.Header(), u"Dworzec"_s, u"1"_s, 0));
    sheet.PrepareSheet();

    EXPECT_EQ(Table(sheet, 0), (QStringList{u"6:00a"_s, u"6:30axy"_s, u"7:00ax"_s, u"7:30aZ"_s, u"8:00az"_s,
                                            u"8:30ak"_s, u"9:00axk"_s}));
    EXPECT_EQ(Chooser(sheet, 0), Table(sheet, 0));
    // "z - święta" is "Z - ŚWIĘTA" but for the case of its letters; mark 7's
    // line, the one without a line break, comes whole.
    EXPECT_EQ(MarksRows(sheet), (QStringList{u"x - kurs niskopodłogowy"_s, u"y - w dni nauki szkolnej"_s,
                                             u"Z - ŚWIĘTA"_s, u"k - kurs do zajezdni"_s}));

    // A mark left only on departures left out leaves the legend.
    sheet.HourSelection(0)[1] = 0;
    sheet.RebuildSheet();
    EXPECT_EQ(MarksRows(sheet),
              (QStringList{u"x - kurs niskopodłogowy"_s, u"Z - ŚWIĘTA"_s, u"k - kurs do zajezdni"_s}));
    // Leaving out the first Z brings its look-alike in, as written.
    sheet.HourSelection(0)[3] = 0;
    sheet.RebuildSheet();
    EXPECT_EQ(MarksRows(sheet),
              (QStringList{u"x - kurs niskopodłogowy"_s, u"z - święta"_s, u"k - kurs do zajezdni"_s}));
}

TEST(SheetMarks, RepeatedMarksAndVariantsAnswerAsTheirFirstDeparture)
{
    // route: 1 Dworzec, 2 Rynek, 3 Osiedle; A: 0 1 2 (ends at Osiedle), B: 0 1 (ends at Rynek)
    // at Dworzec: working days 6:00 A x, 6:30 B x, 7:00 A y; Sundays 8:00 B x, 9:00 A y
    Network network;
    network.header.marks[0] = {'x', "kurs skr\xF3"
                                    "cony"};
    network.header.marks[1] = {'y', "w dni nauki szkolnej"};
    network.stops = {MakeStop(1, "Dworzec", {1}), MakeStop(2, "Rynek", {1}), MakeStop(3, "Osiedle", {1})};
    LineData line = MakeLine(1, {1, 2, 3}, {{0, 1, 2}, {0, 1}});
    line.departures[0] = {At(6, 0, 0, 0x01), At(6, 30, 1, 0x01), At(7, 0, 0, 0x02)};
    line.departures[2] = {At(8, 0, 1, 0x01), At(9, 0, 0, 0x02)};
    network.lines = {line};
    OpenedLine opened(network, 1, 1);
    TArkusz sheet(BindParametry(opened.Linia(), opened.Header(), u"Dworzec"_s, u"1"_s, 0));
    sheet.PrepareSheet();

    EXPECT_EQ(Table(sheet, 0), (QStringList{u"6:00ax"_s, u"6:30bx"_s, u"7:00ay"_s}));
    EXPECT_EQ(Table(sheet, 2), (QStringList{u"8:00bx"_s, u"9:00ay"_s}));
    EXPECT_EQ(Chooser(sheet, 2), (QStringList{u"8:00bx"_s, u"9:00ay"_s}));
    EXPECT_EQ(DestinationRows(sheet), (QStringList{u"a - do: Osiedle"_s, u"b - do: Rynek"_s}));
    EXPECT_EQ(MarksRows(sheet), (QStringList{u"x - kurs skrócony"_s, u"y - w dni nauki szkolnej"_s}));

    // Without the working days' x runs, the Sunday x run still brings its line and its destination.
    sheet.HourSelection(0)[0] = 0;
    sheet.HourSelection(0)[1] = 0;
    sheet.RebuildSheet();
    EXPECT_EQ(Table(sheet, 0), (QStringList{u"7:00ay"_s}));
    EXPECT_EQ(Table(sheet, 2), (QStringList{u"8:00bx"_s, u"9:00ay"_s}));
    EXPECT_EQ(DestinationRows(sheet), (QStringList{u"a - do: Osiedle"_s, u"b - do: Rynek"_s}));
    EXPECT_EQ(MarksRows(sheet), (QStringList{u"y - w dni nauki szkolnej"_s, u"x - kurs skrócony"_s}));

    // Without any x run or any B run, neither is left.
    sheet.HourSelection(2)[0] = 0;
    sheet.RebuildSheet();
    EXPECT_EQ(DestinationRows(sheet), (QStringList{u"a - do: Osiedle"_s}));
    EXPECT_EQ(MarksRows(sheet), (QStringList{u"y - w dni nauki szkolnej"_s}));
}
