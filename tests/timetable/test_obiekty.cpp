// TLinia: loading a line and a stop, route names, variants, the offset of a
// variant at one passage of a stop, the lines at a stop, the departures at a
// stop and the route of a variant seen from a stop.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/linia_support.h"
#include "timetable/errors.h"
#include "timetable/obiekty.h"

namespace {

// The message of the EBrakDanych that the action raises; "" when it raises none.
std::string ErrorOf(const std::function<void()>& action)
{
    // Only EBrakDanych is caught. An exception of another type passes through and fails the
    // calling test, so it cannot be mistaken for an action that raised nothing.
    try {
        action();
    } catch (const EBrakDanych& error) {
        return error.what();
    }
    return {};
}

std::vector<StopData> NumberedStops(std::int32_t first, std::int32_t last)
{
    std::vector<StopData> stops;
    for (std::int32_t n = first; n <= last; ++n)
        stops.push_back(MakeStop(n, "P" + std::to_string(n)));
    return stops;
}

// The loop used by several tests, a line that passes Bema twice:
//   route:     5 Aleje, 6 Bema, 7 Centrum, 6 Bema, 5 Aleje
//   variant A: 0  2  4 -2  8   (skips the second passage of Bema)
//   variant B: 0  2  4  6  8
Network LoopNetwork()
{
    Network network;
    network.stops = {MakeStop(5, "Aleje"), MakeStop(6, "Bema"), MakeStop(7, "Centrum")};
    network.lines = {MakeLine(10, {5, 6, 7, 6, 5}, {{0, 2, 4, -2, 8}, {0, 2, 4, 6, 8}})};
    return network;
}

}  // namespace

TEST(Linia, StartsWithNoLineAndNoStop)
{
    OpenedNetwork network(LoopNetwork());
    TLinia& linia = network.Linia();
    EXPECT_EQ(linia.RouteStopCount(), 0);
    EXPECT_EQ(linia.VariantCount(), 0);
    EXPECT_EQ(linia.CurrentLineNumber(), 0);
    EXPECT_EQ(linia.CurrentStop(), 0);
    EXPECT_EQ(linia.CurrentOccurrence(), 1);
    EXPECT_EQ(linia.CurrentVariant(), 0);
    EXPECT_EQ(linia.CountOccurrences(), 0);
    EXPECT_TRUE(linia.Departures(0).empty());
    std::vector<ElementListyLinii> lines;
    linia.LinesAtCurrentStop(lines);
    EXPECT_TRUE(lines.empty());
    // The 0 given here is neither a numbered passage nor the -1 of an absent variant, so the check
    // below passes only if the call writes to it.
    int occurrence = 0;
    std::string name;
    std::int32_t number = 0;
    linia.LastStopOfVariant(0, name, number, occurrence);
    EXPECT_EQ(occurrence, -1);
}

TEST(Linia, LoadLineNamesEveryRoutePosition)
{
    // route: 1 Rynek, 42 (no record), 3 Dworzec, 1 Rynek
    Network net;
    net.stops = {MakeStop(1, "Rynek"), MakeStop(3, "Dworzec")};
    net.lines = {MakeLine(10, {1, 42, 3, 1}, {{0, 3, 5, 9}})};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    linia.LoadLine(10);

    // The missing stop gets a placeholder with its number, so the names stay aligned with the
    // route positions: index 2 is still Dworzec. Rynek appears twice because names are kept per
    // position, not per stop.
    EXPECT_EQ(linia.RouteNames(),
              (std::vector<std::string>{"Rynek", "Brak danych przystanku! (42)", "Dworzec", "Rynek"}));
    EXPECT_EQ(linia.RouteStopCount(), 4);
    EXPECT_EQ(linia.CurrentLineNumber(), 10);
    EXPECT_EQ(linia.LineRecordData().Name(), "10");
    EXPECT_EQ(linia.StopName(42), "Brak danych przystanku! (42)");
    EXPECT_EQ(linia.StopName(1), "Rynek");
    // Stop 2 has no record either, but it is not on the route, so it gets an empty name and not
    // the placeholder that 42 gets.
    EXPECT_EQ(linia.StopName(2), "");
}

TEST(Linia, RouteOfHundredStopsWithoutEndNamesOnlyNinetyNine)
{
    // route: stops 1 to 100 in all 100 slots, no -1
    Network net;
    net.stops = NumberedStops(1, 100);
    std::vector<std::int32_t> route;
    for (std::int32_t n = 1; n <= 100; ++n)
        route.push_back(n);
    net.lines = {MakeLine(10, route, {{0}})};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    linia.LoadLine(10);

    EXPECT_EQ(linia.RouteStopCount(), 99);
    ASSERT_EQ(linia.RouteNames().size(), 99u);
    EXPECT_EQ(linia.RouteNames().front(), "P1");
    EXPECT_EQ(linia.RouteNames().back(), "P99");
    // Stop 100 has a record, so the empty name comes from its slot lying outside the counted
    // route. SetStop(100) below works for the same reason, and only the count shows that the route
    // does not reach it.
    EXPECT_EQ(linia.StopName(100), "");
    linia.SetStop(99);
    EXPECT_EQ(linia.CountOccurrences(), 1);
    linia.SetStop(100);
    EXPECT_EQ(linia.CountOccurrences(), 0);
}

