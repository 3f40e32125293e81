// The layout of the timetable sheet, read back from a recording paint device:
// where each text goes, in which font and colour, and when the preview warns
// that the sheet runs off the page.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <optional>

#include "platform/colors.h"
#include "print/arkusz.h"
#include "print/rysuj.h"
#include "tests/support/gui_support.h"
#include "tests/support/opened_line.h"
#include "tests/support/recorder.h"

using namespace Qt::StringLiterals;

namespace {

// Stops 1 Dworzec, 2 Rynek, 3 Osiedle.
// route:     1 2 3
// variant A: 0 1 2   ends at Osiedle
// variant B: 0 1     ends at Rynek
// The departures are the test's, at Dworzec.
Network Line(std::array<std::vector<HourEntry>, kDayTypeCount> departures)
{
    Network network;
    // Stored in Windows-1250, where the byte B3 is ł; the escape ends at the o because that is no
    // hexadecimal digit. A departure refers to this mark by bit 0x01.
    network.header.marks[0] = {'x', "kurs niskopod\xB3ogowy"};  // niskopodłogowy
    network.stops = {MakeStop(1, "Dworzec", {1}), MakeStop(2, "Rynek", {1}), MakeStop(3, "Osiedle", {1})};
    LineData line = MakeLine(1, {1, 2, 3}, {{0, 1, 2}, {0, 1}});
    line.departures = std::move(departures);
    network.lines = {line};
    return network;
}

// n working-day departures of variant A at 6:01, 6:02, ...
std::vector<HourEntry> Minutes(int n)
{
    // Good for n up to 59, as i goes straight into the minutes. With one variant there is a single
    // letter and a single destination row, which keeps the grid tests to the placing of the times.
    std::vector<HourEntry> departures;
    for (int i = 1; i <= n; ++i)
        departures.push_back(At(6, i));
    return departures;
}

// A sheet of the line at Dworzec, prepared.
class Sheet {
public:
    using Days = std::array<std::vector<HourEntry>, kDayTypeCount>;

    explicit Sheet(std::vector<HourEntry> working) : Sheet(Days{std::move(working), {}, {}, {}}) {}
    explicit Sheet(Days departures)
        : m_opened(Line(std::move(departures)), 1, 1),
          m_sheet(BindParametry(m_opened.Linia(), m_opened.Header(), u"Dworzec"_s, u"Linia 1"_s, 0))
    {
        // Done once in the constructor, so a test can draw straight away. A test that changes the
        // selection flags afterwards has to call RebuildSheet itself.
        m_sheet.PrepareSheet();
    }
    TArkusz& operator*() { return m_sheet; }

private:
    // Must stay declared before m_sheet, whose initializer reads the line and header from it.
    OpenedLine m_opened;
    TArkusz m_sheet;
};

// Only the hours and the legends.
SheetOptions Bare()
{
    // The other options keep their defaults, on which the tests below rely: one column, with
    // letters, marks and both legends shown.
    SheetOptions options;
    options.showStopName = false;
    options.showLine = false;
    options.showDayNames = false;
    return options;
}

// Without a box nothing is tested against an edge and the result is false; with one it tells
// whether the sheet runs past the width or height. The painter ends when the function returns, so
// the device can be read afterwards.
bool Draw(RecordingDevice& device, const TArkusz& sheet, const SheetOptions& options,
          std::optional<QSize> box = std::nullopt, QPoint origin = kPreviewOrigin)
{
    QPainter painter(&device);
    return DrawSheet(painter, sheet, options, origin, box);
}

// Measures for the device that was drawn on: the same point size takes more pixels at 600 dpi than
// at 96, so widths taken for another device would not match the recorded positions.
int Width(const QString& text, const QFont& font, const QPaintDevice& device)
{
    return QFontMetrics(font, &device).horizontalAdvance(text);
}

int Height(const QFont& font, const QPaintDevice& device)
{
    return QFontMetrics(font, &device).height();
}

// The columns of a block as they are drawn: the time texts grouped by their left edge, left to right.
std::vector<QStringList> Columns(const RecordingDevice& device)
{
    // A map sorts its keys, which puts the columns in order from left to right. Within a column
    // the texts keep the order of drawing, and a column without departures leaves no entry.
    std::map<int, QStringList> byX;
    for (const RecordingDevice::Text& text : device.texts)
        if (QRegularExpression(u"^\\d+:\\d\\d$"_s).match(text.text).hasMatch())
            byX[text.topLeft.x()].append(text.text);
    std::vector<QStringList> columns;
    for (const auto& [x, texts] : byX)
        columns.push_back(texts);
    return columns;
}

struct GridCase {
    int n;
    int columns;
    SheetOptions::Order order;
    std::vector<QStringList> expected;  // per column, top to bottom
    int rows;                           // the height of the block
};

class Grid : public ::testing::TestWithParam<GridCase> {};

}  // namespace

