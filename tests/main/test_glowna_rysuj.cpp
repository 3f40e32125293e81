// The drawing of the main window's owner-drawn lists and tabs, the column
// rule of the departures, the drawing faults, and the hints that follow the
// mouse over the lists.
#include <QDialogButtonBox>
#include <QHelpEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QToolTip>

#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/hints.h"
#include "tests/support/glowna_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// The font comes in by value, so the caller's copy keeps its own strategy. HasColour and the ink
// searches below compare colours for exact equality, which blended edge pixels would upset.
QFont Crisp(QFont font)
{
    // Without antialiasing every text pixel has the text's own colour.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

bool HasColour(const QImage& image, const QRect& area, const QColor& colour)
{
    // Clipping lets a caller name an area wider than the picture, such as 100 columns from 36 on;
    // pixelColor needs coordinates inside the image. An area wholly outside becomes empty and the
    // answer is false.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// The first column of the area holding a pixel other than the background; -1 if none.
int LeftmostInk(const QImage& image, const QRect& area, const QColor& background)
{
    const QRect inside = area.intersected(image.rect());
    // Columns form the outer loop, so the first hit has the smallest x. The result counts from the
    // image's left edge, not from the area's, hence expectations such as 36 + InkStart.
    for (int x = inside.left(); x <= inside.right(); ++x)
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            if (image.pixelColor(x, y) != background)
                return x;
    return -1;
}

// The counterpart of LeftmostInk with rows as the outer loop: the first hit has the smallest y,
// counted from the top of the image, and -1 again means nothing but background.
int TopmostInk(const QImage& image, const QRect& area, const QColor& background)
{
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixelColor(x, y) != background)
                return y;
    return -1;
}

// Where the ink of a text written with its left edge at 0 begins.
int InkStart(const QString& text, const QFont& font)
{
    // A glyph's ink need not begin exactly at the pen position. Measuring that distance with the
    // same font lets a test state the pen position alone: text written at 4 must have its first
    // ink at 4 + InkStart(text, font).
    QImage image(60, 24, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // A QPoint passed to drawText names the baseline, so the ascent is added to keep the whole
    // text inside the image.
    painter.drawText(QPoint(0, painter.fontMetrics().ascent() + 2), text);
    painter.end();
    return LeftmostInk(image, image.rect(), Qt::white);
}

// Calls a drawing routine on an image, the canvas prepared as the list prepares it.
template <typename Routine>
QImage Drawn(Routine routine, const QFont& font, QSize size = QSize(200, 16), QColor pen = Qt::black,
             QColor brush = Qt::white)
{
    QImage image(size, QImage::Format_ARGB32);
    // Magenta marks the pixels the routine leaves alone. The fault test depends on it: an entry
    // that must not be drawn has to leave the entire canvas in this colour.
    image.fill(QColor(255, 0, 255));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(pen);
    painter.setBrush(brush);
    // The entry's rectangle starts at 0, 0 and fills the canvas, so the coordinates checked by the
    // tests are offsets within the entry itself.
    routine(painter, QRect(QPoint(0, 0), size));
    painter.end();
    return image;
}

// Replaces the fonts of both drawn lists and of the variant tabs before any stop is clicked, so
// that grabbed pictures and direct drawings can be compared pixel by pixel.
class DrawTest : public GlownaTest {
protected:
    DrawTest()
    {
        W().lbTrasa->setFont(Crisp(W().lbTrasa->font()));
        W().lbGodziny->setFont(Crisp(W().lbGodziny->font()));
        W().tcTrasa->TabBar()->setFont(Crisp(W().tcTrasa->TabBar()->font()));
    }
    ~DrawTest() override
    {
        // The clock and the hint pause are static state that outlives the window. Without this
        // reset, a clock fixed at 6:10 or a pause of 50 would carry over into the next test.
        Clock::SetFixed(std::nullopt);
        Hints::SetPause(500);
    }

    // The usual starting point of these tests. The stop is clicked first, since the line is then
    // picked among the lines at that stop.
    void BetaLine(std::int32_t line)
    {
        ClickStop(u"Beta"_s);
        ClickLine(line);
    }

    // Calls the window's drawing routine directly instead of going through the list. A test can
    // thus ask for any entry as selected, or for an index the list does not hold.
    QImage Route(int index, bool selected)
    {
        return Drawn([&](QPainter& p, const QRect& r) { W().lbTrasaDrawItem(p, index, r, selected); },
                     W().lbTrasa->font());
    }

    // Unlike Route, the canvas gets its pen and brush from the list's palette, because the tests
    // compare the time and the marks with that palette's text colour. The 120 columns hold the
    // time, the letter from 33 on and the marks from 45 on.
    QImage Departure(int index, bool selected)
    {
        return Drawn([&](QPainter& p, const QRect& r) { W().lbGodzinyDrawItem(p, index, r, selected); },
                     W().lbGodziny->font(), QSize(120, 16), W().lbGodziny->palette().color(QPalette::Text),
                     W().lbGodziny->palette().color(QPalette::Base));
    }

    // What the list shows once its entries are laid out.
    static QImage Painted(ListBox* list)
    {
        // Pending layout work has to run before the grab. The viewport is grabbed rather than the
        // list, so the frame is left out and an unscrolled entry i starts at y = 16 * i.
        QApplication::processEvents();
        return list->viewport()->grab().toImage();
    }

    // The background of route entry i as the list shows it.
    static QColor EntryBackground(const QImage& list, int i) { return list.pixelColor(1, 16 * i + 8); }

    // The mouse moving over a list, button up.
    static void MoveOver(ListBox* list, QPoint pos)
    {
        // An item view receives its mouse events through its viewport, so both the position and
        // the receiver are the viewport's. sendEvent delivers at once, and the hint can be checked
        // straight after the call.
        QMouseEvent move(QEvent::MouseMove, pos, list->viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
    }
    // visualItemRect answers in viewport coordinates, the ones MoveOver expects.
    static QPoint CentreOf(ListBox* list, int row) { return list->visualItemRect(list->item(row)).center(); }
    static QPoint BelowTheLast(ListBox* list)
    {
        // A point 6 pixels under the last entry, which belongs to no entry. It needs a list with
        // at least one entry and some free room below it.
        return list->visualItemRect(list->item(list->count() - 1)).bottomLeft() + QPoint(4, 6);
    }
};

// Used in two roles: the background of the stops before the chosen one, and the colour of the
// second variant, on its tab and in its letter b.
const QColor kGreen(0, 128, 0);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);

}  // namespace

TEST_F(DrawTest, RouteEntriesInTheColoursOfTheScheme)
{
    BetaLine(10);
    const QImage list = Painted(W().lbTrasa);
    // Before the stop yellow on green, at it (and selected) black on white, after it yellow on blue.
    EXPECT_EQ(EntryBackground(list, 0), kGreen);
    EXPECT_EQ(EntryBackground(list, 1), QColor(Qt::white));
    EXPECT_EQ(EntryBackground(list, 2), kBlue);
    EXPECT_EQ(EntryBackground(list, 3), kBlue);
    // The names begin at column 36, so the minutes and the picture to the left cannot satisfy this
    // check. The y of each area is the entry's index times 16.
    EXPECT_TRUE(HasColour(list, QRect(36, 0, 100, 16), kYellow));
    EXPECT_TRUE(HasColour(list, QRect(36, 16, 100, 16), QColor(Qt::black)));
    EXPECT_TRUE(HasColour(list, QRect(36, 32, 100, 16), kYellow));

    // A new scheme is drawn at once.
    SchematKolorow scheme = kStandardScheme;
    // The scheme's numbers hold red in the lowest byte: 0x000080 is red 128 with no green or blue,
    // which is the QColor(128, 0, 0) expected below.
    scheme.Przed = 0x000080;       // dark red
    scheme.TekstPrzed = 0xFFFFFF;  // white
    W().SetColourScheme(scheme);
    const QImage repainted = Painted(W().lbTrasa);
    EXPECT_EQ(EntryBackground(repainted, 0), QColor(128, 0, 0));
    EXPECT_TRUE(HasColour(repainted, QRect(36, 0, 100, 16), QColor(Qt::white)));
    EXPECT_EQ(W().ColourScheme().Przed, 0x000080u);
}

TEST_F(DrawTest, TheSelectedEntryTakesTheChosenStopsColours)
{
    BetaLine(10);
    // Not selected, this entry would be yellow on green, as the test above shows. Selection has to
    // win over the place on the route.
    const QImage entry = Route(0, true);  // a stop before the chosen one, selected
    EXPECT_EQ(entry.pixelColor(1, 8), QColor(Qt::white));
    EXPECT_TRUE(HasColour(entry, QRect(36, 0, 100, 16), QColor(Qt::black)));
    // The whole entry is searched here, minutes included, so no part of it may keep the unselected
    // text colour.
    EXPECT_FALSE(HasColour(entry, entry.rect(), kYellow));
}

TEST_F(DrawTest, MinutesOneCharacterFurtherRight)
{
    BetaLine(10);
    // This is the list's font as the fixture changed it, so InkStart measures the same glyphs that
    // Route draws.
    const QFont font = W().lbTrasa->font();
    // Row 0 is 3 minutes before Beta ("-3", at 4 pixels), row 2 2 minutes after ("2", at 6).
    EXPECT_EQ(LeftmostInk(Route(0, false), QRect(0, 0, 20, 16), kGreen), 4 + InkStart(u"-3"_s, font));
    // The area ends at column 19 because the stop's picture starts at 20 and would otherwise count
    // as ink.
    EXPECT_EQ(LeftmostInk(Route(2, false), QRect(0, 0, 20, 16), kBlue), 6 + InkStart(u"2"_s, font));
    // The stop's name at 36 pixels.
    EXPECT_EQ(LeftmostInk(Route(2, false), QRect(36, 0, 100, 16), kBlue), 36 + InkStart(u"Gamma"_s, font));
    // Checks the height of the text against a reference drawing whose baseline lies at 2 + ascent,
    // that is, a text line starting 2 pixels below the entry's top.
    EXPECT_EQ(TopmostInk(Route(2, false), QRect(0, 0, 20, 16), kBlue),
              TopmostInk(Drawn(
                             [](QPainter& p, const QRect& r) {
                                 // The reference needs the entry's own background; the canvas
                                 // colour would itself be taken for ink by TopmostInk.
                                 p.fillRect(r, kBlue);
                                 p.setPen(kYellow);
                                 p.drawText(QPoint(6, 2 + p.fontMetrics().ascent()), u"2"_s);
                             },
                             font),
                         QRect(0, 0, 20, 16), kBlue));
}

TEST_F(DrawTest, TheLastEntryShowsTheArrowheadTheOthersTheStopMark)
{
    BetaLine(10);
    // Lays the picture over the entry's background, giving the block the entry must show at
    // columns 20 to 35. Size and format match the piece cut from Route, as image equality compares
    // these too.
    const auto expected = [&](int picture, QColor background) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(background);
        QPainter painter(&image);
        painter.drawPixmap(0, 0, W().ImageList[static_cast<std::size_t>(picture)]);
        return image;
    };
    EXPECT_EQ(Route(2, false).copy(20, 0, 16, 16), expected(0, kBlue));
    // The route at Beta has the entries 0 to 3, so index 3 is the last and takes picture 1; the
    // entries before it take picture 0.
    EXPECT_EQ(Route(3, false).copy(20, 0, 16, 16), expected(1, kBlue));
    EXPECT_EQ(Route(0, false).copy(20, 0, 16, 16), expected(0, kGreen));
}