TEST(Linia, VariantsAreTheRowsBeforeTheFirstAbsentOne)
{
    // route: 1 2 3 for every line; rows as listed ({} is an absent row)
    struct Case {
        const char* what;
        std::vector<std::vector<std::int32_t>> rows;
        int count;
    };
    // The count ends at the first row whose first cell is -1, so a filled row after a gap is not a
    // variant: A, B, absent, D gives 2. A first cell of -2 only skips the first stop and does not
    // make the row absent.
    const std::vector<Case> cases = {
        {"A and B present, C absent", {{0, 1, 2}, {0, 2, 4}}, 2},
        {"A and B present, C absent, D filled", {{0, 1, 2}, {0, 2, 4}, {}, {0, 3, 6}}, 2},
        {"first cell -2 is present", {{-2, 0, 3}}, 1},
        {"all ten rows", std::vector<std::vector<std::int32_t>>(10, {0, 1, 2}), 10},
        {"no row at all", {}, 0},
    };
    Network net;
    net.stops = NumberedStops(1, 3);
    for (std::size_t i = 0; i < cases.size(); ++i)
        net.lines.push_back(MakeLine(static_cast<std::int32_t>(100 + i), {1, 2, 3}, cases[i].rows));
    OpenedNetwork network(net);
    // One TLinia loads all the lines in turn, so a count left over from the previous line would
    // show: the last case has to fall from 10 to 0.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        network.Linia().LoadLine(static_cast<std::int32_t>(100 + i));
        EXPECT_EQ(network.Linia().VariantCount(), cases[i].count) << cases[i].what;
    }
}

TEST(Linia, VariantListsOnlyTheCellsThatAreNotMinusTwo)
{
    // route: 1 2 3 4
    //   variant A:  0 -2  3 -1
    //   variant B: -2  4  7  9
    Network net;
    net.stops = NumberedStops(1, 4);
    net.lines = {MakeLine(10, {1, 2, 3, 4}, {{0, -2, 3, -1}, {-2, 4, 7, 9}})};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    linia.LoadLine(10);
    linia.SetStop(1);

    RouteListingInfo info;
    int variant = 0;
    EXPECT_EQ(ListingText(linia.RouteListing(variant, 1, info)), "P1 1/1 0 =\nP3 3/1 3 >\n");
    variant = 1;
    // B has -2 at stop 1, so there is no offset to subtract. Its own 4, 7 and 9 are listed, each
    // marked as before the stop, and served is false.
    EXPECT_EQ(ListingText(linia.RouteListing(variant, 1, info)), "P2 2/1 4 <\nP3 3/1 7 <\nP4 4/1 9 <\n");
    EXPECT_FALSE(info.served);
}

