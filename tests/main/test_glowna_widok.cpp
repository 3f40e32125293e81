// What the main window shows of its lists as they are rebuilt: each rebuilt
// list starts at its top or at the entry the window chooses, and the nearest
// departure is scrolled into view.
#include <QFrame>
#include <QScrollBar>
#include <QToolButton>

#include "platform/clock.h"
#include "tests/support/glowna_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// A network with lists longer than their boxes:
//   stops 1..24 "Przystanek 01".."Przystanek 24"; stop 1 has lines 1..24
//   line 1 route 1 2 … 24 23 … 1 (each stop but 24 passed twice)   A and B: 0 1 … 46
//   line 1 departures: working days and Saturdays every 15 minutes from 5:00 (70 runs), variant A
//   lines 2..24 route 1 2, A: 0 2
const char* const kLongDescription =
    "Kolejowa, Plac Wolnosci, Rynek Glowny, Rynek, Rynkowa, Mickiewicza, Slowackiego, Szkolna, Sloneczna";

Network LongNetwork()
{
    Network network;
    std::vector<std::int32_t> atFirst;
    for (std::int32_t line = 1; line <= 24; ++line)
        atFirst.push_back(line);
    for (std::int32_t stop = 1; stop <= 24; ++stop) {
        char name[32];
        std::snprintf(name, sizeof name, "Przystanek %02d", static_cast<int>(stop));
        network.stops.push_back(MakeStop(stop, name, stop == 1 ? atFirst : std::vector<std::int32_t>{1}));
    }
    std::vector<std::int32_t> route;
    std::vector<std::int32_t> minutes;
    for (std::int32_t i = 0; i < 47; ++i) {
        route.push_back(i < 24 ? i + 1 : 47 - i);
        minutes.push_back(i);
    }
    LineData first = MakeLine(1, route, {minutes, minutes});
    first.routeDescription = kLongDescription;
    for (int i = 0; i < 70; ++i) {
        first.departures[0].push_back(At(5 + i / 4, (i % 4) * 15, 0));
        first.departures[1].push_back(At(5 + i / 4, (i % 4) * 15 + 5, 0));
    }
    network.lines.push_back(first);
    for (std::int32_t line = 2; line <= 24; ++line)
        network.lines.push_back(MakeLine(line, {1, 2}, {{0, 2}}));
    return network;
}

class WidokTest : public GlownaTest {
protected:
    WidokTest() : GlownaTest(LongNetwork()) { window->resize(800, 560); }
    ~WidokTest() override { Clock::SetFixed(std::nullopt); }

    void FirstStopLine1()
    {
        ClickStop(u"Przystanek 01"_s);
        ClickLine(1);
        QApplication::processEvents();
    }

    // True when the whole entry lies inside the list's viewport (but for the
    // last pixel of its grid cell, which a list scrolled to its end may cut).
    static bool InView(ListBox* list, int row)
    {
        QApplication::processEvents();
        return list->viewport()->rect().contains(list->visualItemRect(list->item(row)).adjusted(0, 0, -1, -1));
    }

    // Scrolls a list as far as it goes, as the user does with the scroll bar.
    static void ScrollToTheEnd(ListBox* list)
    {
        QApplication::processEvents();
        QScrollBar* bar = list->flow() == QListView::TopToBottom && list->isWrapping() ? list->horizontalScrollBar()
                                                                                       : list->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << list->objectName().toStdString() << " does not scroll";
        bar->setValue(bar->maximum());
        ASSERT_FALSE(InView(list, 0));
    }
};

}  // namespace