TEST_F(DrawTest, TwoStopsAtTheSameMinuteAreBothTheChosenStop)
{
    // Line 50 at Gamma: Beta and Gamma are both a minute after Alfa.
    ClickStop(u"Gamma"_s);
    ClickLine(50);
    // Each row ends with its minutes from the chosen stop: -1 for Alfa, 0 for both Beta and Gamma,
    // 2 for the stop after them.
    EXPECT_EQ(RouteOf(W()), (std::vector<RouteRow>{{1, 1, -1}, {2, 3, 0}, {3, 3, 0}, {4, 2, 2}}));
    EXPECT_EQ(W().lbTrasa->SelectedRow(), 2);
    const QImage list = Painted(W().lbTrasa);
    // Row 2 is the selected one, yet row 1 is white as well. Its colour must therefore follow from
    // its 0 minutes and not from the selection.
    EXPECT_EQ(EntryBackground(list, 1), QColor(Qt::white));
    EXPECT_EQ(EntryBackground(list, 2), QColor(Qt::white));
    EXPECT_EQ(EntryBackground(list, 3), kBlue);
}

TEST_F(DrawTest, VariantTabsInTheirColoursWithWhiteBoldLetters)
{
    ClickStop(u"Beta"_s);
    ClickLine(10);
    QTabBar* bar = W().tcTrasa->TabBar();
    const QImage tabs = bar->grab().toImage();
    // The probe at 4, 6 inside the tab lies left of the letter, which starts at 20, and below the
    // top rows where an inactive tab is not yet drawn.
    EXPECT_EQ(tabs.pixelColor(bar->tabRect(0).topLeft() + QPoint(4, 6)), VariantColor(0));
    EXPECT_EQ(tabs.pixelColor(bar->tabRect(1).topLeft() + QPoint(4, 6)), VariantColor(1));
    EXPECT_TRUE(HasColour(tabs, bar->tabRect(0).adjusted(20, 5, 0, 0), QColor(Qt::white)));

    // The drawing below receives the bar's plain font, while the expected ink start is measured in
    // bold. The match thus shows that the drawing routine sets the bold face itself.
    QFont bold = Crisp(bar->font());
    bold.setBold(true);
    const QImage b =
        Drawn([&](QPainter& p, const QRect& r) { W().tcTrasaDrawTab(p, 1, r, true); }, bar->font(), QSize(48, 25));
    EXPECT_EQ(b.pixelColor(1, 1), kGreen);
    EXPECT_EQ(LeftmostInk(b, b.rect(), kGreen), 20 + InkStart(u"B"_s, bold));
    // Rows 0 to 4 of the tab stay free of the letter.
    EXPECT_GE(TopmostInk(b, b.rect(), kGreen), 5);
    EXPECT_TRUE(HasColour(b, b.rect(), QColor(Qt::white)));
}