TEST(Linia, OffsetAtStopCountsAppearancesOverTheWholeRoute)
{
    // route:     5  6  7  6  5
    //   A:       0  2  4  6  8
    //   B:       0  2  4 -2  8
    //   C:       0  2 -1             (ends before the second passage of 6)
    //   D:       0 -5  4  2147483647 8
    //   E absent; F filled but after the absent row, so not a variant
    Network net = LoopNetwork();
    net.lines = {
        MakeLine(10, {5, 6, 7, 6, 5},
                 {{0, 2, 4, 6, 8}, {0, 2, 4, -2, 8}, {0, 2, -1}, {0, -5, 4, INT32_MAX, 8}, {}, {0, 1, 2, 3, 4}})};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    linia.LoadLine(10);
    ASSERT_EQ(linia.VariantCount(), 4);

    struct Case {
        int variant;
        std::int32_t stop;
        int occurrence;
        std::int32_t offset;
    };
    // A passage is numbered by the stop's appearances on the route, not by those the variant
    // serves. In D the first passage of 6 holds -5 and gives -1, yet the second is still number 2
    // and gives its INT32_MAX. Cells of -2 or lower, cells from a -1 onwards, stops off the route,
    // occurrences that do not exist and indexes without a variant give -1.
    const Case cases[] = {
        {0, 6, 1, 2},   {0, 6, 2, 6},   {0, 6, 3, -1},        {0, 5, 1, 0},  {0, 5, 2, 8},  {0, 7, 1, 4},
        {0, 7, 2, -1},  {1, 6, 1, 2},   {1, 6, 2, -1},        {1, 5, 2, 8},  {2, 6, 1, 2},  {2, 6, 2, -1},
        {2, 7, 1, -1},  {3, 6, 1, -1},  {3, 6, 2, INT32_MAX}, {0, 8, 1, -1}, {0, 6, 0, -1}, {0, 6, -1, -1},
        {-1, 6, 1, -1}, {10, 6, 1, -1}, {4, 6, 1, -1},        {5, 6, 1, -1}, {9, 6, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linia.OffsetAtStop(c.variant, c.stop, c.occurrence), c.offset)
            << "variant " << c.variant << " stop " << c.stop << " occurrence " << c.occurrence;
}

TEST(Linia, ChooseVariantTakesTheFirstVariantServingThePassage)
{
    // route:  5  6  7  6  5  9
    //   A:    0  2 -2 -2  8 -2
    //   B:   -2 -2 -2  1  3 -2
    //   C:   -2 -2  5 -2 -2 -2
    // stop 8 is not on the route; no variant serves 9
    Network net;
    // Stop 8 needs a record though the line does not pass it: without one SetStop(8) would raise
    // EBrakDanych before its case is checked.
    net.stops = {MakeStop(5, "Aleje"), MakeStop(6, "Bema"), MakeStop(7, "Centrum"), MakeStop(8, "Obok"),
                 MakeStop(9, "Zajezdnia")};
    net.lines = {
        MakeLine(10, {5, 6, 7, 6, 5, 9}, {{0, 2, -2, -2, 8, -2}, {-2, -2, -2, 1, 3, -2}, {-2, -2, 5, -2, -2, -2}})};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    linia.LoadLine(10);

    struct Case {
        std::int32_t stop;
        int occurrence;
        int variant;
    };
    // Passage 2 of stop 6 is position 3: A has -2 there and B has 1, so the answer is 1. At
    // passage 2 of stop 5 both A (8) and B (3) serve, and A wins because row order decides, not
    // the shorter offset. When no variant serves, the answer is also 0, so a 0 alone does not
    // prove service.
    const Case cases[] = {
        {6, 1, 0}, {6, 2, 1}, {6, 3, 0}, {7, 1, 2}, {7, 2, 0}, {5, 2, 0}, {9, 1, 0}, {8, 1, 0}, {6, 0, 0}, {6, -1, 0},
    };
    for (const Case& c : cases) {
        linia.SetStop(c.stop);
        EXPECT_EQ(linia.ChooseVariant(c.occurrence), c.variant) << "stop " << c.stop << " occurrence " << c.occurrence;
    }
}

TEST(Linia, SetStopResetsOccurrenceAndVariant)
{
    Network net = LoopNetwork();
    net.stops[1].lines = {10};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    linia.LoadLine(10);
    linia.SetStop(6);
    RouteListingInfo info;
    int variant = 1;
    // RouteListing stores the variant and the occurrence it is asked for. Here it moves them away
    // from 0 and 1, so that the reset by SetStop can be seen.
    linia.RouteListing(variant, 2, info);
    ASSERT_EQ(linia.CurrentOccurrence(), 2);
    ASSERT_EQ(linia.CurrentVariant(), 1);

    linia.SetStop(7);
    EXPECT_EQ(linia.CurrentStop(), 7);
    EXPECT_EQ(linia.StopRecordData().Name(), "Centrum");
    EXPECT_EQ(linia.CurrentOccurrence(), 1);
    EXPECT_EQ(linia.CurrentVariant(), 0);
}

TEST(Linia, FailedSetStopChangesNothing)
{
    // stop 6 Bema lists line 10; stop 99 has no record
    Network net = LoopNetwork();
    net.stops[1].lines = {10};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    linia.LoadLine(10);
    linia.SetStop(6);
    RouteListingInfo info;
    int variant = 1;
    // Occurrence 2 and variant 1 differ from the values a successful SetStop leaves, so a failing
    // call that reset them before looking for the record would be caught.
    linia.RouteListing(variant, 2, info);

    EXPECT_EQ(ErrorOf([&] { linia.SetStop(99); }), "Brak danych przystanku w pliku !");
    EXPECT_EQ(linia.CurrentStop(), 6);
    EXPECT_EQ(linia.StopRecordData().StopNumber(), 6);
    EXPECT_EQ(linia.StopRecordData().Name(), "Bema");
    EXPECT_EQ(linia.CurrentOccurrence(), 2);
    EXPECT_EQ(linia.CurrentVariant(), 1);
    EXPECT_EQ(linia.CountOccurrences(), 2);
    std::vector<ElementListyLinii> lines;
    linia.LinesAtCurrentStop(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].lineNumber, 10);
}

TEST(Linia, MissingRecordsRaiseTheirOwnTexts)
{
    OpenedNetwork network(LoopNetwork());
    TLinia& linia = network.Linia();
    std::vector<ElementListyLinii> lines;
    struct Case {
        const char* what;
        std::function<void()> action;
        std::string message;
    };
    const Case cases[] = {
        {"LoadLine", [&] { linia.LoadLine(99); }, "Brak Danych Lini w pliku !"},
        {"SetStop", [&] { linia.SetStop(99); }, "Brak danych przystanku w pliku !"},
        {"LinesAtStop", [&] { LinesAtStop(99, lines, network.Plik()); }, "Brak danych przystanku w pliku !"},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(c.action(), EBrakDanych) << c.what;
        EXPECT_EQ(ErrorOf(c.action), c.message) << c.what;
    }
    EXPECT_TRUE(lines.empty());
}