TEST_F(WidokTest, RebuiltDeparturesStartAtTheFirstDeparture)
{
    FirstStopLine1();
    // A day tab, the reverse button and a line choice each rebuild the list.
    const std::vector<std::pair<const char*, std::function<void()>>> rebuilds{
        {"day tab", [this] { ClickTab(W().tcGodziny, 1); }},
        {"reverse", [this] { W().sbSpowrotem->click(); }},
        {"line", [this] { ClickLine(1); }},
    };
    for (const auto& [name, rebuild] : rebuilds) {
        ScrollToTheEnd(W().lbGodziny);
        rebuild();
        EXPECT_TRUE(InView(W().lbGodziny, 0)) << name;
        EXPECT_EQ(W().lbGodziny->horizontalScrollBar()->value(), 0) << name;
    }
}

TEST_F(WidokTest, RebuiltLinesStartAtTheTop)
{
    ClickStop(u"Przystanek 01"_s);
    ScrollToTheEnd(W().lbLinie);
    ClickStop(u"Przystanek 01"_s);
    EXPECT_TRUE(InView(W().lbLinie, 0));
}

TEST_F(WidokTest, RebuiltRouteShowsTheChosenStop)
{
    FirstStopLine1();
    ASSERT_EQ(W().lbTrasa->SelectedRow(), 0);
    ScrollToTheEnd(W().lbTrasa);
    ClickTab(W().tcTrasa, 1);
    EXPECT_TRUE(InView(W().lbTrasa, 0));
}

TEST_F(WidokTest, TheNearestDepartureIsScrolledIntoView)
{
    FirstStopLine1();
    Clock::SetFixed(QTime(19, 1));
    W().sbGodzina->click();
    const int nearest = W().NearestDepartureIndex();
    ASSERT_EQ(nearest, 57);  // 19:15
    EXPECT_TRUE(InView(W().lbGodziny, nearest));
    // Every later rebuild with the button down shows it too.
    W().lbGodziny->horizontalScrollBar()->setValue(0);
    ClickTab(W().tcGodziny, 1);
    EXPECT_TRUE(InView(W().lbGodziny, W().NearestDepartureIndex()));
}

TEST_F(WidokTest, ARouteDescriptionTooLongForTheBarEndsInAnEllipsisAndShowsWholeInItsHint)
{
    const QString whole = QString::fromLatin1(kLongDescription);
    for (const int width : {800, 1400}) {
        window->resize(width, 560);
        QApplication::processEvents();
        FirstStopLine1();
        QLabel* labOpis = W().labOpis;
        const int buttonsLeft = W().Panel2->mapTo(W().panGorny, QPoint(0, 0)).x();
        const QFontMetrics metrics(labOpis->font());
        const bool fits = labOpis->x() + metrics.horizontalAdvance(whole) < buttonsLeft - 4;
        EXPECT_EQ(labOpis->text() == whole, fits) << width;
        // Its place stays; its right edge keeps clear of the buttons.
        EXPECT_EQ(labOpis->pos(), QPoint(W().labKierunek->x(), 24));
        EXPECT_LE(labOpis->x() + labOpis->width(), buttonsLeft) << width;
        if (fits) {
            EXPECT_EQ(labOpis->toolTip(), u"Trasa przejazdu"_s);
        } else {
            EXPECT_TRUE(labOpis->text().endsWith(u'…')) << labOpis->text().toStdString();
            EXPECT_TRUE(whole.startsWith(labOpis->text().chopped(1)));
            EXPECT_EQ(labOpis->toolTip(), u"Trasa przejazdu:\n"_s + whole);
        }
    }
}

TEST_F(WidokTest, ResizingTheWindowFitsTheRouteDescriptionAgain)
{
    window->resize(1400, 560);
    QApplication::processEvents();
    FirstStopLine1();
    ASSERT_EQ(W().labOpis->text(), QString::fromLatin1(kLongDescription));
    window->resize(800, 560);
    QApplication::processEvents();
    EXPECT_TRUE(W().labOpis->text().endsWith(u'…'));
    window->resize(1400, 560);
    QApplication::processEvents();
    EXPECT_EQ(W().labOpis->text(), QString::fromLatin1(kLongDescription));
}