TEST_P(Grid, HoursFillColumnsOrRowsAndTheBlockIsAsHighAsItsFirstColumn)
{
    const GridCase& c = GetParam();
    Sheet sheet(Minutes(c.n));
    SheetOptions options = Bare();
    options.columns = c.columns;
    options.order = c.order;
    // With the letters off, a column is as wide as its time text, and the only "a" left on the
    // device is the one in the destination legend searched for below.
    options.showHourMarks = false;
    RecordingDevice device;
    Draw(device, *sheet, options);

    EXPECT_EQ(Columns(device), c.expected);
    const int lh = Height(options.hoursFont, device);
    // Columns start one text width plus the 8-pixel gap apart; rows one row height apart.
    int x = kPreviewOrigin.x();
    for (const QStringList& column : c.expected) {
        for (int j = 0; j < column.size(); ++j) {
            const RecordingDevice::Text* text = device.Find(column[j]);
            ASSERT_NE(text, nullptr) << column[j].toStdString();
            EXPECT_EQ(text->topLeft, QPoint(x, j * lh)) << column[j].toStdString();
        }
        x += Width(column.front(), options.hoursFont, device) + kColumnGap;
    }
    // The destination legend follows the block.
    const RecordingDevice::Text* legend = device.Find(u"a"_s);
    ASSERT_NE(legend, nullptr);
    // The legend starts below the longest column, the first: 7 departures in 3 columns put it at 3
    // row heights, 6 in 3 at 2.
    EXPECT_EQ(legend->topLeft.y(), c.rows * lh);
}

// With n = q * columns + r, the first r columns get q + 1 departures and the others q, in either
// order: 7 in 3 makes 3, 2 and 2. Down the columns 6:04 opens the second column; across the rows
// it is the first column's second entry. For 2 in 5, q is 0 and r is 2, so two columns get one
// each.
INSTANTIATE_TEST_SUITE_P(
    Sheet, Grid,
    ::testing::Values(
        // 7 in 3: q = 2, r = 1.
        GridCase{7,
                 3,
                 SheetOptions::Order::DownColumns,
                 {{u"6:01"_s, u"6:02"_s, u"6:03"_s}, {u"6:04"_s, u"6:05"_s}, {u"6:06"_s, u"6:07"_s}},
                 3},
        GridCase{7,
                 3,
                 SheetOptions::Order::AcrossRows,
                 {{u"6:01"_s, u"6:04"_s, u"6:07"_s}, {u"6:02"_s, u"6:05"_s}, {u"6:03"_s, u"6:06"_s}},
                 3},
        // Divisible: no extra row.
        GridCase{6,
                 3,
                 SheetOptions::Order::DownColumns,
                 {{u"6:01"_s, u"6:02"_s}, {u"6:03"_s, u"6:04"_s}, {u"6:05"_s, u"6:06"_s}},
                 2},
        GridCase{6,
                 2,
                 SheetOptions::Order::AcrossRows,
                 {{u"6:01"_s, u"6:03"_s, u"6:05"_s}, {u"6:02"_s, u"6:04"_s, u"6:06"_s}},
                 3},
        // More columns than departures: one row, the rest of the columns empty.
        GridCase{2, 5, SheetOptions::Order::DownColumns, {{u"6:01"_s}, {u"6:02"_s}}, 1},
        GridCase{2, 5, SheetOptions::Order::AcrossRows, {{u"6:01"_s}, {u"6:02"_s}}, 1},
        GridCase{3, 1, SheetOptions::Order::AcrossRows, {{u"6:01"_s, u"6:02"_s, u"6:03"_s}}, 3}));