TEST(Linia, FailedLoadLineLeavesNoLineAndKeepsTheLastListings)
{
    Network net = LoopNetwork();
    net.lines[0].departures[0] = {At(8, 0, 1)};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    linia.LoadLine(10);
    linia.SetStop(6);
    RouteListingInfo info;
    int variant = 1;
    // rows and departures are spans over storage they do not own, while listing is a copied
    // string. Comparing them after the failed load shows whether LoadLine touched that storage.
    const std::span<ListaPrzys> rows = linia.RouteListing(variant, 2, info);
    const std::string listing = ListingText(rows);
    const std::span<const HourEntry> departures = linia.Departures(0);
    ASSERT_EQ(DeparturesText(departures), "8:06b");

    EXPECT_EQ(ErrorOf([&] { linia.LoadLine(99); }), "Brak Danych Lini w pliku !");
    EXPECT_TRUE(linia.RouteNames().empty());
    EXPECT_EQ(linia.RouteStopCount(), 0);
    EXPECT_EQ(linia.VariantCount(), 0);
    EXPECT_EQ(linia.CurrentLineNumber(), 0);
    EXPECT_EQ(linia.CountOccurrences(), 0);
    EXPECT_EQ(linia.OffsetAtStop(1, 6, 2), -1);
    // The window may still draw what it was given last.
    EXPECT_EQ(ListingText(rows), listing);
    EXPECT_EQ(DeparturesText(departures), "8:06b");
    EXPECT_EQ(linia.CurrentStop(), 6);

    linia.LoadLine(10);
    EXPECT_EQ(linia.RouteStopCount(), 5);
    EXPECT_EQ(linia.VariantCount(), 2);
    EXPECT_EQ(linia.CountOccurrences(), 2);
}

TEST(Linia, LinesAtStopSkipsMissingLinesAndStopsAtTheEnd)
{
    // stop 1 lists 12, 99 (no record), 7, then -1, then 8 (after the end)
    // stop 2 lists line 7 in its first 99 slots and line 8 in the 100th
    Network net;
    LineData seven = MakeLine(7, {1}, {{0}});
    seven.name = "7 pospieszna";
    seven.endStops = "Rynek - Dworzec";
    seven.routeDescription = "przez Most";
    net.lines = {seven, MakeLine(8, {1}, {{0}}), MakeLine(12, {1}, {{0}})};
    net.stops = {MakeStop(1, "Rynek", {12, 99, 7, -1, 8}), MakeStop(2, "Most", std::vector<std::int32_t>(99, 7))};
    net.stops[1].lines.push_back(8);
    OpenedNetwork network(net);

    std::vector<ElementListyLinii> lines = {{1, "przed", "", ""}};
    LinesAtStop(1, lines, network.Plik());
    EXPECT_EQ(LinesText(lines), "1|przed||\n"
                                "12|12|Trasa 12|Pocz\xB9tek - Koniec\n"
                                "7|7 pospieszna|przez Most|Rynek - Dworzec\n");

    TLinia& linia = network.Linia();
    linia.SetStop(1);
    std::vector<ElementListyLinii> current;
    linia.LinesAtCurrentStop(current);
    EXPECT_EQ(LinesText(current), LinesText(std::vector<ElementListyLinii>(lines.begin() + 1, lines.end())));

    lines.clear();
    LinesAtStop(2, lines, network.Plik());
    ASSERT_EQ(lines.size(), 99u);
    for (const ElementListyLinii& line : lines)
        EXPECT_EQ(line.lineNumber, 7);

    // Written over: a list kept from call to call holds exactly the lines,
    // whatever it held before, longer or shorter; empty after the error.
    std::vector<ElementListyLinii> kept(100, {5, std::string(150, 'x'), std::string(150, 'y'), std::string(150, 'z')});
    // The list held 100 entries with long strings and has to shrink to 2. The next call grows it
    // to 99 and the one after shrinks it again, and nothing of an older entry may remain in the
    // strings or at the end.
    ListLinesAtStop(1, kept, network.Plik());
    EXPECT_EQ(LinesText(kept), LinesText(current));
    ListLinesAtStop(2, kept, network.Plik());
    EXPECT_EQ(LinesText(kept), LinesText(lines));
    linia.ListLinesAtCurrentStop(kept);
    EXPECT_EQ(LinesText(kept), LinesText(current));
    // On a missing stop the list is emptied as well as the error raised, so the lines of the
    // former stop do not stay in it.
    EXPECT_THROW(ListLinesAtStop(99, kept, network.Plik()), EBrakDanych);
    EXPECT_TRUE(kept.empty());
}