TEST_F(DrawTest, TheActiveVariantTabStandsOutByItsShapeInEveryPalette)
{
    ClickStop(u"Beta"_s);
    ClickLine(10);
    QTabBar* bar = W().tcTrasa->TabBar();
    // Whether any pixel of the top rows of tab 0, above where a tab that is
    // not active begins, differs from the row's background beyond the tabs.
    const auto raised = [bar] {
        // The last column of the bar serves as the sample of the background, which requires that
        // the tabs do not reach the bar's right end.
        const QImage image = bar->grab().toImage();
        const QRect tab = bar->tabRect(0);
        bool differs = false;
        for (int y = 0; y < 3; ++y) {
            const QColor background = image.pixelColor(image.width() - 1, y);
            // Two columns at either side are left out, so that pixels on the tab's edges do not
            // decide the result.
            for (int x = tab.left() + 2; x < tab.right() - 2; ++x)
                differs |= image.pixelColor(x, y) != background;
        }
        return differs;
    };
    const QPalette original = W().palette();
    // The plain window colour is followed by both extremes, a red in the hue of the first variant
    // and a light grey. On a similar background colour alone could not tell the active tab, so its
    // raised top must.
    for (const QColor background :
         {original.color(QPalette::Window), QColor(Qt::white), QColor(Qt::black), kRed, QColor(227, 227, 227)}) {
        QPalette palette = original;
        palette.setColor(QPalette::Window, background);
        W().setPalette(palette);
        SCOPED_TRACE(background.name().toStdString());
        ClickTab(W().tcTrasa, 0);
        // Stops the test if the click did not switch tabs, since raised() would then say nothing
        // about the state meant.
        ASSERT_EQ(W().tcTrasa->CurrentIndex(), 0);
        EXPECT_TRUE(raised());
        ClickTab(W().tcTrasa, 1);
        ASSERT_EQ(W().tcTrasa->CurrentIndex(), 1);
        EXPECT_FALSE(raised());
    }
    W().setPalette(original);
}