namespace {

struct OverflowCase {
    const char* what;
    int columns;
    int slack;  // the box's width less the start of the last column
    bool overflow;
};

class ColumnOverflow : public ::testing::TestWithParam<OverflowCase> {};

}  // namespace

TEST_P(ColumnOverflow, TestedWhereEveryColumnStarts)
{
    const OverflowCase& c = GetParam();
    Sheet sheet({At(6, 1), At(6, 2)});
    SheetOptions options = Bare();
    options.columns = c.columns;
    RecordingDevice device;
    // The two columns with departures, then empty ones 8 pixels apart.
    const int first = Width(u"6:01a"_s, options.hoursFont, device);
    const int second = Width(u"6:02a"_s, options.hoursFont, device);
    // Start of the last column, counted from the left edge of the block. The widths include the
    // letter, since Bare leaves letters on. For 2 columns this is first + 8; for 40 it is first +
    // second + 39 * 8, because an empty column adds only the gap.
    int lastStart = 0;
    for (int k = 2; k <= c.columns; ++k)
        lastStart += (k == 2 ? first : k == 3 ? second : 0) + kColumnGap;
    // A start equal to the width still passes and one pixel beyond it overflows; how far the
    // column's text reaches does not matter. The height of 1000 leaves the width to decide.
    EXPECT_EQ(Draw(device, *sheet, options, QSize(lastStart + c.slack, 1000)), c.overflow) << c.what;
    // The count is the same in each case, so an overflow is only reported and does not cut the
    // drawing short.
    EXPECT_EQ(device.texts.size(), 4u + 2u) << "two times, two letters, one legend row";
}

INSTANTIATE_TEST_SUITE_P(Sheet, ColumnOverflow,
                         ::testing::Values(OverflowCase{"last column starts at the edge, reaches past it", 2, 0, false},
                                           OverflowCase{"last column starts past the edge", 2, -1, true},
                                           OverflowCase{"empty columns up to the edge", 40, 0, false},
                                           OverflowCase{"an empty column starts past the edge", 40, -1, true}));

TEST(SheetLayout, HeightOverflowAfterTheLegends)
{
    Sheet sheet({At(7, 5), At(14, 30, 1, 0x01)});
    SheetOptions options = Bare();
    // A size other than that of the hours, so the sum below fits only when the destination rows
    // are measured in their own font.
    options.hourMarksLegendFont.setPointSize(12);
    RecordingDevice device;
    // Two rows of hours, two destination rows, one marks row.
    const int height = 2 * Height(options.hoursFont, device) + 2 * Height(options.hourMarksLegendFont, device) +
                       Height(options.additionalMarksLegendFont, device);
    // A sheet exactly as high as the box fits; with one pixel less the same sheet overflows.
    EXPECT_FALSE(Draw(device, *sheet, options, QSize(1000, height)));
    RecordingDevice again;
    EXPECT_TRUE(Draw(again, *sheet, options, QSize(1000, height - 1)));
    RecordingDevice untested;
    EXPECT_FALSE(Draw(untested, *sheet, options, std::nullopt));
}

