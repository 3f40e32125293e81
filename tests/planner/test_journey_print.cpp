// The journey printouts: the page of one journey and the timetable of
// connections, printed to real PDF files and read back with pdftotext.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>

#include "journey/runs.h"
#include "journey/search.h"
#include "planner/board_text.h"
#include "planner/journey_print.h"
#include "planner/journey_sheet.h"
#include "planner/plan.h"
#include "platform/printer.h"
#include "tests/support/fixture.h"
#include "tests/support/pdf_words.h"
#include "tests/support/qt_print.h"
#include "tests/support/tool_run.h"
#include "timetable/plik.h"

using namespace Qt::StringLiterals;

namespace {

//   stops   1 Rynek, 2 Most, 3 Dworzec Główny
//   line 5  route 1 2   A: 0 6    working days 6:00 (n), 6:30, 7:00
//   line 7  route 2 3   A: 0 10   working days 6:10, 6:40, 7:30
//   line 9  route 1 3   A: 0 45   working days 6:50
//   mark bit 0 n "kurs niskopodłogowy"
Network Network3()
{
    Network network;
    network.header.marks[0] = {'n', "kurs niskopod\xB3ogowy"};
    network.stops = {MakeStop(1, "Rynek"), MakeStop(2, "Most"), MakeStop(3, "Dworzec G\xB3\xF3wny")};
    LineData l5 = MakeLine(5, {1, 2}, {{0, 6}});
    l5.departures[0] = {At(6, 0, 0, 0b1), At(6, 30), At(7, 0)};
    LineData l7 = MakeLine(7, {2, 3}, {{0, 10}});
    l7.departures[0] = {At(6, 10), At(6, 40), At(7, 30)};
    LineData l9 = MakeLine(9, {1, 3}, {{0, 45}});
    l9.departures[0] = {At(6, 50)};
    network.lines = {l5, l7, l9};
    return network;
}

//   stops      1 Rynek, 2 Most, 3 Dworzec Główny
//   lines 5 15 25  route 1 2   A: 0 6    working days every 5 minutes, 5:00 to 24:55
//   lines 7 17 27  route 2 3   A: 0 10   working days every 5 minutes, 5:08 to 25:03
// (a line record holds at most 100 runs a day: 5 and 7 run from 5:00, 15 and
// 17 from 12:00, 25 and 27 from 19:00). A day of 240 connections, each 18
// minutes with one change at Most.
Network EveryFiveMinutes()
{
    Network network = Network3();
    network.lines.clear();
    for (int part = 0; part < 3; ++part) {
        LineData to = MakeLine(5 + 10 * part, {1, 2}, {{0, 6}});
        LineData from = MakeLine(7 + 10 * part, {2, 3}, {{0, 10}});
        for (int minute = (5 + 7 * part) * 60; minute < std::min(25, 12 + 7 * part) * 60; minute += 5) {
            to.departures[0].push_back(At(minute / 60, minute % 60));
            from.departures[0].push_back(At((minute + 8) / 60, (minute + 8) % 60));
        }
        network.lines.push_back(to);
        network.lines.push_back(from);
    }
    return network;
}

class JourneyPrint : public ::testing::Test {
protected:
    JourneyPrint() { plik.ReadLineHeader(header); }

    QString PdfDirectory() const { return QString::fromStdString(output.Path().string()); }

    // The pieces must come in this order in the text.
    static void ExpectInOrder(const QString& text, const QStringList& pieces)
    {
        qsizetype from = 0;
        for (const QString& piece : pieces) {
            const qsizetype at = text.indexOf(piece, from);
            EXPECT_GE(at, 0) << piece.toStdString() << " not after the texts before it in:\n" << text.toStdString();
            if (at >= 0)
                from = at + piece.size();
        }
    }