TEST(Linia, DeparturesAreMovedToTheStopInTimeOrder)
{
    // route:     1  2  3
    //   A:       0 12 20
    //   B:      -2 15 30
    // working days: 7:55 A (marks 0x05), 7:52 B, 23:50 B, 24:10 A, 6:00 B (marks 0x80), 5:00 A
    // Saturdays: none (the first entry ends the table)
    // At the stop the runs read in time order, those after midnight (24:10
    // stored, 23:50 pushed past it) at the end; 7:55 A and 7:52 B both reach
    // stop 2 at 8:07 and keep their stored order.
    Network net;
    net.stops = NumberedStops(1, 3);
    net.lines = {MakeLine(10, {1, 2, 3}, {{0, 12, 20}, {-2, 15, 30}})};
    net.lines[0].departures[0] = {At(7, 55, 0, 0x05), At(7, 52, 1),      At(23, 50, 1),
                                  At(24, 10, 0),      At(6, 0, 1, 0x80), At(5, 0, 0)};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    linia.LoadLine(10);

    struct Case {
        std::int32_t stop;
        DayType day;
        std::string departures;
    };
    // Stop 2 adds 12 minutes to A and 15 to B: 7:55 + 12 and 7:52 + 15 are both 8:07. 23:50 + 15
    // passes midnight and prints as 0:05, yet it stays after 8:07 because the order is that of the
    // times before they are folded into one day. At stop 1 B has -2, so its three runs are
    // missing.
    const Case cases[] = {
        {1, 0, "5:00a 7:55a/05 0:10a"},
        {2, 0, "5:12a 6:15b/80 8:07a/05 8:07b 0:05b 0:22a"},
        {3, 0, "5:20a 6:30b/80 8:15a/05 8:22b 0:20b 0:30a"},
        {2, 1, ""},
        {2, 2, ""},
        {2, 3, ""},
    };
    for (const Case& c : cases) {
        linia.SetStop(c.stop);
        EXPECT_EQ(DeparturesText(linia.Departures(c.day)), c.departures) << "stop " << c.stop << " day " << c.day;
    }
}

TEST(Linia, DeparturesLeaveOutRunsThatDoNotServeThePassage)
{
    // route:     5  6  7  6  5
    //   A:       0  2  4 -2  8
    //   B:       0  2  4  6  8
    //   C absent; D filled after it (no variant)
    // working days at 8:00 of variants A, B, 12, C, D and 255; then the end
    // entry and a 9:00 A that is no longer a departure
    Network net = LoopNetwork();
    net.lines[0].variants.push_back({});
    net.lines[0].variants.push_back({0, 1, 2, 3, 4});
    // Hour 30 is the end entry; unlike 24 to 29 it is not a time after midnight. The 9:00 run
    // behind it is of variant A, which serves Bema, so it would show if reading went on.
    net.lines[0].departures[0] = {At(8, 0, 0), At(8, 0, 1),   At(8, 0, 12), At(8, 0, 2),
                                  At(8, 0, 3), At(8, 0, 255), At(30, 0),    At(9, 0, 0)};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    linia.LoadLine(10);
    linia.SetStop(6);

    EXPECT_EQ(DeparturesText(linia.Departures(0)), "8:02a 8:02b");
    RouteListingInfo info;
    int variant = 1;
    // RouteListing also selects the passage that Departures uses. At passage 2 A has -2 and B has
    // 6, which leaves a single run.
    linia.RouteListing(variant, 2, info);
    // A serves the first passage of Bema only.
    EXPECT_EQ(DeparturesText(linia.Departures(0)), "8:06b");
    variant = 0;
    linia.RouteListing(variant, 1, info);
    EXPECT_EQ(DeparturesText(linia.Departures(0)), "8:02a 8:02b");
    // The variant of the route listing does not filter the departures.
    variant = 1;
    linia.RouteListing(variant, 1, info);
    EXPECT_EQ(DeparturesText(linia.Departures(0)), "8:02a 8:02b");
}

TEST(Linia, FullTablesHaveNoEndEntry)
{
    // route: 1 2; variant A: 0 1; every table holds its full number of entries
    Network net;
    net.stops = NumberedStops(1, 2);
    net.lines = {MakeLine(10, {1, 2}, {{0, 1}})};
    // Entry i leaves ten minutes after the one before, starting at 5:00, and the day type is added
    // to the minute so that the tables differ. Entry 99 of day 0 has hour 5 + 16 = 21 and minute 3
    // * 10 = 30. The times rise with i and stay below 24:00, so sorting keeps the stored order.
    for (DayType day = 0; day < kDayTypeCount; ++day)
        for (int i = 0; i < DayTableCapacity(day); ++i)
            net.lines[0].departures[static_cast<std::size_t>(day)].push_back(At(5 + i / 6, i % 6 * 10 + day, 0));
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    linia.LoadLine(10);
    linia.SetStop(2);

    // The capacities are written out and not taken from DayTableCapacity, so a change of that
    // function does not change the expectation along with it.
    const int capacities[] = {100, 70, 70, 50};
    for (DayType day = 0; day < kDayTypeCount; ++day) {
        const int capacity = capacities[day];
        const std::span<const HourEntry> departures = linia.Departures(day);
        ASSERT_EQ(static_cast<int>(departures.size()), capacity) << "day " << day;
        const int last = capacity - 1;
        // The whole last entry is compared, moved by the 1 minute that A needs to stop 2. For day
        // 3 last is 49: hour 5 + 8 = 13, minute 10 + 3 + 1 = 14.
        EXPECT_EQ(departures.back(), At(5 + last / 6, last % 6 * 10 + day + 1, 0)) << "day " << day;
    }
}