namespace {

struct HeaderCase {
    bool stop;
    bool line;
    bool oneRow;
    int stopPoints;
    int linePoints;
    QStringList texts;  // the header's texts
    bool sameRow;       // line text to the right of the stop name
};

class Header : public ::testing::TestWithParam<HeaderCase> {};

}  // namespace

TEST_P(Header, OneRowOnlyWithBothShown)
{
    const HeaderCase& c = GetParam();
    Sheet sheet({At(6, 0)});
    SheetOptions options = Bare();
    options.showStopName = c.stop;
    options.showLine = c.line;
    options.oneRowHeader = c.oneRow;
    // The working-day name is drawn right after the header, so it marks where the header's texts
    // end, and its position gives the header's height.
    options.showDayNames = true;
    options.stopNameFont.setPointSize(c.stopPoints);
    options.lineFont.setPointSize(c.linePoints);
    RecordingDevice device;
    Draw(device, *sheet, options);

    QStringList header = device.Strings();
    header = header.mid(0, header.indexOf(u"Dni Robocze"_s));
    EXPECT_EQ(header, c.texts);
    // A part that is not shown counts as 0. The sum then covers two rows as well as a single part,
    // and only a shared row takes the higher of the two.
    const int hs = c.stop ? Height(options.stopNameFont, device) : 0;
    const int hl = c.line ? Height(options.lineFont, device) : 0;
    const int height = c.sameRow ? std::max(hs, hl) : hs + hl;
    if (c.stop) {
        EXPECT_EQ(device.texts.front().topLeft, kPreviewOrigin);
    }
    if (c.line) {
        const RecordingDevice::Text* line = device.Find(u"Linia 1"_s);
        ASSERT_NE(line, nullptr);
        // In one row the line text starts after Dworzec with its separator, measured in the stop
        // name's font. Otherwise it goes below the stop name, or to the origin when hs is 0.
        const QPoint at = c.sameRow ? kPreviewOrigin + QPoint(Width(u"Dworzec - "_s, options.stopNameFont, device), 0)
                                    : kPreviewOrigin + QPoint(0, hs);
        EXPECT_EQ(line->topLeft, at);
        EXPECT_EQ(line->font.pointSize(), c.linePoints);
    }
    EXPECT_EQ(device.Find(u"Dni Robocze"_s)->topLeft.y(), height);
}

// The first two cases swap the larger font, so the shared row must take its height once from the
// stop name and once from the line. In the cases with one part the one-row option is set but has
// no effect, and Dworzec stands without the separator.
INSTANTIATE_TEST_SUITE_P(Sheet, Header,
                         ::testing::Values(HeaderCase{true, true, true, 14, 10, {u"Dworzec - "_s, u"Linia 1"_s}, true},
                                           HeaderCase{true, true, true, 8, 16, {u"Dworzec - "_s, u"Linia 1"_s}, true},
                                           HeaderCase{true, true, false, 14, 10, {u"Dworzec"_s, u"Linia 1"_s}, false},
                                           HeaderCase{true, false, true, 14, 10, {u"Dworzec"_s}, false},
                                           HeaderCase{false, true, true, 14, 10, {u"Linia 1"_s}, false},
                                           HeaderCase{false, false, true, 14, 10, {}, false}));