namespace {

struct EntryCase {
    const char* name;
    int index;  // at Beta, line 10: 6:03 a; 6:33 b with marks x z; 7:03 a
    bool selected;
    bool nearestShown;  // the hour button down, the clock at 6:10: entry 1 is the nearest
    QColor background;
    // An invalid colour stands for the list's own text colour, which can be read only once the
    // window exists, while these cases are built before that.
    QColor time;
    QColor letter;
    bool marks;
};

class EntryTest : public DrawTest, public ::testing::WithParamInterface<EntryCase> {};

}  // namespace

TEST_P(EntryTest, TimeVariantLetterAndMarks)
{
    const EntryCase& c = GetParam();
    // The clock is fixed before the list is filled and the button pressed. At 6:10 the departure
    // at 6:03 is past and 6:33 is the next one, entry 1.
    Clock::SetFixed(QTime(6, 10));
    BetaLine(10);
    if (c.nearestShown)
        W().sbGodzina->click();
    const QColor windowText = W().lbGodziny->palette().color(QPalette::Text);
    const QColor time = c.time.isValid() ? c.time : windowText;
    const QImage entry = Departure(c.index, c.selected);
    const QFont font = W().lbGodziny->font();
    QFont bold = font;
    bold.setBold(true);

    EXPECT_EQ(entry.pixelColor(1, 1), c.background);
    // An entry has three zones: the time in columns 0 to 32, the letter in 33 to 44 and the marks
    // from 45 on. Each zone is searched by itself, so that a colour in one cannot vouch for
    // another.
    EXPECT_TRUE(HasColour(entry, QRect(0, 0, 33, 16), time));
    const std::string text = TimeText(W().DeparturesShown()[static_cast<std::size_t>(c.index)].hour,
                                      W().DeparturesShown()[static_cast<std::size_t>(c.index)].minute);
    // The time is written from column 2. Its text is built from the departure with the same index,
    // so the list and DeparturesShown must keep the same order.
    EXPECT_EQ(LeftmostInk(entry, QRect(0, 0, 33, 16), c.background), 2 + InkStart(QString::fromStdString(text), font));
    EXPECT_TRUE(HasColour(entry, QRect(33, 0, 12, 16), c.letter));
    // The time's colour must not appear in the letter's zone, which would mean that the digits run
    // into it.
    EXPECT_FALSE(HasColour(entry, QRect(33, 0, 12, 16), time));
    if (c.marks) {
        // The marks keep the list's text colour even where the time is blue for a selected entry
        // or highlighted as the nearest.
        EXPECT_TRUE(HasColour(entry, QRect(45, 0, 60, 16), windowText));
        EXPECT_EQ(LeftmostInk(entry, QRect(45, 0, 60, 16), c.background), 45 + InkStart(u"xz"_s, font));
    } else {
        EXPECT_EQ(LeftmostInk(entry, QRect(45, 0, 60, 16), c.background), -1);
    }
}

