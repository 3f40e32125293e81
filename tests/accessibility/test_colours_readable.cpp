// Every text the program draws in a colour of its own reads at 4.5:1 or more
// against its own background, under a light and under a dark palette: the
// departures with their variant letters and the nearest departure, the
// variant tabs, the route, and the colour window's samples, as rendered.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QTabBar>
#include <QToolButton>
#include <map>

#include "platform/clock.h"
#include "platform/colors.h"
#include "search/szukaj.h"
#include "settings/konfigur.h"
#include "settings/schemat.h"
#include "tests/support/glowna_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// One line of all ten variants from Alfa to Beta, a departure of each at
// 6:0v, every other one with the mark x.
//   route:        1 Alfa, 2 Beta
//   variants a-j: 0 5
Network TenVariants()
{
    Network network;
    network.header.marks[0] = {'x', "kurs skr\xF3"
                                    "cony"};
    network.stops = {MakeStop(1, "Alfa", {10}), MakeStop(2, "Beta", {10})};
    std::vector<std::vector<std::int32_t>> variants(10, std::vector<std::int32_t>{0, 5});
    LineData line = MakeLine(10, {1, 2}, variants);
    for (int v = 0; v < 10; ++v)
        line.departures[0].push_back(At(6, v, v, v % 2));
    network.lines = {line};
    return network;
}

// Debian's dark scheme, as a desktop's dark theme gives it.
QPalette DarkPalette()
{
    QPalette dark;
    const QColor window(53, 53, 53);
    const QColor base(42, 42, 42);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, QColor(230, 230, 230));
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, QColor(230, 230, 230));
        dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        dark.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    return dark;
}

// The most frequent colour of an area: the background of what is drawn on it.
QRgb Background(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// The contrast of the area's strongest pixel against its background: that of
// a text's core, where it draws one.
double TextContrast(const QImage& image, const QRect& area)
{
    const QColor background = QColor::fromRgb(Background(image, area));
    double strongest = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            strongest = std::max(strongest, ContrastRatio(QColor::fromRgb(image.pixel(x, y)), background));
    return strongest;
}

QImage Grabbed(QWidget* widget)
{
    QApplication::processEvents();
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class ColoursTest : public GlownaTest, public ::testing::WithParamInterface<bool> {
protected:
    ColoursTest() : GlownaTest(TenVariants())
    {
        m_palette = QApplication::palette();
        if (GetParam())
            QApplication::setPalette(DarkPalette());
        Clock::SetFixed(QTime(6, 4, 30));
        ClickStop(u"Alfa"_s);
        ClickLine(10);
    }
    ~ColoursTest() override
    {
        QApplication::setPalette(m_palette);
        Clock::SetFixed(std::nullopt);
    }

    QPalette m_palette;
};

}  // namespace

TEST_P(ColoursTest, DeparturesTabsAndRouteRead)
{
    W().sbGodzina->click();  // 6:05 f is the nearest departure
    ASSERT_EQ(W().NearestDepartureIndex(), 5);
    ListBox* departures = W().lbGodziny;
    ASSERT_EQ(departures->count(), 10);
    const QImage list = Grabbed(departures->viewport());
    for (int row = 0; row < departures->count(); ++row) {
        const QRect entry = departures->visualItemRect(departures->item(row)).intersected(list.rect());
        ASSERT_FALSE(entry.isEmpty()) << row;
        // The time, the letter and the marks, each on the entry's background.
        for (const auto& [name, from, to] :
             {std::tuple{"time", 0, 32}, std::tuple{"letter", 33, 44}, std::tuple{"marks", 45, 60}}) {
            if (std::string_view(name) == "marks" && row % 2 == 0)
                continue;
            const QRect part(entry.left() + from, entry.top(), to - from, entry.height());
            EXPECT_GE(TextContrast(list, part), 4.5) << "departure " << row << ", its " << name;
        }
    }

    // Each variant's tab: its white letter on the variant's colour.
    QTabBar* tabs = W().tcTrasa->TabBar();
    ASSERT_EQ(tabs->count(), 10);
    const QImage row = Grabbed(tabs);
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_GE(TextContrast(row, tabs->tabRect(i).adjusted(3, 3, -3, -3)), 4.5) << "tab " << i;

    // The route's stops, each in the scheme's colours.
    ListBox* route = W().lbTrasa;
    const QImage stops = Grabbed(route->viewport());
    for (int i = 0; i < route->count(); ++i) {
        const QRect entry = route->visualItemRect(route->item(i)).intersected(stops.rect());
        EXPECT_GE(TextContrast(stops, entry.adjusted(36, 0, 0, 0)), 4.5) << "route stop " << i;
    }
}

TEST_P(ColoursTest, TheColourWindowsSamplesRead)
{
    SchematKolorow scheme = kStandardScheme;
    TfrmKonfig colours(&W(), scheme);
    colours.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&colours));
    auto* hour = Child<QLabel>(&colours, u"labGodz"_s);
    EXPECT_GE(TextContrast(Grabbed(hour), hour->rect()), 4.5) << "the nearest departure's sample";
    auto* stop = Child<QLabel>(&colours, u"lab1"_s);
    EXPECT_GE(TextContrast(Grabbed(stop), stop->rect()), 4.5) << "the chosen stop's sample";
}

TEST_P(ColoursTest, TheGlyphsOfTheDialogsButtonsRead)
{
    // The search window's "Zamknij": the style's cross above the caption.
    W().sbSzukaj->click();
    auto* search = W().findChild<TfrmSzukaj*>();
    ASSERT_NE(search, nullptr);
    auto* close = Child<QToolButton>(search, u"SpeedButton1"_s);
    const QImage button = Grabbed(close);
    EXPECT_GE(TextContrast(button, QRect(0, 0, button.width(), button.height() / 2)), 4.5);
    search->close();
}

INSTANTIATE_TEST_SUITE_P(Palettes, ColoursTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Dark" : "Light"; });