TEST(SheetLayout, LettersInVariantColoursOrBlackTextOpaqueOnWhite)
{
    // 7:05 of A ends at Osiedle: "a", red; 14:30 of B ends at Rynek: "b", green, with mark x.
    Sheet sheet({At(7, 5), At(14, 30, 1, 0x01)});
    for (const bool noColours : {false, true}) {
        SheetOptions options = Bare();
        options.noColours = noColours;
        RecordingDevice device;
        Draw(device, *sheet, options);
        // Has to stop the test on a mismatch, because the checks below go by index into these ten
        // texts and the ten colours.
        ASSERT_EQ(device.Strings(),
                  (QStringList{u"7:05"_s, u"a"_s, u"14:30"_s, u"b"_s, u"x"_s, u"a"_s, u" - do: Osiedle"_s, u"b"_s,
                               u" - do: Rynek"_s, u"x - kurs niskopodłogowy"_s}));
        const QColor black(0, 0, 0);
        const QColor red = noColours ? black : VariantColor(0);
        const QColor green = noColours ? black : VariantColor(1);
        // In drawing order: time, letter, time, letter and mark, then letter and text of each
        // destination row, and the marks row. Only the letters take a variant's colour, and with
        // noColours they are black too.
        const QColor expected[] = {black, red, black, green, black, red, black, green, black, black};
        for (std::size_t i = 0; i < device.texts.size(); ++i) {
            const RecordingDevice::Text& text = device.texts[i];
            EXPECT_EQ(text.color, expected[i]) << noColours << " " << text.text.toStdString();
            EXPECT_TRUE(text.opaque) << text.text.toStdString();
            EXPECT_EQ(text.background, QColor(Qt::white)) << text.text.toStdString();
        }
        // Time, letter and marks one after another; the legend's text after its letter.
        const QFont& hours = options.hoursFont;
        // Index 3 is the b after 14:30, 4 the x after 14:30b, and 6 the text after the legend's a.
        // The 2 is the preview origin.
        EXPECT_EQ(device.texts[3].topLeft.x(), 2 + Width(u"14:30"_s, hours, device));
        EXPECT_EQ(device.texts[4].topLeft.x(), 2 + Width(u"14:30b"_s, hours, device));
        EXPECT_EQ(device.texts[6].topLeft.x(), 2 + Width(u"a"_s, options.hourMarksLegendFont, device));
    }
}

namespace {

// The first two switch the variant letters and the additional marks beside the times, the next two
// the matching legend rows; hiding one pair must leave the other as it is.
struct MarksCase {
    bool hourMarks;
    bool additionalMarks;
    bool hourLegend;
    bool marksLegend;
    QStringList texts;
};

class MarkBoxes : public ::testing::TestWithParam<MarksCase> {};

const QStringList kDestinationRows{u"a"_s, u" - do: Osiedle"_s, u"b"_s, u" - do: Rynek"_s};
const QString kMarksRow = u"x - kurs niskopodłogowy"_s;

}  // namespace