// Entry 1 appears plain, as the nearest and as nearest and selected at once; in the last case the
// selection's blue on yellow is expected instead of the highlight. The names become part of the
// test names, so they must differ and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Departures, EntryTest,
    ::testing::Values(EntryCase{"Plain", 0, false, false, QColor(Qt::white), QColor(), VariantColor(0), false},
                      EntryCase{"WithMarks", 1, false, false, QColor(Qt::white), QColor(), VariantColor(1), true},
                      EntryCase{"Nearest", 1, false, true, QColor(Qt::white), FromColorRef(kStandardScheme.Godzina),
                                VariantColor(1), true},
                      EntryCase{"NotTheNearest", 2, false, true, QColor(Qt::white), QColor(), VariantColor(0), false},
                      EntryCase{"SelectedNearest", 1, true, true, kYellow, kBlue, VariantColor(1), true},
                      // On the yellow of a selected entry the variant's red is darkened to read there.
                      EntryCase{"Selected", 0, true, false, kYellow, kBlue, ReadableOn(VariantColor(0), kYellow),
                                false}),
    [](const ::testing::TestParamInfo<EntryCase>& p) { return std::string(p.param.name); });

TEST_F(DrawTest, MarksWidenTheColumnsUntilTheListIsRebuilt)
{
    BetaLine(10);
    const int width = W().lbGodziny->width();
    const QFontMetrics metrics(W().lbGodziny->font());
    // The marks are measured while the entries are drawn, so the list has to be painted before the
    // width is read.
    Painted(W().lbGodziny);
    // The base width is 30 plus the widest marks drawn, and a column takes 30 more. If "xz"
    // measured 12 pixels, the base would be 42 and a column 72, so a list 300 wide would get 4
    // columns.
    const int xz = metrics.horizontalAdvance(u"xz"_s) + 30;
    EXPECT_EQ(W().ColumnBaseWidth(), xz);
    EXPECT_EQ(W().lbGodziny->Columns(), width / (xz + 30));
    // An entry without marks narrows nothing.
    Departure(0, false);
    EXPECT_EQ(W().ColumnBaseWidth(), xz);

    ClickTab(W().tcGodziny, 2);  // Sundays: one run without marks
    // Read before any painting: switching the tab alone has already brought the width back to 30,
    // so the wide marks of the weekdays do not linger.
    EXPECT_EQ(W().ColumnBaseWidth(), 30);
    EXPECT_EQ(W().lbGodziny->Columns(), width / 60);
    Painted(W().lbGodziny);
    EXPECT_EQ(W().ColumnBaseWidth(), 30);

    ClickTab(W().tcGodziny, 1);  // Saturdays: marks x and w
    Painted(W().lbGodziny);
    // The width follows the marks of this tab alone, not the greatest width seen since the window
    // opened.
    EXPECT_EQ(W().ColumnBaseWidth(), metrics.horizontalAdvance(u"xw"_s) + 30);
}

