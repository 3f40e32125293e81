// The journey printouts: the page of one journey and the timetable of
// connections, printed to real PDF files and read back with pdftotext.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>

#include "journey/runs.h"
#include "journey/search.h"
#include "planner/journey_print.h"
#include "planner/journey_sheet.h"
#include "platform/printer.h"
#include "tests/support/fixture.h"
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
    for (auto rows = QRegularExpression(u"\\d+:\\d\\d \\d+:\\d\\d 20 min"_s).globalMatch(text); rows.hasNext();
         rows.next())
        ++drawn;
    EXPECT_GT(drawn, 50);
    EXPECT_EQ(drawn + left.captured(1).toInt(), 300);

    // An hour's connections fit at the largest type, without a count.
    const ConnectionsSheet hour = ConnectionsSheetOf({many.begin(), many.begin() + 5}, query, 0, 60, *runs, plik);
    const PrintResult one = PrintConnectionsSheet(printer, hour);
    ASSERT_TRUE(one.printed);
    EXPECT_FALSE(Text(one.pdfFile).contains(u"dalszych"_s));
}