TEST_P(MarkBoxes, LegendsAreIndependentOfTheMarks)
{
    const MarksCase& c = GetParam();
    Sheet sheet({At(7, 5), At(14, 30, 1, 0x01)});
    SheetOptions options = Bare();
    options.showHourMarks = c.hourMarks;
    options.showAdditionalMarks = c.additionalMarks;
    options.showHourMarksLegend = c.hourLegend;
    options.showAdditionalMarksLegend = c.marksLegend;
    RecordingDevice device;
    Draw(device, *sheet, options);
    EXPECT_EQ(device.Strings(), c.texts);
    // Absent in the cases with the additional marks off. When the letter is hidden the mark moves
    // up to the time, so no gap is left where the b would be.
    if (const RecordingDevice::Text* marks = device.Find(u"x"_s)) {
        EXPECT_EQ(marks->topLeft.x(), 2 + Width(c.hourMarks ? u"14:30b"_s : u"14:30"_s, options.hoursFont, device));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sheet, MarkBoxes,
    ::testing::Values(
        MarksCase{true, true, true, true,
                  QStringList{u"7:05"_s, u"a"_s, u"14:30"_s, u"b"_s, u"x"_s} + kDestinationRows +
                      QStringList{kMarksRow}},
        MarksCase{false, true, true, true,
                  QStringList{u"7:05"_s, u"14:30"_s, u"x"_s} + kDestinationRows + QStringList{kMarksRow}},
        MarksCase{true, false, true, true,
                  QStringList{u"7:05"_s, u"a"_s, u"14:30"_s, u"b"_s} + kDestinationRows + QStringList{kMarksRow}},
        MarksCase{false, false, true, true,
                  QStringList{u"7:05"_s, u"14:30"_s} + kDestinationRows + QStringList{kMarksRow}},
        MarksCase{true, true, false, true, QStringList{u"7:05"_s, u"a"_s, u"14:30"_s, u"b"_s, u"x"_s, kMarksRow}},
        MarksCase{true, true, true, false,
                  QStringList{u"7:05"_s, u"a"_s, u"14:30"_s, u"b"_s, u"x"_s} + kDestinationRows},
        MarksCase{true, true, false, false, QStringList{u"7:05"_s, u"a"_s, u"14:30"_s, u"b"_s, u"x"_s}}));

TEST(SheetLayout, DayTypesWithNothingToPrintLeaveNoTrace)
{
    // Working days 6:00 and 6:30, no Saturdays, Sunday 8:00, holiday 9:00.
    Sheet sheet(Sheet::Days{{{At(6, 0), At(6, 30)}, {}, {At(8, 0)}, {At(9, 0)}}});
    SheetOptions options = Bare();
    options.showDayNames = true;
    options.showHourMarks = false;
    options.showHourMarksLegend = false;
    // Saturdays are chosen but have no departures, holidays have one but are not chosen: either
    // reason alone keeps a block out.
    options.dayTypes = {true, true, true, false};  // holidays not chosen
    options.dayNamesFont.setPointSize(12);
    RecordingDevice device;
    Draw(device, *sheet, options);
    EXPECT_EQ(device.Strings(), (QStringList{u"Dni Robocze"_s, u"6:00"_s, u"6:30"_s, u"Niedziele"_s, u"8:00"_s}));
    const int day = Height(options.dayNamesFont, device);
    const int lh = Height(options.hoursFont, device);
    EXPECT_EQ(device.Find(u"6:00"_s)->topLeft.y(), day);
    // One day name and two rows of hours lie above it: the empty Saturdays take no height, and no
    // space is added between blocks.
    EXPECT_EQ(device.Find(u"Niedziele"_s)->topLeft.y(), day + 2 * lh);
    EXPECT_EQ(device.Find(u"Niedziele"_s)->font.pointSize(), 12);

    // Every working-day run left out: the block goes, name and all.
    for (std::uint8_t& flag : (*sheet).HourSelection(0))
        flag = 0;
    (*sheet).RebuildSheet();
    options.dayTypes = {true, true, true, true};
    // A fresh device, because the first one still holds the texts of the earlier drawing.
    RecordingDevice rebuilt;
    Draw(rebuilt, *sheet, options);
    EXPECT_EQ(rebuilt.Strings(), (QStringList{u"Niedziele"_s, u"8:00"_s, u"Święta"_s, u"9:00"_s}));
}

TEST(SheetLayout, PreviewAndPageDifferInOriginBackgroundAndResolutionOnly)
{
    Sheet sheet({At(6, 1), At(6, 2)});
    SheetOptions options = Bare();
    options.columns = 2;

    RecordingDevice screen(QSize(297, 377), 96);
    {
        QPainter painter(&screen);
        EXPECT_FALSE(PaintPreview(painter, QSize(297, 377), *sheet, options));
    }
    ASSERT_FALSE(screen.fills.empty());
    EXPECT_EQ(screen.fills.front().rect, QRectF(0, 0, 297, 377));
    EXPECT_EQ(screen.fills.front().color, QColor(Qt::white));
    EXPECT_EQ(screen.texts.front().topLeft, QPoint(2, 0));

    const QSize page(4960, 7015);
    RecordingDevice paper(page, 600);
    {
        QPainter painter(&paper);
        DrawPrinterPage(painter, page, *sheet, options);
    }
    ASSERT_FALSE(paper.fills.empty());
    // The page keeps 200 pixels free on each side, so the white area is 4560 by 6615, and the
    // first text starts at its corner with no further inset.
    EXPECT_EQ(paper.fills.front().rect, QRectF(200, 200, 4960 - 400, 7015 - 400));
    EXPECT_EQ(paper.fills.front().color, QColor(Qt::white));
    EXPECT_EQ(paper.Strings(), screen.Strings());
    EXPECT_EQ(paper.texts.front().topLeft, QPoint(200, 200));

    // The same points make text 600/96 times as many pixels high on paper;
    // the gap between the columns stays 8 pixels.
    const double ratio = double(Height(options.hoursFont, paper)) / Height(options.hoursFont, screen);
    // 600 / 96 is 6.25. Font heights come in whole pixels, and rounding a small screen height
    // shifts the ratio noticeably, hence the tolerance.
    EXPECT_NEAR(ratio, 600.0 / 96.0, 0.6);
    EXPECT_EQ(paper.Find(u"6:02"_s)->topLeft.x(), 200 + Width(u"6:01a"_s, options.hoursFont, paper) + kColumnGap);
    EXPECT_EQ(paper.Find(u"6:02"_s)->font.pointSize(), 8);
}

TEST(SheetLayout, PreviewOnARealImage)
{
    // The raster engine draws the letters in their colours on a white box.
    Sheet sheet({At(7, 5), At(14, 30, 1, 0x01)});
    SheetOptions options;
    options.hoursFont.setPointSize(14);
    // Without antialiasing every pixel of a letter has the letter's colour.
    options.hoursFont.setStyleStrategy(QFont::NoAntialias);
    QImage image(297, 377, QImage::Format_RGB32);
    // Starts black, so the white found in the last pixel of the image at the end can only come
    // from PaintPreview, whose box must reach the far corner.
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        EXPECT_FALSE(PaintPreview(painter, image.size(), *sheet, options));
    }
    int red = 0;
    int green = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // A comparison yields 0 or 1, so the sums count the pixels that match a variant's
            // colour exactly; a blended edge pixel would not count.
            red += pixel == VariantColor(0).rgb();
            green += pixel == VariantColor(1).rgb();
        }
    EXPECT_GT(red, 10);
    EXPECT_GT(green, 10);
    EXPECT_EQ(image.pixel(296, 376), qRgb(255, 255, 255));
}

