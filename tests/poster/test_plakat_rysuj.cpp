// The stop poster's pages: the fit rule, and the PDF written for real and
// read back with poppler's tools: the page size and count, the fonts
// embedded, and every departure of every day type once in its hour row and
// day column, with its letters.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <map>

#include "poster/plakat.h"
#include "poster/plakat_pdf.h"
#include "poster/plakat_rysuj.h"
#include "tests/support/gui_support.h"
#include "tests/support/linia_support.h"
#include "tests/support/pdf_words.h"
#include "tests/support/sample_network.h"
#include "tests/support/tool_run.h"
#include "text/cp1250.h"
#include "timetable/plik.h"

using namespace Qt::StringLiterals;

namespace {

// Stops 1 Dworzec, 2 Rynek, 3 Szpital, 4 Osiedle, 5 Zajezdnia.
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
    network.stops = {MakeStop(1, "Dworzec", {1}), MakeStop(2, "Rynek", {1, 2}), MakeStop(3, "Szpital", {1, 2}),
                     MakeStop(4, "Osiedle", {1}), MakeStop(5, "Zajezdnia", {1})};
    LineData one = MakeLine(1, {1, 2, 3, 4, 2, 5}, {{0, 2, 4, 6}, {0, 2, 4, 6, 8, 10}});
    one.departures[0] = {At(5, 58, 0), At(6, 10, 1), At(23, 55, 1), At(24, 20, 0)};
    one.departures[2] = {At(8, 0, 0, 0x01)};
    one.departures[3] = {At(8, 0, 0, 0x01)};
    LineData two = MakeLine(2, {2, 3}, {{0, 5}});
    two.departures[2] = {At(10, 0)};
    two.departures[3] = {At(10, 30, 0, 0x03)};
    network.lines = {one, two};
    return network;
}

// A busy line: 100 runs on working days (every 10 minutes from 5:00 and on,
// some to the depot, some marked), 70 on Saturdays, 40 on Sundays, with 24
// stops after the first, every name long enough to be read.
Network Busy()
{
    Network network;
    network.header.marks[0] = {'x', "nie kursuje 24 i 31 grudnia"};
    std::vector<std::int32_t> route;
    std::vector<std::int32_t> offsets;
    for (int i = 1; i <= 25; ++i) {
        network.stops.push_back(MakeStop(i, "Przystanek numer " + std::to_string(i), {7}));
        route.push_back(i);
        offsets.push_back(2 * (i - 1));
    }
    std::vector<std::int32_t> shorter(offsets.begin(), offsets.begin() + 20);
    LineData line = MakeLine(7, route, {offsets, shorter});
    for (int i = 0; i < 100; ++i)
        line.departures[0].push_back(At(5 + i / 6, (i % 6) * 10 + 3, i % 7 == 0 ? 1 : 0, i % 9 == 0 ? 1 : 0));
    for (int i = 0; i < 70; ++i)
        line.departures[1].push_back(At(5 + i / 4, (i % 4) * 15 + 1));
    for (int i = 0; i < 40; ++i)
        line.departures[2].push_back(At(6 + i / 2, (i % 2) * 30 + 7));
    network.lines = {line};
    return network;
}