TEST(Linia, DayTypeOutsideTheFourKeepsThePreviousList)
{
    Network net = LoopNetwork();
    net.lines[0].departures[0] = {At(8, 0, 1), At(9, 0, 1)};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    linia.LoadLine(10);
    linia.SetStop(7);
    const std::span<const HourEntry> previous = linia.Departures(0);
    ASSERT_EQ(DeparturesText(previous), "8:04b 9:04b");

    // previous is a view of a list it does not own. A day type outside 0 to 3 must give an empty
    // span without clearing or rebuilding what that view shows.
    for (DayType day : {4, -1, 255}) {
        EXPECT_TRUE(linia.Departures(day).empty()) << "day " << day;
        EXPECT_EQ(DeparturesText(previous), "8:04b 9:04b") << "day " << day;
    }
}

TEST(ShiftTime, WrapsAroundMidnight)
{
    struct Case {
        int hour;
        int minute;
        std::int64_t shift;
        const char* time;
    };
    // The result is time plus shift modulo 1440, never negative. 255:255 is 15555 minutes, and
    // 15555 - 10 * 1440 = 1155 is 19:15. A negative remainder is raised by a day: 0:00 less 1
    // gives 1439, which is 23:59. With 255:255 and INT64_MAX the plain sum would leave the 64-bit
    // range, so the shift has to be reduced before it is added: 1155 + 1087 - 1440 = 802 is 13:22.
    const Case cases[] = {
        // the route hint's shifts
        {10, 0, -60, "9:00"},
        {10, 5, -10, "9:55"},
        {0, 5, -10, "23:55"},
        {7, 30, 600, "17:30"},
        // midnight and whole days
        {23, 50, 15, "0:05"},
        {23, 59, 1, "0:00"},
        {0, 0, -1, "23:59"},
        {0, 0, -1440, "0:00"},
        {0, 0, 1440 * 3 + 1, "0:01"},
        {12, 0, -1440 * 5 - 1, "11:59"},
        // hours 24 to 29 are folded into the day
        {24, 10, 0, "0:10"},
        {24, 0, -1, "23:59"},
        {29, 59, 0, "5:59"},
        {29, 59, 1, "6:00"},
        // fields out of range in broken data
        {10, 75, 0, "11:15"},
        {30, 0, 0, "6:00"},
        {255, 255, 0, "19:15"},
        {0, 0, INT32_MAX, "2:07"},
        {0, 0, INT32_MIN, "21:52"},
        {0, 0, INT64_MAX, "18:07"},
        {0, 0, INT64_MIN, "5:52"},
        {255, 255, INT64_MAX, "13:22"},
    };
    for (const Case& c : cases) {
        // Variant 3 and marks 0x81 are not zero, so a ShiftTime that cleared or rewrote them would
        // fail below.
        HourEntry entry = At(c.hour, c.minute, 3, 0x81);
        ShiftTime(entry, c.shift);
        EXPECT_EQ(TimeText(entry.hour, entry.minute), c.time) << c.hour << ":" << c.minute << " by " << c.shift;
        EXPECT_EQ(entry.variant, 3);
        EXPECT_EQ(entry.marks, 0x81);
    }
}

TEST(TimeText, HourWithoutLeadingZeroAndTwoDigitMinute)
{
    // The minute needs its leading zero, or this would read 7:5. The hour is not padded, and hour
    // 0 still prints one digit.
    EXPECT_EQ(TimeText(7, 5), "7:05");
    EXPECT_EQ(TimeText(13, 45), "13:45");
    EXPECT_EQ(TimeText(0, 0), "0:00");
    EXPECT_EQ(TimeText(23, 59), "23:59");
    EXPECT_EQ(TimeText(10, 10), "10:10");
}