namespace {

struct FitCase {
    QSize page;
    int printerDpi;
    int screenDpi;
    QSize box;
};

class Fit : public ::testing::TestWithParam<FitCase> {};

}  // namespace

TEST_P(Fit, PreviewShowsThePageAtScreenResolution)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(FitPreviewToPage(c.page, c.printerDpi, c.printerDpi, c.screenDpi), c.box);
}

// A printer at least as fine as the screen uses a whole factor, and the division drops the
// remainder: 4961 / 6 gives 826, less 50 is 776. For 72 on 96 the whole factor would be 0, so the
// exact ratio applies and the result is rounded: 542 * 96 / 72 = 722.67 becomes 723.
INSTANTIATE_TEST_SUITE_P(Sheet, Fit,
                         ::testing::Values(
                             // 600 dpi on 96: factor 6; 4760 / 6 - 300 / 6 = 793 - 50.
                             FitCase{QSize(4760, 6814), 600, 96, QSize(743, 1135 - 50)},
                             // A4 at 600 dpi.
                             FitCase{QSize(4961, 7016), 600, 96, QSize(826 - 50, 1169 - 50)},
                             // Same resolution: factor 1.
                             FitCase{QSize(794, 1123), 96, 96, QSize(494, 823)},
                             // 1200 on 120: factor 10.
                             FitCase{QSize(9921, 14031), 1200, 120, QSize(992 - 30, 1403 - 30)},
                             // A printer coarser than the screen: the exact ratio, (page - 300) * 96 / 72.
                             FitCase{QSize(595, 842), 72, 96, QSize(393, 723)}));