// The hour tables of the pages as text, a table per line, read from where
// the words stand: "hour|column|column..." per hour row holding a departure,
// each departure as its minute with its letter, "^" and the raised mark
// letters. A table is found by its first column's title; its hours are the
// numbers just left of the columns, its columns begin at their titles.
std::string TablesText(const std::vector<std::vector<PdfWord>>& pages)
{
    std::string text;
    for (const std::vector<PdfWord>& words : pages) {
        std::vector<double> tops;
        for (const PdfWord& w : words)
            if (w.text == u"Dni"_s)
                tops.push_back(w.yMin);
        for (std::size_t t = 0; t < tops.size(); ++t) {
            const double top = tops[t];
            const double bottom = t + 1 < tops.size() ? tops[t + 1] : 1e9;
            std::vector<double> columns;
            double titleBottom = top;
            for (const PdfWord& w : words)
                if (w.yMin >= top - 1 && w.yMin < top + 1 &&
                    (w.text == u"Dni"_s || w.text == u"Soboty"_s || w.text == u"Niedziele"_s ||
                     w.text == u"Święta"_s)) {
                    columns.push_back(w.xMin);
                    titleBottom = std::max(titleBottom, w.yMax);
                }
            std::sort(columns.begin(), columns.end());
            // Wrapped titles ("Niedziele i święta") go below the first line of titles.
            for (const PdfWord& w : words)
                if (w.yMin < titleBottom + 1 && w.yMin >= top && w.xMin >= columns.front() - 1)
                    titleBottom = std::max(titleBottom, w.yMax);
            std::vector<const PdfWord*> hours;
            for (const PdfWord& w : words)
                if (w.yMin > titleBottom && w.yMin < bottom && w.xMax <= columns.front() &&
                    w.xMin > columns.front() - 30 && w.text.front().isDigit())
                    hours.push_back(&w);
            std::sort(hours.begin(), hours.end(), [](const PdfWord* a, const PdfWord* b) { return a->yMin < b->yMin; });
            if (hours.empty())
                continue;
            const double normalHeight = hours.front()->yMax - hours.front()->yMin;
            // Minutes, and the raised mark letters after them; not the note of a column without runs.
            std::vector<const PdfWord*> minutes;
            for (const PdfWord& w : words)
                if (w.yMin > titleBottom && w.yMin < bottom && w.xMin >= columns.front() - 1 &&
                    (w.text.front().isDigit() || w.yMax - w.yMin < normalHeight * 0.8))
                    minutes.push_back(&w);
            // row -> column -> departures in reading order
            std::map<std::size_t, std::map<std::size_t, std::string>> cells;
            // Reading order: by line (a raised mark sits a little above its minute), then left to right.
            std::sort(minutes.begin(), minutes.end(), [normalHeight](const PdfWord* a, const PdfWord* b) {
                const double ay = (a->yMin + a->yMax) / 2;
                const double by = (b->yMin + b->yMax) / 2;
                return std::abs(ay - by) > normalHeight * 0.6 ? ay < by : a->xMin < b->xMin;
            });
            for (const PdfWord* w : minutes) {
                std::size_t row = 0;
                while (row + 1 < hours.size() && hours[row + 1]->yMin - 2 <= w->yMin)
                    ++row;
                std::size_t column = 0;
                while (column + 1 < columns.size() && columns[column + 1] - 1 <= w->xMin)
                    ++column;
                // Raised marks are smaller than the minutes they follow.
                const bool raised = w->yMax - w->yMin < normalHeight * 0.8;
                std::string& cell = cells[row][column];
                cell += raised ? "^" + w->text.toStdString() : (cell.empty() ? "" : " ") + w->text.toStdString();
            }
            text += "table\n";
            for (const auto& [row, byColumn] : cells) {
                std::string line = hours[row]->text.toStdString();
                for (std::size_t c = 0; c < columns.size(); ++c)
                    line += "|" + (byColumn.count(c) ? byColumn.at(c) : std::string());
                text += line + "\n";
            }
        }
    }
    return text;
}

QString Written(const TPlakat& poster, const PosterLayout& layout, PosterPaper paper, const QString& file)
{
    PosterWriteFailure failure;
    EXPECT_TRUE(WritePosterPdf(file, poster, layout, paper, &failure))
        << PosterWriteFailureText(file, failure).toStdString();
    return file;
}