TEST_F(DrawTest, TheDeparturesFillColumnsTopToBottom)
{
    BetaLine(10);
    // A fixed number of columns keeps the test independent of the list's width and of the marks.
    W().lbGodziny->SetColumns(2);
    QApplication::processEvents();
    const QRect first = W().lbGodziny->visualItemRect(W().lbGodziny->item(0));
    const QRect second = W().lbGodziny->visualItemRect(W().lbGodziny->item(1));
    // QRect's bottom is the last row inside the rectangle, so the entry directly beneath starts
    // one pixel further down. Filling row by row would put the second entry to the right instead.
    EXPECT_EQ(second.topLeft(), first.bottomLeft() + QPoint(0, 1));
    EXPECT_EQ(first.height(), 16);
}

namespace {

struct FaultCase {
    const char* name;
    bool route;
    QString text;
};

class FaultTest : public DrawTest, public ::testing::WithParamInterface<FaultCase> {};

}  // namespace

TEST_P(FaultTest, AnEntryOutsideTheListIsReportedAfterThePaint)
{
    const FaultCase& c = GetParam();
    BetaLine(10);
    QString text;
    // Starts with a text, so that an empty caption at the end can only come from the box itself.
    QString caption = u"?"_s;
    QStringList buttons;
    int boxes = 0;
    // Set up before the drawing, since the box appears later from the event loop and must find its
    // handler waiting.
    WhenModal([&](QWidget* modal) {
        ++boxes;
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        caption = box->windowTitle();
        // The mnemonic sign is taken out of the button texts, so that they compare as the user
        // reads them.
        for (QAbstractButton* button : box->buttons())
            buttons.append(button->text().remove(u'&'));
        box->accept();
    });
    const auto draw = [&](int index) { return c.route ? Route(index, false) : Departure(index, false); };
    // The route has the entries 0 to 3 and the departures 0 to 2, so 4 and 3 are the first indexes
    // past the end.
    const QImage drawn = draw(c.route ? 4 : 3);
    draw(-1);  // a second fault while the first waits is not reported again
    // No box may be open yet: a modal box runs its own event loop, which must not happen in the
    // middle of a paint.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Nothing is drawn for the entry.
    EXPECT_EQ(LeftmostInk(drawn, drawn.rect(), QColor(255, 0, 255)), -1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes > 0; }));
    // Leaves the event loop time to bring up a second box, so that the count of 1 means something.
    QTest::qWait(50);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(text, c.text);
    EXPECT_TRUE(caption.isEmpty());
    EXPECT_EQ(buttons, QStringList{u"OK"_s});
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest,
                         ::testing::Values(FaultCase{"Route", true, u"Straszny błąd nr 1"_s},
                                           FaultCase{"Departures", false, u"Straszny błąd nr 2"_s}),
                         [](const ::testing::TestParamInfo<FaultCase>& p) { return std::string(p.param.name); });

TEST_F(DrawTest, TheLinesHintFollowsTheMouse)
{
    BetaLine(10);
    // Starting from 500, the 50 found afterwards can only come from the mouse move.
    Hints::SetPause(500);
    MoveOver(W().lbLinie, CentreOf(W().lbLinie, 0));
    EXPECT_EQ(W().lbLinie->Hint(), u"10 - Alfa, Beta, Gamma"_s);
    EXPECT_EQ(Hints::Pause(), 50);

    // The hint on show is the list's hint.
    const QPoint at = CentreOf(W().lbLinie, 0);
    // Asks for the tooltip directly, as Qt does once the mouse has rested, so the test need not
    // wait for the pause.
    QHelpEvent help(QEvent::ToolTip, at, W().lbLinie->viewport()->mapToGlobal(at));
    QApplication::sendEvent(W().lbLinie->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), u"10 - Alfa, Beta, Gamma"_s);

    MoveOver(W().lbLinie, CentreOf(W().lbLinie, 1));
    EXPECT_EQ(W().lbLinie->Hint(), u"20 - Trasa 20"_s);
    MoveOver(W().lbLinie, BelowTheLast(W().lbLinie));
    EXPECT_TRUE(W().lbLinie->Hint().isEmpty());
    // QToolTip hides after a short delay, so the test waits instead of looking at once.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
}