    static QString Text(const QString& pdf)
    {
        const QString text = ToolOutput(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        // Runs of spaces between the columns count as one.
        return QString(text).replace(QRegularExpression(u" +"_s), u" "_s);
    }

    static int Pages(const QString& pdf)
    {
        const QRegularExpressionMatch match =
            QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(ToolOutput(u"pdfinfo"_s, {pdf}));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    TempDir files;
    bool written = (WriteNetwork(Network3(), files.Path()), true);
    TPlik plik{files.File("l.dat"), files.File("p.dat")};
    FileHeader header;
    std::shared_ptr<const JourneyRuns> runs = JourneyRuns::Build(plik);
    JourneySearch search{runs};
    JourneyQuery query{.from = 1, .to = 3, .day = 0};
    TempDir output;
    Printer printer{Printer::Destination::PdfFile, PdfDirectory()};
};

}  // namespace

TEST_F(JourneyPrint, TheChosenJourneyWithItsLegsWaitsAndMarks)
{
    // Line 9 arrives later, without a change.
    const JourneyAnswer answer = search.LeaveAt(query, 6 * 60);
    ASSERT_EQ(answer.status, JourneyStatus::Found);
    ASSERT_EQ(answer.journeys.size(), 2U);
    const Journey& journey = answer.journeys[1];
    ASSERT_EQ(journey.changes, 1);

    const JourneySheet sheet = JourneySheetOf(journey, query.day, *runs, plik, header);
    const PrintResult result = PrintJourneySheet(printer, sheet);
    ASSERT_TRUE(result.printed) << result.failure.toStdString();
    EXPECT_EQ(result.pdfFile, QDir(PdfDirectory()).filePath(u"Podróż - Rynek - Dworzec Główny.pdf"_s));
    EXPECT_EQ(Pages(result.pdfFile), 1);
    ExpectInOrder(Text(result.pdfFile),
                  {u"Podróż: Rynek – Dworzec Główny"_s,
                   u"Dni robocze · odjazd 6:00 · przyjazd 6:20 · 20 minut · 1 przesiadka"_s, u"6:00 Rynek"_s,
                   u"Linia 5, kierunek: Most · 6 minut jazdy"_s, u"n: kurs niskopodłogowy"_s, u"6:06 Most"_s,
                   u"Przesiadka: 4 minuty czekania"_s, u"6:10 Most"_s,
                   u"Linia 7, kierunek: Dworzec Główny · 10 minut jazdy"_s, u"6:20 Dworzec Główny"_s});

    // A second printout is a file of its own.
    const PrintResult again = PrintJourneySheet(printer, sheet);
    ASSERT_TRUE(again.printed);
    EXPECT_EQ(QFileInfo(again.pdfFile).fileName(), u"Podróż - Rynek - Dworzec Główny (2).pdf"_s);
}

TEST_F(JourneyPrint, TheTimetableOfConnectionsHourByHour)
{
    const JourneyAnswer answer = search.Between(query, 6 * 60, 7 * 60);
    ASSERT_EQ(answer.status, JourneyStatus::Found);
    const ConnectionsSheet sheet = ConnectionsSheetOf(answer.journeys, query, 6 * 60, 7 * 60, *runs, plik);
    const PrintResult result = PrintConnectionsSheet(printer, sheet);
    ASSERT_TRUE(result.printed) << result.failure.toStdString();
    EXPECT_EQ(QFileInfo(result.pdfFile).fileName(), u"Połączenia - Rynek - Dworzec Główny.pdf"_s);
    EXPECT_EQ(Pages(result.pdfFile), 1);
    // Line 9's direct run leaves after the 6:30 journey and arrives after the
    // 7:00 one, without a change.
    ExpectInOrder(Text(result.pdfFile),
                  {u"Połączenia: Rynek – Dworzec Główny"_s,
                   u"Dni robocze, odjazdy 6:00–7:00, najwyżej 3 przesiadki, 2 minuty na przesiadkę"_s,
                   u"Godz. Odjazd Przyjazd Czas jazdy Przesiadki Linie i miejsca przesiadek"_s,
                   u"6 6:00 6:20 20 min 1 przesiadka 5 › Most › 7"_s, u"6:30 6:50 20 min 1 przesiadka 5 › Most › 7"_s,
                   u"6:50 7:35 45 min bez przesiadek 9"_s, u"7 7:00 7:40 40 min 1 przesiadka 5 › Most › 7"_s});

    // Lines with many changes are printed whole, in a smaller type where need be.
    ConnectionsSheet longer = sheet;
    const QString many =
        u"2 › Łąki › 2 › Rynek Główny › 1 › Dworzec Główny › 5 › Lotnisko Tarnel Terminal Północny › 7"_s;
    longer.hours.front().rows.front().lines = many;
    const PrintResult whole = PrintConnectionsSheet(printer, longer);
    ASSERT_TRUE(whole.printed);
    EXPECT_TRUE(Text(whole.pdfFile).contains(many)) << Text(whole.pdfFile).toStdString();
}

TEST_F(JourneyPrint, AFullDayOfConnectionsStaysOnOnePage)
{
    // 300 connections, five an hour: the type gets smaller down to its
    // floor, and what does not fit is counted.
    const JourneyAnswer answer = search.LeaveAt(query, 6 * 60);
    ASSERT_EQ(answer.status, JourneyStatus::Found);
    ASSERT_EQ(answer.journeys.back().departure, 6 * 60);
    std::vector<Journey> many;
    for (int i = 0; i < 300; ++i) {
        Journey journey = answer.journeys.back();
        const std::int32_t shift = i * 12 - 6 * 60;
        journey.departure += shift;
        journey.arrival += shift;
        for (JourneyLeg& leg : journey.legs) {
            leg.departure += shift;
            leg.arrival += shift;
        }
        many.push_back(journey);
    }
    const ConnectionsSheet sheet = ConnectionsSheetOf(many, query, 0, 299 * 12, *runs, plik);
    ASSERT_EQ(sheet.hours.size(), 60U);
    const PrintResult result = PrintConnectionsSheet(printer, sheet);
    ASSERT_TRUE(result.printed) << result.failure.toStdString();
    EXPECT_EQ(Pages(result.pdfFile), 1);
    const QString text = Text(result.pdfFile);
    const QRegularExpressionMatch left =
        QRegularExpression(u"… i (\\d+) dalszych połączeń, które nie zmieściły się na stronie"_s).match(text);
    ASSERT_TRUE(left.hasMatch()) << text.toStdString();
    // Every row drawn, and the count of the rest, make the 300.
    qsizetype drawn = 0;
    // (Side by side, a row is its departure, arrival and lines.)
    for (auto rows =
             QRegularExpression(u"\\d+:\\d\\d \\d+:\\d\\d (20 min 1 przesiadka )?5 › Most › 7"_s).globalMatch(text);
         rows.hasNext(); rows.next())
        ++drawn;
    EXPECT_GT(drawn, 50);
    EXPECT_EQ(drawn + left.captured(1).toInt(), 300);

    // An hour's connections fit at the largest type, without a count.
    const ConnectionsSheet hour = ConnectionsSheetOf({many.begin(), many.begin() + 5}, query, 0, 60, *runs, plik);
    const PrintResult one = PrintConnectionsSheet(printer, hour);
    ASSERT_TRUE(one.printed);
    EXPECT_FALSE(Text(one.pdfFile).contains(u"dalszych"_s));
}

TEST_F(JourneyPrint, TheHoursChosenAreTheHoursPrintedOnOnePageWithoutOverlaps)
{
    TempDir dense;
    WriteNetwork(EveryFiveMinutes(), dense.Path());
    const TPlik densePlik(dense.File("l.dat"), dense.File("p.dat"));
    const std::shared_ptr<const JourneyRuns> denseRuns = JourneyRuns::Build(densePlik);
    JourneySearch denseSearch(denseRuns);
    PlannerRequest request{.query = query, .time = 7 * 60 + 30, .date = QDate(2027, 1, 5)};
    // The margin of the page: 15 mm.
    constexpr double kMargin = 15 * 72 / 25.4;
    struct Case {
        ConnectionsHours hours;
        const char16_t* window;
    };
    const Case cases[] = {
        {{7, 9}, u"odjazdy 7:00–8:59,"},
        {{0, kServiceDayHours}, u"odjazdy 0:00–5:59 następnej nocy,"},
        {{23, 26}, u"odjazdy 23:00–1:59 następnej nocy,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hours.first);
        const ConnectionsQuestion question = ConnectionsQuestionOf(request, c.hours);
        const JourneyAnswer answer = denseSearch.Between(question.query, question.first, question.last);
        const ConnectionsSheet sheet =
            ConnectionsSheetOf(answer.journeys, question.query, question.first, question.last, *denseRuns, densePlik);
        const PrintResult result = PrintConnectionsSheet(printer, sheet);
        ASSERT_TRUE(result.printed) << result.failure.toStdString();
        EXPECT_EQ(Pages(result.pdfFile), 1);
        EXPECT_EQ(PlacementFaults(result.pdfFile, kMargin), std::vector<std::string>());
        const QString text = Text(result.pdfFile);
        EXPECT_TRUE(text.contains(QString::fromUtf16(c.window))) << text.toStdString();
        EXPECT_FALSE(text.contains(u"dalszych"_s)) << text.toStdString();
        // Every departure of the hours, every five minutes from 5:00 to
        // 24:55, and no other, each with its arrival 18 minutes on; from
        // 0:00, the runs of the night before too (a Monday's, at 0:00 to 0:55).
        QStringList expected;
        for (int minute = std::max(5 * 60, c.hours.first * 60); minute < std::min(25 * 60, c.hours.last * 60);
             minute += 5)
            expected.append(TimeOfDayText(minute) + u' ' + TimeOfDayText(minute + 18));
        if (c.hours.first == 0)
            for (int minute = 0; minute < 60; minute += 5)
                expected.append(TimeOfDayText(minute) + u' ' + TimeOfDayText(minute + 18));
        QStringList printed;
        for (const QRegularExpressionMatch& row :
             QRegularExpression(u"(\\d+:\\d\\d) (\\d+:\\d\\d) (18 min 1 przesiadka )?\\d+ › Most"_s).globalMatch(text))
            printed.append(row.captured(1) + u' ' + row.captured(2));
        expected.sort();
        printed.sort();
        EXPECT_EQ(printed, expected);
    }
}