TEST(PlakatRysuj, ThePdfHoldsEveryDepartureOnceInItsRowAndColumn)
{
    OpenedNetwork network(Rynek());
    const TPlakat poster = BuildPoster(network.Plik(), 2);
    const PosterLayout layout = LayOutPoster(poster, PosterPaper::A4);
    // Small tables share pages at the base size.
    ASSERT_LT(layout.pages.size(), 3u);
    for (const PosterPage& page : layout.pages)
        EXPECT_EQ(page.typeSize, kBaseTypeSize);

    TempDir dir;
    const QString pdf = Written(poster, layout, PosterPaper::A4, QString::fromStdString(dir.File("rynek.pdf")));
    // The passage out (two ends: letters; after midnight at the end; a day
    // type without runs; merged Sundays and holidays; a mark), the passage
    // back, and the line of four day types.
    EXPECT_EQ(TablesText(PdfWordsOf(pdf)), "table\n"
                                           "6|00 12a||\n"
                                           "8|||02^x\n"
                                           "23|57a||\n"
                                           "0|22||\n"
                                           "table\n"
                                           "6|18||\n"
                                           "0|03||\n"
                                           "table\n"
                                           "10|||00|30^xy\n");

    const QString text = ToolOutput(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    for (const QString& expected :
         {u"Rynek"_s, u"Rozkład ważny od 1.09.2026"_s, u"Kierunek: Osiedle\n"_s, u"Kierunek: Zajezdnia"_s,
          u"Objaśnienia:"_s, u"a - kurs do: Zajezdnia"_s, u"x - nie kursuje 24 i 31 grudnia"_s,
          u"y - kurs do zajezdni"_s, u"Szpital"_s, u"nie kursuje"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // Only the legends that the page uses: line 2's table has no letters.
    EXPECT_EQ(text.count(u"- kurs do:"_s), 1);

    const QString info = ToolOutput(u"pdfinfo"_s, {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+%1\\n"_s.arg(layout.pages.size())))) << info.toStdString();
    EXPECT_TRUE(info.contains(u"(A4)"_s)) << info.toStdString();
    // Every font embedded: the fourth column of pdffonts' table below its two header lines.
    const QStringList fonts = ToolOutput(u"pdffonts"_s, {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts)
        EXPECT_TRUE(font.contains(QRegularExpression(u"\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"_s)))
            << font.toStdString();
}

TEST(PlakatRysuj, ABusyLineFitsOneA4PageAtAReadableSize)
{
    OpenedNetwork network(Busy());
    const TPlakat poster = BuildPoster(network.Plik(), 1);
    ASSERT_EQ(poster.tables.size(), 1u);
    ASSERT_EQ(poster.tables[0].DepartureCount(), 210);
    ASSERT_EQ(poster.tables[0].following.size(), 24u);
    const PosterLayout layout = LayOutPoster(poster, PosterPaper::A4);
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_GE(layout.pages[0].typeSize, 9.0);
    EXPECT_TRUE(layout.overflowing.empty());

    TempDir dir;
    const QString pdf = Written(poster, layout, PosterPaper::A4, QString::fromStdString(dir.File("busy.pdf")));
    const std::string tables = TablesText(PdfWordsOf(pdf));
    // Every departure once: the minutes of the words count 100 + 70 + 40.
    int count = 0;
    static const QRegularExpression minute(u"\\d\\d"_s);
    for (const QString& line : QString::fromStdString(tables).split(u'\n'))
        for (const QString& cell : line.split(u'|').mid(1))
            for (QRegularExpressionMatchIterator it = minute.globalMatch(cell); it.hasNext(); it.next())
                ++count;
    EXPECT_EQ(count, 210) << tables;
    EXPECT_NE(tables.find("5|03a^x 13 23 33 43 53|01 16 31 46||\n"), std::string::npos) << tables;
    const QString text = ToolOutput(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    EXPECT_TRUE(text.contains(u"Przystanek numer 25"_s));
}

TEST(PlakatRysuj, ManyLinesTakeAPageEachAndA3IsAskedFor)
{
    // The busy line's table and the small ones do not share a page.
    Network network = Busy();
    network.stops[0].lines = {7, 8, 9};
    for (std::int32_t number : {8, 9}) {
        LineData line = Busy().lines[0];
        line.number = number;
        line.name = std::to_string(number);
        network.lines.push_back(line);
    }
    OpenedNetwork opened(network);
    const TPlakat poster = BuildPoster(opened.Plik(), 1);
    ASSERT_EQ(poster.tables.size(), 3u);
    const PosterLayout a4 = LayOutPoster(poster, PosterPaper::A4);
    EXPECT_EQ(a4.pages.size(), 3u);
    const PosterLayout chosen = LayOutPoster(poster, {2}, PosterPaper::A3);
    ASSERT_EQ(chosen.pages.size(), 1u);
    EXPECT_EQ(chosen.pages[0].blocks[0].table, 2);

    TempDir dir;
    const QString pdf = Written(poster, a4, PosterPaper::A4, QString::fromStdString(dir.File("three.pdf")));
    EXPECT_TRUE(ToolOutput(u"pdfinfo"_s, {pdf}).contains(QRegularExpression(u"Pages:\\s+3\\n"_s)));
    const QString a3 = Written(poster, chosen, PosterPaper::A3, QString::fromStdString(dir.File("a3.pdf")));
    const QString info = ToolOutput(u"pdfinfo"_s, {a3});
    EXPECT_TRUE(info.contains(u"(A3)"_s)) << info.toStdString();
}

TEST(PlakatRysuj, AFileThatCannotBeWrittenIsReported)
{
    OpenedNetwork network(Rynek());
    const TPlakat poster = BuildPoster(network.Plik(), 2);
    TempDir dir;
    PosterWriteFailure failure;
    const QString file = QString::fromStdString(dir.File("no/such/dir/x.pdf"));
    EXPECT_FALSE(WritePosterPdf(file, poster, LayOutPoster(poster, PosterPaper::A4), PosterPaper::A4, &failure));
    EXPECT_EQ(failure.error, ENOENT);
    EXPECT_TRUE(PosterWriteFailureText(file, failure).contains(u"x.pdf"_s));
}

// A poster that cannot be written whole leaves the file that was there as it
// was, and no file of its own; one that is written replaces a link in its
// place and leaves the link's target alone.
TEST(PlakatRysuj, AFailedWriteLeavesTheOldFileAndALinkIsReplaced)
{
    OpenedNetwork network(Rynek());
    const TPlakat poster = BuildPoster(network.Plik(), 2);
    const PosterLayout layout = LayOutPoster(poster, PosterPaper::A4);
    TempDir dir;
    PosterWriteFailure failure;

    const std::filesystem::path notes = dir.Path() / "notes.txt";
    WriteText(notes.string(), "mine");
    const std::filesystem::path linked = dir.Path() / "linked.pdf";
    std::filesystem::create_symlink(notes, linked);
    ASSERT_TRUE(WritePosterPdf(QString::fromStdString(linked.string()), poster, layout, PosterPaper::A4, &failure))
        << failure.error;
    EXPECT_TRUE(ReadText(notes.string()) == "mine") << "the link's target was written";
    EXPECT_FALSE(std::filesystem::is_symlink(linked));
    EXPECT_TRUE(ReadText(linked.string()).starts_with("%PDF"));

    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can mount a small file system to fill";
    const std::filesystem::path small = dir.Path() / "small";
    std::filesystem::create_directory(small);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs here";
    WriteText((small / "plakat.pdf").string(), "old");
    WriteText((small / "inne").string(), std::string(52 * 1024, 'x'));
    const bool written = WritePosterPdf(QString::fromStdString((small / "plakat.pdf").string()), poster, layout,
                                        PosterPaper::A4, &failure);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(small))
        names.push_back(entry.path().filename().string());
    const std::string old = ReadText((small / "plakat.pdf").string());
    ::umount(small.c_str());
    EXPECT_FALSE(written);
    EXPECT_EQ(failure.error, ENOSPC);
    EXPECT_TRUE(PosterWriteFailureText(u"plakat.pdf"_s, failure).contains(u"brak miejsca na dysku"_s));
    EXPECT_EQ(old, "old");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"inne", "plakat.pdf"}));
}

// What stands at the path and is no file (a FIFO, a device, a folder, or a
// link to one of them) is refused with what it is, and left as it was;
// nothing of the poster is left beside it.
TEST(PlakatRysuj, WhatIsNoFileIsNeverReplaced)
{
    OpenedNetwork network(Rynek());
    const TPlakat poster = BuildPoster(network.Plik(), 2);
    const PosterLayout layout = LayOutPoster(poster, PosterPaper::A4);
    TempDir dir;
    namespace fs = std::filesystem;
    ASSERT_EQ(::mkfifo(dir.File("fifo.pdf").c_str(), 0600), 0);
    fs::create_directory(dir.Path() / "folder.pdf");
    fs::create_symlink(dir.Path() / "fifo.pdf", dir.Path() / "to-fifo.pdf");
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::mknod(dir.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    struct Case {
        std::string name;
        fs::file_type standing;
        QString said;
    };
    for (const Case& c : std::vector<Case>{
             {"fifo.pdf", fs::file_type::fifo, u"kolejka FIFO"_s},
             {"folder.pdf", fs::file_type::directory, u"folder"_s},
             {"to-fifo.pdf", fs::file_type::fifo, u"kolejka FIFO"_s},
             {"null", fs::file_type::character, u"urządzenie"_s},
         }) {
        if (c.name == "null" && !root)
            continue;
        const QString file = QString::fromStdString(dir.File(c.name));
        PosterWriteFailure failure;
        EXPECT_FALSE(PosterPathReplaceable(file));
        EXPECT_FALSE(WritePosterPdf(file, poster, layout, PosterPaper::A4, &failure)) << c.name;
        EXPECT_TRUE(failure.notAFile) << c.name;
        EXPECT_EQ(failure.standing, c.standing) << c.name;
        EXPECT_TRUE(PosterWriteFailureText(file, failure).contains(c.said)) << c.name;
        EXPECT_EQ(fs::status(dir.Path() / c.name).type(), c.standing) << c.name;
    }
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "to-fifo.pdf"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected{"fifo.pdf", "folder.pdf", "to-fifo.pdf"};
    if (root)
        expected.insert(expected.begin() + 2, "null");
    EXPECT_EQ(names, expected);

    // A link to nothing is replaced as any link is; so is a regular file.
    fs::create_symlink(dir.Path() / "gone", dir.Path() / "dangling.pdf");
    EXPECT_TRUE(Written(poster, layout, PosterPaper::A4, QString::fromStdString(dir.File("dangling.pdf")))
                    .endsWith(u"dangling.pdf"_s));
    EXPECT_FALSE(fs::is_symlink(dir.Path() / "dangling.pdf"));
    EXPECT_FALSE(fs::exists(dir.Path() / "gone"));
    if (!root)
        GTEST_SKIP() << "only the superuser can make a device node to try";
}

// The file system takes names of 255 bytes: a poster's name that long is
// written, whatever the file beside it is called while it is made.
TEST(PlakatRysuj, ALongFileNameIsWritten)
{
    OpenedNetwork network(Rynek());
    const TPlakat poster = BuildPoster(network.Plik(), 2);
    TempDir dir;
    const QString file = QString::fromStdString(dir.File(std::string(246, 'p') + ".pdf"));
    Written(poster, LayOutPoster(poster, PosterPaper::A4), PosterPaper::A4, file);
    EXPECT_TRUE(ReadText(file.toStdString()).starts_with("%PDF"));
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The timetable's general notes stand at the foot of the last page, and on
// A3 the type starts larger than on A4.
TEST(PlakatRysuj, TheGeneralNotesEndThePosterAndA3IsSetLarger)
{
    Network network = Rynek();
    network.header.notes = "Informacja: tel. 44 123 45 67\r\nMZK Tarnel";
    OpenedNetwork opened(network);
    const TPlakat poster = BuildPoster(opened.Plik(), 2);
    TempDir dir;
    for (const PosterPaper paper : {PosterPaper::A4, PosterPaper::A3}) {
        const PosterLayout layout = LayOutPoster(poster, paper);
        EXPECT_EQ(layout.pages.front().typeSize, paper == PosterPaper::A3 ? 14.0 : 10.0);
        ASSERT_TRUE(layout.pages.back().notes);
        const QString pdf = Written(poster, layout, paper, QString::fromStdString(dir.File("notes.pdf")));
        const QString last = QString::number(layout.pages.size());
        const QString text = ToolOutput(u"pdftotext"_s, {u"-f"_s, last, u"-l"_s, last, pdf, u"-"_s});
        EXPECT_TRUE(text.contains(u"Informacja: tel. 44 123 45 67\nMZK Tarnel"_s)) << text.toStdString();
        // At the foot: below every other word of the page.
        const std::vector<std::vector<PdfWord>> pages = PdfWordsOf(pdf);
        const std::vector<PdfWord>& words = pages.back();
        double notesTop = 1e9;
        double othersBottom = 0;
        for (const PdfWord& w : words)
            if (w.text == u"Informacja:"_s)
                notesTop = w.yMin;
        for (const PdfWord& w : words)
            if (w.yMin < notesTop - 1)
                othersBottom = std::max(othersBottom, w.yMax);
        EXPECT_LT(othersBottom, notesTop);
        EXPECT_GT(notesTop, PageInPoints(paper).height() * 0.8);
    }
}

// The text is drawn as written, without ligatures, so that a search of the
// PDF (or a screen reader) finds every word: "Cliff", not "Cli\uFB00".
TEST(PlakatRysuj, TheTextReadsBackAsWritten)
{
    Network network;
    network.stops = {MakeStop(1, "Sea Cliff", {1}), MakeStop(2, "Myrtle-Wyckoff Avs", {1}),
                     MakeStop(3, "Official Waffle Flats", {1})};
    LineData line = MakeLine(1, {1, 2, 3}, {{0, 2, 4}});
    line.name = "Offline fjord";
    line.notes = "Suffix affluent";
    line.departures[0] = {At(6, 0)};
    network.lines = {line};
    OpenedNetwork opened(network);
    const TPlakat poster = BuildPoster(opened.Plik(), 1);
    TempDir dir;
    const QString pdf = Written(poster, LayOutPoster(poster, PosterPaper::A4), PosterPaper::A4,
                                QString::fromStdString(dir.File("ff.pdf")));
    QStringList words;
    const std::vector<std::vector<PdfWord>> pages = PdfWordsOf(pdf);
    for (const PdfWord& w : pages.front())
        words.append(w.text);
    for (const QString& expected : {u"Cliff"_s, u"Myrtle-Wyckoff"_s, u"Official"_s, u"Waffle"_s, u"Flats"_s,
                                    u"Offline"_s, u"fjord"_s, u"Suffix"_s, u"affluent"_s})
        EXPECT_TRUE(words.contains(expected)) << expected.toStdString() << " in " << words.join(u' ').toStdString();
}

// A long route does not make a sparse table's type smaller: its following
// stops are cut with "…" where the page ends.
TEST(PlakatRysuj, ALongRouteIsCutBeforeTheTypeIsMadeSmaller)
{
    Network network;
    std::vector<std::int32_t> route;
    std::vector<std::int32_t> offsets;
    for (int i = 1; i <= 99; ++i) {
        network.stops.push_back(MakeStop(i, "Przystanek numer " + std::to_string(i), {1}));
        route.push_back(i);
        offsets.push_back(i - 1);
    }
    LineData line = MakeLine(1, route, {offsets});
    line.departures[0] = {At(6, 0), At(7, 0)};
    network.lines = {line};
    OpenedNetwork opened(network);
    const TPlakat poster = BuildPoster(opened.Plik(), 1);
    ASSERT_EQ(poster.tables.at(0).following.size(), 98u);
    const PosterLayout layout = LayOutPoster(poster, PosterPaper::A4);
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(layout.pages[0].typeSize, kBaseTypeSize);
    TempDir dir;
    const QString pdf = Written(poster, layout, PosterPaper::A4, QString::fromStdString(dir.File("long.pdf")));
    const QString text = ToolOutput(u"pdftotext"_s, {pdf, u"-"_s});
    EXPECT_TRUE(text.contains(u"…"_s));
    EXPECT_FALSE(text.contains(u"Przystanek numer 98"_s));
    EXPECT_EQ(Joined(PlacementFaults(pdf, kPageMargin)), "");
}

// A stop's name of 300 bytes, the most the files hold, is fitted to the
// page's header (two lines, cut with "…"), and the PDF's title keeps it whole.
TEST(PlakatRysuj, TheWholeNameOfAStopIsKept)
{
    Network network = Rynek();
    std::string name;
    for (int i = 1; name.size() < 300; ++i)
        name += "S\xB3owo" + std::to_string(i) + " ";
    name = name.substr(0, 300);
    network.stops[1].name = name;
    OpenedNetwork opened(network);
    const TPlakat poster = BuildPoster(opened.Plik(), 2);
    TempDir dir;
    const QString pdf = Written(poster, LayOutPoster(poster, PosterPaper::A4), PosterPaper::A4,
                                QString::fromStdString(dir.File("long.pdf")));
    const QString info = ToolOutput(u"pdfinfo"_s, {pdf});
    EXPECT_TRUE(info.contains(u"Rozkład jazdy - "_s + FromCp1250(name).trimmed())) << info.toStdString();
    const QString text = ToolOutput(u"pdftotext"_s, {u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, u"-"_s});
    EXPECT_TRUE(text.startsWith(u"Słowo1 Słowo2"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"…"_s)) << text.toStdString();
    EXPECT_EQ(Joined(PlacementFaults(pdf, kPageMargin)), "");
}

// A table no page holds at the smallest type: 30 hour rows of 60
// departures in each of four columns, 99 following stops, nine destination
// letters and eight marks, all with long texts.
TPlakat Overflowing()
{
    TPlakat poster;
    poster.stopNumber = 1;
    poster.stopName = "Przystanek o bardzo d\xB3ugiej nazwie, kt\xF3ra zajmuje ca\xB3\xB9 szeroko\x9C\xE6 strony";
    poster.validFrom = u"1.09.2026"_s;
    PlakatTabela table;
    table.lineNumber = 7;
    table.lineName = "7";
    table.direction = "Osiedle";
    table.lineNotes = std::string(480, 'n');
    for (DayType day = 0; day < kDayTypeCount; ++day)
        table.columns.push_back({DayTypeTitle(day), {day}});
    for (int hour = 0; hour < 30; ++hour) {
        PlakatGodzina row;
        row.hour = hour;
        row.columns.resize(4);
        for (auto& cell : row.columns)
            for (int m = 0; m < 60; ++m)
                cell.push_back({static_cast<std::uint8_t>(m), m % 7 == 0 ? "c" : "", m % 5 == 0 ? "xy" : ""});
        table.rows.push_back(std::move(row));
    }
    for (int i = 1; i <= 99; ++i)
        table.following.push_back({"Przystanek numer " + std::to_string(i), i});
    for (char letter = 'a'; letter < 'j'; ++letter)
        table.destinationLegend.push_back(std::string(1, letter) + " - do: " + std::string(60, 'd'));
    for (char letter = 'k'; letter < 's'; ++letter)
        table.marksLegend.push_back(std::string(1, letter) + " - " + std::string(90, 'm'));
    poster.tables = {table};
    return poster;
}

// Whatever the tables hold, every word of every page stands inside the
// margins and clear of every other word: quiet and busy stops, a table that
// goes on over further pages with a long route and many legends, a stop
// name of 300 bytes, long line names, and the demo's stops, on A4 and A3.
TEST(PlakatRysuj, EveryWordStandsClearInsideTheMargins)
{
    std::vector<std::pair<std::string, TPlakat>> posters;
    {
        OpenedNetwork network(Rynek());
        posters.emplace_back("Rynek", BuildPoster(network.Plik(), 2));
    }
    {
        OpenedNetwork network(Busy());
        posters.emplace_back("Busy", BuildPoster(network.Plik(), 1));
    }
    posters.emplace_back("Overflowing", Overflowing());
    {
        Network named = Rynek();
        std::string name;
        while (name.size() < 300)
            name += "Cmentarz Komunalny - Brama Po\xB3udniowa ";
        named.stops[1].name = name.substr(0, 300);
        named.lines[0].name = "Montauk Branch kier. Patchogue (3)";
        named.lines[1].name = std::string(200, 'W');
        named.lines[0].notes = std::string(500, 'u');
        named.header.notes.clear();
        while (named.header.notes.size() < 1000)
            named.header.notes += "Informacja o rozk\xB3"
                                  "adzie jazdy: tel. 44 123 45 67\r\n";
        OpenedNetwork network(named);
        posters.emplace_back("Long names", BuildPoster(network.Plik(), 2));
    }
    const std::filesystem::path demo(TRB_DEMO_DIR);
    const TPlik plik((demo / "l.dat").string(), (demo / "p.dat").string());
    for (const char* name :
         {"Dworzec G\xB3\xF3wny", "Cmentarz Komunalny - Brama Po\xB3udniowa", "\xA3\xB9kowa", "Akademiki"}) {
        StopRecord stop;
        ASSERT_EQ(plik.FindStopByName(name, stop), TPlik::ResultFound) << name;
        posters.emplace_back(name, BuildPoster(plik, stop.StopNumber()));
    }

    TempDir dir;
    for (const auto& [name, poster] : posters)
        for (const PosterPaper paper : {PosterPaper::A4, PosterPaper::A3}) {
            const PosterLayout layout = LayOutPoster(poster, paper);
            const QString pdf = Written(poster, layout, paper, QString::fromStdString(dir.File("p.pdf")));
            EXPECT_EQ(Joined(PlacementFaults(pdf, kPageMargin)), "")
                << name << (paper == PosterPaper::A3 ? " on A3" : " on A4");
            if (name == "Overflowing") {
                EXPECT_GT(layout.pages.size(), 1u);
                EXPECT_EQ(layout.overflowing, std::vector<int>{0});
            }
        }
}

}  // namespace