TEST_F(DrawTest, TheDeparturesHintExplainsTheMarks)
{
    BetaLine(10);
    Hints::SetPause(500);
    MoveOver(W().lbGodziny, CentreOf(W().lbGodziny, 1));
    EXPECT_TRUE(W().lbGodziny->ShowHint());
    // Both lines end with a line break here, unlike the text with mark w further down.
    EXPECT_EQ(W().lbGodziny->Hint(), u"x - kurs skrócony\nz - kurs do zajezdni\n"_s);
    EXPECT_EQ(Hints::Pause(), 50);

    // A departure without marks shows no hint at all.
    MoveOver(W().lbGodziny, CentreOf(W().lbGodziny, 0));
    // Both the switch and the text are cleared, so the hint of the entry visited before cannot
    // show up again.
    EXPECT_FALSE(W().lbGodziny->ShowHint());
    EXPECT_TRUE(W().lbGodziny->Hint().isEmpty());

    // Saturdays: marks of bits 0 and 7, the last line without a line break.
    ClickTab(W().tcGodziny, 1);
    MoveOver(W().lbGodziny, CentreOf(W().lbGodziny, 0));
    EXPECT_EQ(W().lbGodziny->Hint(), u"x - kurs skrócony\nw - w dni nauki szkolnej"_s);

    // "Nie kursuje !" has no hint.
    ClickTab(W().tcGodziny, 3);
    // The notice takes an entry of its own, so the mouse does point at an entry here and still
    // gets no hint.
    MoveOver(W().lbGodziny, CentreOf(W().lbGodziny, 0));
    EXPECT_TRUE(W().lbGodziny->toolTip().isEmpty());
}

TEST_F(DrawTest, ADepartureChosenByKeyboardShowsItsMarksAtItsEntry)
{
    BetaLine(10);
    // The focus, and with it the reaction to the keys, needs an active window; the test stops if
    // the window system does not grant one.
    W().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    W().lbGodziny->setFocus(Qt::TabFocusReason);
    // Starting from row 0, one press of Down reaches row 1 and the next row 2.
    W().lbGodziny->SelectRow(0);
    QTest::keyClick(W().lbGodziny, Qt::Key_Down);  // 6:33 b, marks x and z
    ASSERT_EQ(W().lbGodziny->SelectedRow(), 1);
    EXPECT_TRUE(QToolTip::isVisible());
    // The same marks as in the mouse hint, but without the line break at the end of the text.
    EXPECT_EQ(QToolTip::text(), u"x - kurs skrócony\nz - kurs do zajezdni"_s);
    QTest::keyClick(W().lbGodziny, Qt::Key_Down);  // 7:03 a, no marks
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
}

TEST_F(DrawTest, ANameCutWithAnEllipsisShowsWholeInTheHint)
{
    // The lines list: an entry too long for the list has its whole text above its route.
    BetaLine(10);
    QListWidgetItem* item = W().lbLinie->item(0);
    const QString whole = item->text() + QString(u" - przez wszystkie przystanki osiedla"_s).repeated(4);
    // The text is changed in the list item alone; the line behind it stays the same, so the second
    // part of the hint keeps the line's real route.
    item->setText(whole);
    MoveOver(W().lbLinie, CentreOf(W().lbLinie, 0));
    EXPECT_EQ(W().lbLinie->Hint(), whole + u"\n10 - Alfa, Beta, Gamma"_s);
    MoveOver(W().lbLinie, CentreOf(W().lbLinie, 1));
    EXPECT_EQ(W().lbLinie->Hint(), u"20 - Trasa 20"_s);

    // The stop list: a name that fits has no hint; one cut has its whole name.
    NameListBox* stops = W().lbPrzystanki;
    // MoveOver takes a ListBox, which the stop list is not, so the same event is built here from
    // the model's index. The answer is read from the viewport, where this list keeps its hint.
    const auto hintOver = [stops](int row) {
        const QPoint at = stops->visualRect(stops->model()->index(row, 0)).center();
        QMouseEvent move(QEvent::MouseMove, at, stops->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(stops->viewport(), &move);
        return stops->viewport()->toolTip();
    };
    EXPECT_EQ(hintOver(0), QString());
    // At 20 pixels even the four letters of Alfa no longer fit. The events are processed so that
    // the new width is in force before the mouse moves.
    stops->setFixedWidth(20);
    QApplication::processEvents();
    EXPECT_EQ(hintOver(0), u"Alfa"_s);
}

TEST_F(DrawTest, TheRouteHintTellsWhenTheSelectedDeparturePasses)
{
    BetaLine(10);
    // The mouse is over an entry, but no departure has been selected yet, so there is no time to
    // tell.
    MoveOver(W().lbTrasa, CentreOf(W().lbTrasa, 3));
    EXPECT_FALSE(W().lbTrasa->ShowHint());

    ClickRow(W().lbGodziny, 0);  // 6:03 at Beta
    // Set after the click, so that the 50 below stems from the move over the route.
    Hints::SetPause(500);
    MoveOver(W().lbTrasa, CentreOf(W().lbTrasa, 3));
    EXPECT_TRUE(W().lbTrasa->ShowHint());
    // The hint adds the entry's minutes to the selected time: entry 3 lies 6 minutes after Beta,
    // 6:03 + 6 = 6:09, and entry 0 lies 3 before it, 6:03 - 3 = 6:00.
    EXPECT_EQ(W().lbTrasa->Hint(), u"6:09"_s);
    EXPECT_EQ(Hints::Pause(), 50);
    MoveOver(W().lbTrasa, CentreOf(W().lbTrasa, 0));
    EXPECT_EQ(W().lbTrasa->Hint(), u"6:00"_s);
    MoveOver(W().lbTrasa, BelowTheLast(W().lbTrasa));
    EXPECT_TRUE(W().lbTrasa->Hint().isEmpty());
}

namespace {

// The columns of the area holding ink of that colour: first and last; -1, -1 if none.
std::pair<int, int> InkColumns(const QImage& image, const QColor& colour)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == colour) {
                if (first < 0)
                    first = x;
                last = x;
                // One matching pixel settles a column, so only the inner loop ends. As x rises,
                // last finishes at the rightmost such column.
                break;
            }
    return {first, last};
}

