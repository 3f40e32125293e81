// trbdat poster as a timetable office runs it: one stop's poster, the
// posters of every stop a line leaves from, the summary, and the refusals.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QString>
#include <QStringList>

#include "network/network_read.h"
#include "tests/support/fixture.h"
#include "tests/support/tool_run.h"

using namespace Qt::StringLiterals;

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Stops 1 Dworzec Główny, 2 Rynek, 3 Osiedle, 4 Pętla (no line).
// Line 1: route 1 2 3; variant A: 0 2 4; working days 6:00, 7:00.
Network Small()
{
    Network network;
    // The names are the raw Windows-1250 bytes the data files hold: 0xB3 is ł, 0xF3 is ó and 0xEA
    // is ę. The tool's own output is compared as UTF-8 instead.
    network.stops = {MakeStop(1, "Dworzec G\xB3\xF3wny", {1}), MakeStop(2, "Rynek", {1}), MakeStop(3, "Osiedle", {1}),
                     MakeStop(4, "P\xEAtla", {})};
    LineData line = MakeLine(1, {1, 2, 3}, {{0, 2, 4}});
    line.departures[0] = {At(6, 0), At(7, 0)};
    network.lines = {line};
    return network;
}

TEST(TrbdatPoster, EveryStopALineLeavesFromGetsItsFile)
{
    TempDir dir;
    WriteNetwork(Small(), dir.Path());
    const QString folder = Q(dir.File("plakaty"));
    const ToolRun all = Trbdat({u"poster"_s, Q(dir.Path().string()), u"--all"_s, u"-o"_s, folder});
    // The checks below read the files of this run, so a failed run ends the test here and shows
    // the tool's error text.
    ASSERT_EQ(all.exitCode, 0) << all.err;
    // Not a terminal: no progress bar, only the summary, which names the
    // stops left without a poster.
    EXPECT_EQ(all.out, "2 stop posters\n2 pages\nevery table fitted its page\n"
                       "2 stops without a poster, no line leaving from there:\n  Osiedle\n  P\u0119tla\n");
    // A file name is the stop number padded to four digits and the name with its Polish letters
    // made plain and its blank made "_". Comparing the whole list also proves that Osiedle and
    // Pętla left no file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{u"0001-Dworzec_Glowny.pdf"_s, u"0002-Rynek.pdf"_s}));
    EXPECT_TRUE(
        ToolOutput(u"pdftotext"_s, {QDir(folder).filePath(u"0002-Rynek.pdf"_s), u"-"_s}).contains(u"Osiedle"_s));

    // With one stop, -o names the PDF itself; with --all above it names a folder.
    const QString one = Q(dir.File("dworzec.pdf"));
    const ToolRun stop = Trbdat(
        {u"poster"_s, Q(dir.Path().string()), u"--stop"_s, u"Dworzec Główny"_s, u"-o"_s, one, u"--paper"_s, u"A3"_s});
    ASSERT_EQ(stop.exitCode, 0) << stop.err;
    // pdfinfo adds the paper's name in brackets after a page size it knows.
    EXPECT_TRUE(ToolOutput(u"pdfinfo"_s, {one}).contains(u"(A3)"_s));
    const QString text = ToolOutput(u"pdftotext"_s, {u"-layout"_s, one, u"-"_s});
    // Unlike the file name, the text on the poster must keep ł and ó.
    EXPECT_TRUE(text.contains(u"Dworzec Główny"_s)) << text.toStdString();
}

// Whether a run of some line listed at the stop leaves from it: a variant
// with departures serves the stop at a route position with a served one after it.
bool SomeRunLeavesFrom(const Network& network, const StopData& stop)
{
    // Works out the answer from the network's data alone, so that the tool's choice of stops has
    // something independent to be held against. In Small(), Rynek has cell 2 with cell 4 after it
    // and gives true; Osiedle has no cell after its own and gives false.
    for (const LineData& line : network.lines) {
        if (std::find(stop.lines.begin(), stop.lines.end(), line.number) == stop.lines.end())
            continue;
        for (std::size_t v = 0; v < line.variants.size(); ++v) {
            // A variant that no departure of any day type uses puts no run on the road, whatever
            // its cells hold.
            bool runs = false;
            for (const auto& day : line.departures)
                for (const HourEntry& entry : day)
                    runs = runs || entry.variant == v;
            const std::vector<std::int32_t>& cells = line.variants[v];
            // The search goes on after a position that fails, because a route may hold the same
            // stop again. Both lengths bound it, as the row of cells and the route are separate
            // lists; a negative cell is a position not served.
            for (std::size_t p = 0; runs && p < cells.size() && p < line.route.size(); ++p)
                if (line.route[p] == stop.number && cells[p] >= 0)
                    for (std::size_t q = p + 1; q < cells.size() && q < line.route.size(); ++q)
                        if (cells[q] >= 0)
                            return true;
        }
    }
    return false;
}