TEST(Linia, RouteListingOfTheLoop)
{
    // The loop: 5 Aleje, 6 Bema, 7 Centrum, 6 Bema, 5 Aleje; A skips the
    // second Bema, B serves all. The stop is Bema.
    OpenedNetwork network(LoopNetwork());
    TLinia& linia = network.Linia();
    linia.LoadLine(10);
    linia.SetStop(6);

    struct Case {
        int variantIn;
        int occurrence;
        int variantOut;
        std::string listing;
        std::int32_t chosenRow;
        bool served;
    };
    // Each row reads name, stop number/passage, minutes from the chosen stop and mark. B has 6 at
    // the second Bema, so its first row is 0 - 6 = -6 and its last 8 - 6 = 2. With -1 the choice
    // depends on the passage: passage 2 gives B, while passage 3 is served by none and falls back
    // to A, listed by its own offsets.
    const Case cases[] = {
        {1, 2, 1, "Aleje 5/1 -6 <\nBema 6/1 -4 <\nCentrum 7/1 -2 <\nBema 6/2 0 =\nAleje 5/2 2 >\n", 3, true},
        {1, 1, 1, "Aleje 5/1 -2 <\nBema 6/1 0 =\nCentrum 7/1 2 >\nBema 6/2 4 >\nAleje 5/2 6 >\n", 1, true},
        {0, 1, 0, "Aleje 5/1 -2 <\nBema 6/1 0 =\nCentrum 7/1 2 >\nAleje 5/2 6 >\n", 1, true},
        // A does not serve the second Bema: its own offsets, all before
        {0, 2, 0, "Aleje 5/1 0 <\nBema 6/1 2 <\nCentrum 7/1 4 <\nAleje 5/2 8 <\n", -1, false},
        // -1 asks for the first variant serving the passage
        {-1, 2, 1, "Aleje 5/1 -6 <\nBema 6/1 -4 <\nCentrum 7/1 -2 <\nBema 6/2 0 =\nAleje 5/2 2 >\n", 3, true},
        {-1, 1, 0, "Aleje 5/1 -2 <\nBema 6/1 0 =\nCentrum 7/1 2 >\nAleje 5/2 6 >\n", 1, true},
        {-1, 3, 0, "Aleje 5/1 0 <\nBema 6/1 2 <\nCentrum 7/1 4 <\nAleje 5/2 8 <\n", -1, false},
    };
    for (const Case& c : cases) {
        RouteListingInfo info;
        int variant = c.variantIn;
        const std::string listing = ListingText(linia.RouteListing(variant, c.occurrence, info));
        const std::string what =
            "variant " + std::to_string(c.variantIn) + " occurrence " + std::to_string(c.occurrence);
        EXPECT_EQ(variant, c.variantOut) << what;
        EXPECT_EQ(listing, c.listing) << what;
        EXPECT_EQ(info.chosenRow, c.chosenRow) << what;
        EXPECT_EQ(info.served, c.served) << what;
        // Passages are counted on the route, so this stays 2 even for A, which serves only one of
        // them, and for a request of passage 3.
        EXPECT_EQ(info.occurrenceCount, 2) << what;
        EXPECT_EQ(linia.CurrentOccurrence(), c.occurrence) << what;
        EXPECT_EQ(linia.CurrentVariant(), c.variantOut) << what;
    }
}

TEST(Linia, ListingsFollowEachNewlyLoadedLine)
{
    // line 10, the loop: 5 Aleje, 6 Bema, 7 Centrum, 6 Bema, 5 Aleje
    // line 11: 6 Bema, 5 Aleje; A: 0 3; departures 7:00, 7:30
    // line 12: 7 Centrum, 42 (no stop record), 6 Bema; A: 0 4 9; departure 8:00
    Network net = LoopNetwork();
    net.lines[0].departures[0] = {At(6, 0, 1)};
    net.lines.push_back(MakeLine(11, {6, 5}, {{0, 3}}));
    net.lines.back().departures[0] = {At(7, 0), At(7, 30)};
    net.lines.push_back(MakeLine(12, {7, 42, 6}, {{0, 4, 9}}));
    net.lines.back().departures[0] = {At(8, 0)};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    // The stop is chosen before any line is loaded and is not chosen again, so the listings below
    // depend on LoadLine keeping it.
    linia.SetStop(6);

    struct Case {
        std::int32_t line;
        std::string listing;  // variant -1, occurrence 1
        std::string departures;
        std::string lastStopOfA;  // name/number/occurrence
        int occurrences;
    };
    const Case cases[] = {
        {10, "Aleje 5/1 -2 <\nBema 6/1 0 =\nCentrum 7/1 2 >\nAleje 5/2 6 >\n", "6:02b", "Aleje/5/2", 2},
        {11, "Bema 6/1 0 =\nAleje 5/1 3 >\n", "7:00a 7:30a", "Aleje/5/1", 1},
        {12, "Centrum 7/1 -9 <\nBrak danych przystanku! (42) 42/1 -5 <\nBema 6/1 0 =\n", "8:09a", "Bema/6/1", 1},
        {10, "Aleje 5/1 -2 <\nBema 6/1 0 =\nCentrum 7/1 2 >\nAleje 5/2 6 >\n", "6:02b", "Aleje/5/2", 2},
    };
    for (const Case& c : cases) {
        linia.LoadLine(c.line);
        RouteListingInfo info;
        int variant = -1;
        EXPECT_EQ(ListingText(linia.RouteListing(variant, 1, info)), c.listing) << "line " << c.line;
        EXPECT_EQ(info.occurrenceCount, c.occurrences) << "line " << c.line;
        EXPECT_EQ(DeparturesText(linia.Departures(0)), c.departures) << "line " << c.line;
        std::string name;
        std::int32_t number = 0;
        int occurrence = 0;
        linia.LastStopOfVariant(0, name, number, occurrence);
        EXPECT_EQ(name + "/" + std::to_string(number) + "/" + std::to_string(occurrence), c.lastStopOfA)
            << "line " << c.line;
    }

    // A line that is not there leaves nothing of the last one.
    EXPECT_THROW(linia.LoadLine(99), EBrakDanych);
    EXPECT_EQ(linia.OffsetAtStop(0, 6, 1), -1);
    EXPECT_EQ(linia.CountOccurrences(), 0);
    EXPECT_EQ(linia.StopName(6), "");
}