struct GapCase {
    const char* name;
    int pixelSize;  // of the list's font
};

// GoogleTest prints a case through this operator in its messages; otherwise it would show the raw
// bytes of the structure.
std::ostream& operator<<(std::ostream& out, const GapCase& c)
{
    return out << c.name;
}

class GapTest : public DrawTest, public ::testing::WithParamInterface<GapCase> {};

}  // namespace

// The places 33 and 45 were made for a narrow font: in a wider one the letter
// and the marks move right, so that a five-character time never touches its
// letter nor the letter its marks.
TEST_P(GapTest, AGapStaysBetweenTimeLetterAndMarksInTheFontInUse)
{
    QFont font = W().lbGodziny->font();
    font.setPixelSize(GetParam().pixelSize);
    // The font is set before the line is chosen, so the list is filled with it already in place.
    W().lbGodziny->setFont(Crisp(font));

    // This departure has no marks, so the list's text colour occurs in its time alone and timeEnd
    // really is the end of the digits.
    BetaLine(20);  // entry 1: 23:40 a
    const QColor text = W().lbGodziny->palette().color(QPalette::Text);
    const QImage late = Departure(1, false);
    const auto [timeStart, timeEnd] = InkColumns(late, text);
    const auto [letterStart, letterEnd] = InkColumns(late, VariantColor(0));
    ASSERT_GE(timeEnd, 0);
    ASSERT_GE(letterStart, 0);
    // A difference of 2 leaves one empty column: with the time ending at 30 and the letter
    // starting at 32, column 31 is free.
    EXPECT_GE(letterStart - timeEnd, 2) << "23:40 touches its letter";
    EXPECT_GE(letterStart, 33);

    BetaLine(10);  // entry 1: 6:33 b, marks xz
    const QImage marked = Departure(1, false);
    const auto [greenStart, greenEnd] = InkColumns(marked, kGreen);
    // The time and the marks share one colour, so the picture is cut behind the last green column
    // and only the marks remain to be found.
    const QImage marksOnly = marked.copy(greenEnd + 1, 0, marked.width() - greenEnd - 1, marked.height());
    // Turns the position in the cut piece back into one in the entry: with green ending at 41 the
    // cut starts at 42, and a first mark at 3 gives 45. If no mark is found, -1 yields greenEnd
    // itself and the check below fails.
    const int marksStart = greenEnd + 1 + InkColumns(marksOnly, text).first;
    EXPECT_GE(marksStart - greenEnd, 2) << "the letter touches its marks";
    EXPECT_GE(marksStart, 45);
}

INSTANTIATE_TEST_SUITE_P(Departures, GapTest, ::testing::Values(GapCase{"FormFont", 11}, GapCase{"Wider", 15}),
                         [](const ::testing::TestParamInfo<GapCase>& p) { return std::string(p.param.name); });