TEST(TrbdatPoster, TheDemoNetworkHasAPosterForEveryStopALineLeavesFrom)
{
    const std::filesystem::path demo(TRB_DEMO_DIR);
    const Network network = ReadNetwork(demo / "l.dat", demo / "p.dat");
    QStringList expected;
    for (const StopData& stop : network.stops)
        if (SomeRunLeavesFrom(network, stop))
            expected.append(u"%1-"_s.arg(stop.number, 4, 10, QChar(u'0')));
    // Guards against a demo network read as empty or nearly so, for which the comparison below
    // would prove little.
    ASSERT_GT(expected.size(), 100);

    TempDir dir;
    const QString folder = Q(dir.File("plakaty"));
    const ToolRun all = Trbdat({u"poster"_s, Q(demo.string()), u"--all"_s, u"-o"_s, folder});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    QStringList written;
    for (const QString& file : QDir(folder).entryList(QDir::Files))
        written.append(file.left(5));
    // entryList sorts by name and `expected` follows the network's order, so equality also relies
    // on the demo's stops standing in ascending number order.
    EXPECT_EQ(written, expected);
    EXPECT_NE(all.out.find(std::to_string(expected.size()) + " stop posters\n"), std::string::npos) << all.out;
}

TEST(TrbdatPoster, Refusals)
{
    TempDir dir;
    WriteNetwork(Small(), dir.Path());
    const QString network = Q(dir.Path().string());
    const QString out = Q(dir.File("x.pdf"));
    struct Case {
        QStringList arguments;
        // 1 where the arguments are well formed but the network has no answer for them, 2 where
        // the arguments themselves are refused.
        int exitCode;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{
             {{u"--stop"_s, u"Nigdzie"_s, u"-o"_s, out}, 1, "no stop named \"Nigdzie\""},
             {{u"--stop"_s, u"Pętla"_s, u"-o"_s, out}, 1, "no line leaves from \"Pętla\""},
             {{u"--stop"_s, u"Rynek"_s, u"--all"_s, u"-o"_s, out}, 2, "--stop NAME or --all"},
             {{u"--all"_s}, 2, "--stop NAME or --all"},
             {{u"--stop"_s, u"Rynek"_s, u"-o"_s, out, u"--paper"_s, u"A5"_s}, 2, "neither A4 nor A3"},
         }) {
        const ToolRun run = Trbdat(QStringList{u"poster"_s, network} + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString();
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
    // The cases share one output path, so a file written by any refused run that was given it
    // would show here.
    EXPECT_FALSE(QDir(Q(dir.Path().string())).exists(u"x.pdf"_s));
}

// What stands at an output path and is no file is refused in trbdat's own
// words and left as it is; --all writes nothing while one of its files
// cannot be written.
TEST(TrbdatPoster, WhatIsNoFileIsLeftAlone)
{
    TempDir dir;
    WriteNetwork(Small(), dir.Path());
    const QString network = Q(dir.Path().string());
    ASSERT_EQ(::mkfifo(dir.File("fifo.pdf").c_str(), 0600), 0);
    const ToolRun one = Trbdat({u"poster"_s, network, u"--stop"_s, u"Rynek"_s, u"-o"_s, Q(dir.File("fifo.pdf"))});
    EXPECT_EQ(one.exitCode, 1);
    // (Qt may say a word of its own first.)
    EXPECT_TRUE(one.err.ends_with("trbdat: cannot write " + dir.File("fifo.pdf") +
                                  ": it is a FIFO, not a regular file, and is left as it is\n"))
        << one.err;
    EXPECT_TRUE(std::filesystem::is_fifo(dir.File("fifo.pdf")));

    const std::filesystem::path folder = dir.Path() / "plakaty";
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::mkfifo((folder / "0002-Rynek.pdf").c_str(), 0600), 0);
    // Osiedle has no poster: what stands at its name is not in the way.
    ASSERT_EQ(::mkfifo((folder / "0003-Osiedle.pdf").c_str(), 0600), 0);
    const ToolRun all = Trbdat({u"poster"_s, network, u"--all"_s, u"-o"_s, Q(folder.string())});
    EXPECT_EQ(all.exitCode, 1);
    EXPECT_TRUE(all.err.ends_with("trbdat: no poster written, since some cannot be:\n  cannot write " +
                                  (folder / "0002-Rynek.pdf").string() +
                                  ": it is a FIFO, not a regular file, and is left as it is\n"))
        << all.err;
    EXPECT_EQ(QDir(Q(folder.string())).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{u"0002-Rynek.pdf"_s, u"0003-Osiedle.pdf"_s}));
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "0002-Rynek.pdf"));
}

// Routes and line lists name stops by number: of two stop records with one
// number only the first has a poster, and the summary counts what is written.
TEST(TrbdatPoster, TwoStopsOfOneNumberNeverWriteOneFile)
{
    Network network = Small();
    network.stops.push_back(MakeStop(2, "Rynek", {1}));
    network.stops.back().name = "Rynek";
    TempDir dir;
    WriteNetwork(network, dir.Path());
    const QString folder = Q(dir.File("plakaty"));
    const ToolRun all = Trbdat({u"poster"_s, Q(dir.Path().string()), u"--all"_s, u"-o"_s, folder});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    EXPECT_EQ(all.out, "2 stop posters\n2 pages\nevery table fitted its page\n"
                       "1 stop without a poster of its own, its number taken by an earlier stop:\n"
                       "  Rynek (2, the number of Rynek)\n"
                       "2 stops without a poster, no line leaving from there:\n  Osiedle\n  P\u0119tla\n");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

}  // namespace