TEST(Linia, RouteListingMarksEveryRowAtTheChosenOffsetAndChoosesTheLast)
{
    // route: 1 2 3 4; variant A: 0 1 1 3; the stop is 2
    Network net;
    net.stops = NumberedStops(1, 4);
    net.lines = {MakeLine(10, {1, 2, 3, 4}, {{0, 1, 1, 3}})};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    linia.LoadLine(10);
    linia.SetStop(2);
    RouteListingInfo info;
    int variant = 0;
    // The mark follows from the difference alone: P2 and P3 both have offset 1, so both read 0 and
    // are marked as at the stop. chosenRow takes the later one, index 2, though the chosen stop
    // itself is in row 1.
    EXPECT_EQ(ListingText(linia.RouteListing(variant, 1, info)), "P1 1/1 -1 <\nP2 2/1 0 =\nP3 3/1 0 =\nP4 4/1 2 >\n");
    EXPECT_EQ(info.chosenRow, 2);
    EXPECT_TRUE(info.served);
    EXPECT_EQ(info.occurrenceCount, 1);
}

TEST(Linia, LastStopOfVariant)
{
    // line 10, route: 1 2 3 4 5
    //   A:  0  5  9 -2 -2
    //   B:  0  1  2  3  4
    //   C: -2 -2 -2          (serves nothing: position 0)
    //   D:  0 -2  1 -1  7    (ends at position 2)
    //   E absent; F filled after it (no variant)
    // line 20, the loop 5 6 7 6 5 with variant A: 0 2 4 6 -2
    Network net;
    net.stops = NumberedStops(1, 7);
    net.lines = {MakeLine(10, {1, 2, 3, 4, 5},
                          {{0, 5, 9, -2, -2}, {0, 1, 2, 3, 4}, {-2, -2, -2}, {0, -2, 1, -1, 7}, {}, {0, 1}}),
                 MakeLine(20, {5, 6, 7, 6, 5}, {{0, 2, 4, 6, -2}})};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();

    struct Case {
        std::int32_t line;
        int variant;
        std::string name;
        std::int32_t number;
        int occurrence;
    };
    const Case cases[] = {
        {10, 0, "P3", 3, 1},   {10, 1, "P5", 5, 1},   {10, 2, "P1", 1, 1},  {10, 3, "P3", 3, 1},
        {20, 0, "P6", 6, 2},   {10, 4, "x", 77, -1},  {10, 5, "x", 77, -1}, {10, 9, "x", 77, -1},
        {10, 10, "x", 77, -1}, {10, -1, "x", 77, -1}, {20, 1, "x", 77, -1},
    };
    for (const Case& c : cases) {
        linia.LoadLine(c.line);
        std::string name = "x";
        std::int32_t number = 77;
        int occurrence = 0;
        linia.LastStopOfVariant(c.variant, name, number, occurrence);
        const std::string what = "line " + std::to_string(c.line) + " variant " + std::to_string(c.variant);
        EXPECT_EQ(name, c.name) << what;
        EXPECT_EQ(number, c.number) << what;
        EXPECT_EQ(occurrence, c.occurrence) << what;
    }
}

TEST(Linia, CountOccurrencesStopsAtTheRoutesEnd)
{
    // route: 1 2 1 3 1, then -1, then 2 in the slot after the end
    Network net;
    net.stops = NumberedStops(1, 4);
    net.lines = {MakeLine(10, {1, 2, 1, 3, 1, -1, 2}, {{0, 1, 2, 3, 4}})};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    linia.LoadLine(10);
    ASSERT_EQ(linia.RouteStopCount(), 5);

    // The 2 behind the -1 is not part of the route, so stop 2 counts once. Stop 4 has a record but
    // is not on the route, so choosing it works and the count is 0.
    const std::pair<std::int32_t, int> cases[] = {{1, 3}, {2, 1}, {3, 1}, {4, 0}};
    for (const auto& [stop, count] : cases) {
        linia.SetStop(stop);
        EXPECT_EQ(linia.CountOccurrences(), count) << "stop " << stop;
        RouteListingInfo info;
        int variant = 0;
        linia.RouteListing(variant, 1, info);
        EXPECT_EQ(info.occurrenceCount, count) << "stop " << stop;
    }
}
