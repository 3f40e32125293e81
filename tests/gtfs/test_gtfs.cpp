// A GTFS feed turned into timetable files: small feeds built in the test,
// converted, written, checked, and read back through the program's own file
// accessor and line timetable, every kept trip at every stop on every day
// type within the difference that the report gives.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "check/network_check.h"
#include "gtfs/gtfs_calendar.h"
#include "gtfs/gtfs_convert.h"
#include "gtfs/gtfs_feed.h"
#include "gtfs/gtfs_source.h"
#include "tests/support/fixture.h"
#include "tests/support/gtfs_fixture.h"
#include "tests/support/linia_support.h"
#include "text/cp1250.h"

namespace {

// A fixture converted: its feed written as CSV files, read, converted, and
// the network written as l.dat and p.dat.
struct Converted {
    TempDir dir;
    GtfsConversion result;

    std::filesystem::path Out() const { return dir.Path() / "out"; }
    const Network& network() const { return result.network; }
    const GtfsReport& report() const { return result.report; }
};

std::unique_ptr<Converted> Convert(const GtfsFiles& files, const GtfsOptions& options)
{
    auto converted = std::make_unique<Converted>();
    files.WriteFolder(converted->dir.Path() / "feed");
    converted->result = ConvertGtfsFeed(GtfsSource(converted->dir.Path() / "feed"), options);
    std::filesystem::create_directories(converted->Out());
    WriteNetwork(converted->result.network, converted->Out());
    // Whatever the conversion makes breaks no rule of the files.
    EXPECT_EQ(CheckNetworkFiles(converted->Out() / "l.dat", converted->Out() / "p.dat"), std::vector<std::string>{});
    return converted;
}

// Converted, and every trip of the fixture read back where the feed has it.
std::unique_ptr<Converted> ConvertAndReadBack(const GtfsFixture& fixture, GtfsOptions options = {})
{
    GtfsOptions withDays = fixture.Options();
    withDays.toleranceMinutes = options.toleranceMinutes;
    auto converted = Convert(fixture.Files(), withDays);
    ExpectShownAsInFeed(fixture, converted->result, converted->Out());
    return converted;
}

// The route of a line, one row per position: the stop's name (UTF-8) and each
// variant's cell: minutes, "-" where it passes, "." after its row's end.
std::string RouteText(const Network& network, const LineData& line)
{
    std::string text;
    for (std::size_t p = 0; p < line.route.size(); ++p) {
        for (const StopData& stop : network.stops)
            if (stop.number == line.route[p])
                text += Utf8FromCp1250(stop.name);
        for (const std::vector<std::int32_t>& row : line.variants)
            text += p >= row.size() ? " ." : row[p] == kNotServed ? " -" : " " + std::to_string(row[p]);
        text += "\n";
    }
    return text;
}

std::vector<std::string> LineNames(const Network& network)
{
    std::vector<std::string> names;
    for (const LineData& line : network.lines)
        names.push_back(Utf8FromCp1250(line.name));
    return names;
}

bool Contains(const std::vector<std::string>& lines, const std::string& piece)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(piece) != std::string::npos; });
}

// Stops of a plain street: A Rynek, B Polna, C Las, D Dworzec, E Zajezdnia.
GtfsFixture Street()
{
    GtfsFixture fixture;
    fixture.stops = {{"A", "Rynek"}, {"B", "Polna"}, {"C", "Las"}, {"D", "Dworzec"}, {"E", "Zajezdnia"}};
    return fixture;
}

}  // namespace

TEST(GtfsConversion, BothDirectionsInOneRecordMeetAStopTwice)
{
    // route 1: out A B C D at 8:00 and 9:00, back D C B A at 8:30, 3 minutes a stop
    //   route:   A  B  C  D  C  B  A
    //   a:       0  3  6  9
    //   b:       -  -  -  0  3  6  9
    GtfsFixture fixture = Street();
    fixture.routes = {{"R1", "1"}};
    fixture.AddTrip("out1", "R1", "WD", 0, {"A", "B", "C", "D"}, T(8, 0));
    fixture.AddTrip("out2", "R1", "WD", 0, {"A", "B", "C", "D"}, T(9, 0));
    fixture.AddTrip("back", "R1", "WD", 1, {"D", "C", "B", "A"}, T(8, 30));
    fixture.AddTrip("sat", "R1", "SA", 0, {"A", "B", "C", "D"}, T(10, 0));
    const auto converted = ConvertAndReadBack(fixture);

    const Network& network = converted->network();
    ASSERT_EQ(network.lines.size(), 1u);
    const LineData& line = network.lines[0];
    EXPECT_EQ(line.name, "1");
    EXPECT_EQ(line.endStops, "Rynek - Dworzec");
    EXPECT_EQ(RouteText(network, line), "Rynek 0 -\n"
                                        "Polna 3 -\n"
                                        "Las 6 -\n"
                                        "Dworzec 9 0\n"
                                        "Las . 3\n"
                                        "Polna . 6\n"
                                        "Rynek . 9\n");
    EXPECT_EQ(DeparturesText(line.departures[0]), "8:00a 8:30b 9:00a");
    EXPECT_EQ(DeparturesText(line.departures[1]), "10:00a");
    EXPECT_TRUE(line.departures[2].empty());
    EXPECT_EQ(converted->report().linesOfRoute.at("R1"), std::vector<std::int32_t>{1});
    EXPECT_EQ(converted->report().largestDifferenceSeconds, 0);

    // At Polna the program offers both passages, each with its own departures.
    OpenedNetwork opened(network);
    TLinia& linia = opened.Linia();
    linia.LoadLine(1);
    std::int32_t polna = 0;
    for (const StopData& stop : network.stops)
        if (stop.name == "Polna")
            polna = stop.number;
    linia.SetStop(polna);
    EXPECT_EQ(linia.CountOccurrences(), 2);
    for (const auto& [occurrence, departures] :
         std::vector<std::pair<int, std::string>>{{1, "8:03a 9:03a"}, {2, "8:36b"}}) {
        int variant = -1;
        RouteListingInfo info;
        linia.RouteListing(variant, occurrence, info);
        EXPECT_EQ(DeparturesText(linia.Departures(0)), departures) << occurrence;
    }
}

TEST(GtfsConversion, TheReportSaysWhatWasKept)
{
    GtfsFixture fixture = Street();
    fixture.routes = {{"R1", "1"}, {"R9", "9"}};
    fixture.services.push_back({"NEVER", {}, false});
    fixture.AddTrip("out", "R1", "WD", 0, {"A", "B"}, T(8, 0));
    fixture.AddTrip("never", "R9", "NEVER", 0, {"A", "B"}, T(8, 0));
    const auto converted = ConvertAndReadBack(fixture);
    EXPECT_EQ(converted->report().Text(),
              "Reference days: working days Monday 2024-09-02 to Friday 2024-09-06, Saturday 2024-09-07, Sunday "
              "2024-09-08, holiday Friday 2024-11-01\n"
              "\n"
              "Kept:\n"
              "  1 of 2 routes, as 1 line record\n"
              "  1 of 2 trips\n"
              "  2 stop records for the 2 GTFS stops that the runs serve\n"
              "  departures: 1 on working days, 0 on Saturdays, 0 on Sundays, 0 on holidays; every one can be reached "
              "from the lines listed at its stops\n"
              "\n"
              "Merged:\n"
              "  (nothing)\n"
              "\n"
              "Split:\n"
              "  (nothing)\n"
              "\n"
              "Approximated:\n"
              "  (nothing)\n"
              "\n"
              "Left out:\n"
              "  1 route has no run on the reference days: \"9\" (route_id R9)\n"
              "  1 trip does not run on any of the reference days\n"
              "\n"
              "Marks:\n"
              "  (nothing)\n"
              "\n"
              "Largest difference between a GTFS stop time and the time shown: 0 minutes (every time is shown as the "
              "feed gives it)\n");
}

TEST(GtfsConversion, ALoopAndAPatternThatSkipsStops)
{
    // route 2, no directions: the loop A B C D A, and A C D A skipping B
    //   route:  A  B  C  D  A
    //   a:      0  3  6  9 12
    //   b:      0  -  3  6  9
    GtfsFixture fixture = Street();
    fixture.routes = {{"R2", "2"}};
    fixture.AddTrip("loop1", "R2", "WD", -1, {"A", "B", "C", "D", "A"}, T(6, 0));
    fixture.AddTrip("loop2", "R2", "WD", -1, {"A", "B", "C", "D", "A"}, T(7, 0));
    fixture.AddTrip("short", "R2", "SU", -1, {"A", "C", "D", "A"}, T(6, 30));
    const auto converted = ConvertAndReadBack(fixture);
    ASSERT_EQ(converted->network().lines.size(), 1u);
    const LineData& line = converted->network().lines[0];
    EXPECT_EQ(RouteText(converted->network(), line), "Rynek 0 0\n"
                                                     "Polna 3 -\n"
                                                     "Las 6 3\n"
                                                     "Dworzec 9 6\n"
                                                     "Rynek 12 9\n");
    EXPECT_EQ(DeparturesText(line.departures[0]), "6:00a 7:00a");
    EXPECT_EQ(DeparturesText(line.departures[2]), "6:30b");
    EXPECT_EQ(DeparturesText(line.departures[3]), "6:30b");  // SU runs on the holiday too
}

TEST(GtfsConversion, TimesPastMidnight)
{
    // Runs of the working day's service after midnight: one that starts at
    // 23:50 and ends at 0:02, one that starts at 24:30, and those at 30:10,
    // 47:00, 49:00 and 99:00, which hours 24 to 29 cannot hold: each at its
    // time of day, and the report says so, as it is.
    GtfsFixture fixture = Street();
    fixture.routes = {{"N", "N1"}};
    fixture.AddTrip("late", "N", "WD", 0, {"A", "B", "C", "D", "E"}, T(23, 50));
    fixture.AddTrip("night", "N", "WD", 0, {"A", "B", "C", "D", "E"}, T(24, 30));
    fixture.AddTrip("dawn", "N", "WD", 0, {"A", "B", "C", "D", "E"}, T(30, 10));
    fixture.AddTrip("d47", "N", "WD", 0, {"A", "B", "C", "D", "E"}, T(47, 0));
    fixture.AddTrip("d49", "N", "WD", 0, {"A", "B", "C", "D", "E"}, T(49, 0));
    fixture.AddTrip("d99", "N", "WD", 0, {"A", "B", "C", "D", "E"}, T(99, 0));
    const auto converted = ConvertAndReadBack(fixture);
    const LineData& line = converted->network().lines[0];
    EXPECT_EQ(DeparturesText(line.departures[0]), "1:00a 3:00a 6:10a 23:00a 23:50a 24:30a");
    EXPECT_EQ(converted->report().largestDifferenceSeconds, 0);
    EXPECT_TRUE(Contains(converted->report().approximated,
                         "4 departures start at 30:00 or later, past the 29:59 that a departure table holds: each is "
                         "stored at its time of day, 1 to 4 days before the feed's time (99:00 of \"N1\" as 3:00, "
                         "49:00 of \"N1\" as 1:00, 47:00 of \"N1\" as 23:00, ...)"))
        << converted->report().Text();
    EXPECT_TRUE(converted->report().Text().ends_with(
        "Largest difference between a GTFS stop time and the time shown: 0 minutes in the time of day; 4 departures "
        "from 30:00 on are shown 1 to 4 days before the feed's time (see Approximated)\n"))
        << converted->report().Text();

    // At Zajezdnia, 12 minutes on: 0:02, 0:42, 1:12, 3:12, 6:22 and 23:12.
    OpenedNetwork opened(converted->network());
    TLinia& linia = opened.Linia();
    linia.LoadLine(1);
    linia.SetStop(converted->network().stops.back().number);
    ASSERT_EQ(converted->network().stops.back().name, "Zajezdnia");
    EXPECT_EQ(DeparturesText(linia.Departures(0)), "1:12a 3:12a 6:22a 23:12a 0:02a 0:42a");
}

TEST(GtfsConversion, MorePatternsThanVariantsMakeMoreRecords)
{
    // Twelve runs of A B C D E, each with its own minutes between stops (1 to
    // 12): twelve patterns, two records of at most ten variants.
    GtfsFixture fixture = Street();
    fixture.routes = {{"R3", "3"}};
    for (int gap = 1; gap <= 12; ++gap)
        fixture.AddTrip("t" + std::to_string(gap), "R3", "WD", 0, {"A", "B", "C", "D", "E"}, T(5 + gap, 0), gap);
    const auto exact = ConvertAndReadBack(fixture);
    EXPECT_EQ(LineNames(exact->network()), (std::vector<std::string>{"3 (1)", "3 (2)"}));
    EXPECT_EQ(exact->network().lines[0].variants.size(), 10u);
    EXPECT_EQ(exact->network().lines[1].variants.size(), 2u);
    EXPECT_EQ(exact->report().split,
              std::vector<std::string>{"route \"3\" (route_id R3): split by patterns: 12 patterns (a record holds 10 "
                                       "variants); records 1 \"3 (1)\", 2 \"3 (2)\""});
    EXPECT_EQ(exact->report().largestDifferenceSeconds, 0);
    EXPECT_NE(exact->network().lines[0].notes.find("Linia 3 ma 2 rozk\xB3"
                                                   "ady: 3 (1), 3 (2)."),
              std::string::npos);

    // Runs whose minutes differ by at most 8 from another's share its variant:
    // gaps 1-3, 4-6, 7-9 and 10-12, four variants in one record.
    GtfsOptions near;
    near.toleranceMinutes = 8;
    const auto merged = ConvertAndReadBack(fixture, near);
    EXPECT_EQ(LineNames(merged->network()), std::vector<std::string>{"3"});
    EXPECT_EQ(merged->network().lines[0].variants,
              (std::vector<std::vector<std::int32_t>>{
                  {0, 1, 2, 3, 4}, {0, 4, 8, 12, 16}, {0, 7, 14, 21, 28}, {0, 10, 20, 30, 40}}));
    EXPECT_EQ(merged->report().largestDifferenceSeconds, 8 * 60);
    EXPECT_TRUE(Contains(merged->report().merged, "8 runs are shown with the minutes of a run of the same stops"));
    EXPECT_NE(merged->report().Text().find("Largest difference between a GTFS stop time and the time shown: 8 "
                                           "minutes, trip t3 at its stop 5 \"Zajezdnia\": the feed says 8:12, the "
                                           "program shows 8:04"),
              std::string::npos)
        << merged->report().Text();
}

TEST(GtfsConversion, MoreRunsThanATableHolds)
{
    // Route 4 runs 70 times each way on working days: 140 do not fit one
    // table of 100, so each direction gets its record. Route 5 runs 130 times
    // one way on working days and 75 times on Saturdays: two records, each
    // with half of the runs of each day type in order of time.
    GtfsFixture fixture = Street();
    fixture.routes = {{"R4", "4"}, {"R5", "5"}};
    for (int i = 0; i < 70; ++i) {
        fixture.AddTrip("out" + std::to_string(i), "R4", "WD", 0, {"A", "B", "C"}, T(5, 0) + i * 10 * 60).headsign =
            "Las";
        fixture.AddTrip("back" + std::to_string(i), "R4", "WD", 1, {"C", "B", "A"}, T(5, 5) + i * 10 * 60).headsign =
            "Rynek";
    }
    for (int i = 0; i < 130; ++i)
        fixture.AddTrip("w" + std::to_string(i), "R5", "WD", 0, {"A", "D", "E"}, T(4, 0) + i * 7 * 60);
    for (int i = 0; i < 75; ++i)
        fixture.AddTrip("s" + std::to_string(i), "R5", "SA", 0, {"A", "D", "E"}, T(5, 0) + i * 10 * 60);
    const auto converted = ConvertAndReadBack(fixture);
    const Network& network = converted->network();

    EXPECT_EQ(LineNames(network), (std::vector<std::string>{"4 kier. Las", "4 kier. Rynek", "5 (1)", "5 (2)"}));
    std::vector<std::size_t> sizes;
    for (const LineData& line : network.lines)
        sizes.push_back(line.departures[0].size() * 1000 + line.departures[1].size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{70000, 70000, 65037, 65038}));
    EXPECT_EQ(converted->report().linesOfRoute.at("R5"), (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(converted->report().split,
              (std::vector<std::string>{
                  "route \"4\" (route_id R4): split by direction: 140 working-day departures (a record holds 100); "
                  "records 1 \"4 kier. Las\", 2 \"4 kier. Rynek\"",
                  "route \"5\" (route_id R5): split by time of day: 130 working-day departures (a record holds "
                  "100), 75 Saturday departures (a record holds 70); records 3 \"5 (1)\", 4 \"5 (2)\""}));
    // Each part says which runs it holds.
    EXPECT_NE(network.lines[3].notes.find("Ten rozk\xB3"
                                          "ad: dni robocze 11:35\x96"
                                          "19:03; soboty 11:10\x96"
                                          "17:20; "
                                          "niedziele \x96; \x9Cwi\xEAta \x96."),
              std::string::npos)
        << Utf8FromCp1250(network.lines[3].notes);
}

TEST(GtfsConversion, EveryRecordOfADirectionSplitByPatternsSaysWhatItHolds)
{
    // Route 3 out A B C D E with twelve patterns (1 to 12 minutes between
    // stops, at 6:00 to 17:00), back E D C B A with one: the way out needs
    // two records of at most ten variants, by patterns only.
    GtfsFixture fixture = Street();
    fixture.routes = {{"R3", "3"}};
    for (int gap = 1; gap <= 12; ++gap)
        fixture.AddTrip("t" + std::to_string(gap), "R3", "WD", 0, {"A", "B", "C", "D", "E"}, T(5 + gap, 0), gap);
    fixture.AddTrip("back", "R3", "WD", 1, {"E", "D", "C", "B", "A"}, T(7, 0));
    for (int i = 0; i < 100; ++i)
        fixture.AddTrip("b" + std::to_string(i), "R3", "WD", 1, {"E", "D", "C", "B", "A"}, T(5, 0) + i * 600);
    const auto converted = ConvertAndReadBack(fixture);
    const Network& network = converted->network();
    ASSERT_EQ(LineNames(network),
              (std::vector<std::string>{"3 kier. Zajezdnia (1)", "3 kier. Zajezdnia (2)", "3 kier. Rynek"}));
    EXPECT_TRUE(Contains(converted->report().split, "; the direction to Zajezdnia also by patterns; records"))
        << converted->report().split[0];
    // The list of lines at a stop tells the two apart by their hours.
    EXPECT_EQ(Utf8FromCp1250(network.lines[0].endStops), "Rynek - Zajezdnia (dni robocze 6:00–15:00)");
    EXPECT_EQ(Utf8FromCp1250(network.lines[1].endStops), "Rynek - Zajezdnia (dni robocze 16:00–17:00)");
    EXPECT_EQ(Utf8FromCp1250(network.lines[2].endStops), "Zajezdnia - Rynek");
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(Utf8FromCp1250(network.lines[i].notes)
                      .rfind("Ten rozkład: kursy z Rynek do Zajezdnia; dni robocze " +
                                 std::string(i == 0 ? "6:00–15:00" : "16:00–17:00") +
                                 "; soboty –; niedziele –; święta –.\r\n",
                             0),
                  0u)
            << Utf8FromCp1250(network.lines[i].notes);
}

TEST(GtfsConversion, LongRunsOfManyPatternsSayWhereEveryVariantGoesOn)
{
    // Route 7: eight patterns of the same 130 stops (1 to 8 minutes apart),
    // each cut into two pieces of 65, with a description of 450 bytes. The
    // first record says in one line where all eight go on, names the
    // route's records, and the description alone gives way, as reported.
    GtfsFixture fixture;
    std::vector<std::string> ids;
    for (int i = 1; i <= 130; ++i) {
        ids.push_back("S" + std::to_string(i));
        fixture.stops.push_back({ids.back(), "Przystanek " + std::to_string(1000 + i)});
    }
    fixture.routes = {{"R7", "7"}};
    for (int gap = 1; gap <= 8; ++gap)
        fixture.AddTrip("t" + std::to_string(gap), "R7", "WD", 0, ids, T(5, 0) + gap * 60, gap);
    GtfsFiles files = fixture.Files();
    files.files["routes.txt"] =
        "route_id,agency_id,route_short_name,route_long_name,route_type,route_desc\nR7,A,7,,3," +
        std::string(450, 'o') + "\n";
    const auto converted = Convert(files, fixture.Options());
    ExpectShownAsInFeed(fixture, converted->result, converted->Out());
    const Network& network = converted->network();
    ASSERT_EQ(LineNames(network), (std::vector<std::string>{"7 (1)", "7 (2)"}));
    const std::string notes = Utf8FromCp1250(network.lines[0].notes);
    EXPECT_EQ(notes.substr(0, notes.find("\r\nooo")),
              "Ten rozkład: kursy z Przystanek 1001 do Przystanek 1065; dni robocze 5:01–5:08; soboty –; niedziele –; "
              "święta –.\r\n"
              "Kursy wariantów a–h jadą dalej od przystanku Przystanek 1066: rozkład 7 (2).\r\n"
              "Linia 7 ma 2 rozkłady: 7 (1), 7 (2).");
    EXPECT_EQ(network.lines[0].notes.size(), 500u);
    EXPECT_TRUE(notes.ends_with("o..."));
    EXPECT_EQ(
        converted->report().approximated,
        std::vector<std::string>{"2 line records' notes (Uwagi) do not fit their 500 bytes: the route description "
                                 "(route_desc) is cut at its end: 1 \"7 (1)\", 2 \"7 (2)\""});
}

namespace {

// Route 7: ten runs over the first 100 + k * `step` (k 0 to 9) of the same
// stops, each cut in two, the first pieces going on where their halves end.
std::unique_ptr<Converted> TenLongRuns(int step)
{
    GtfsFixture fixture;
    std::vector<std::string> ids;
    for (int i = 1; i <= 100 + 9 * step; ++i) {
        ids.push_back("S" + std::to_string(i));
        fixture.stops.push_back({ids.back(), "Przystanek " + std::to_string(1000 + i)});
    }
    fixture.routes = {{"R7", "7"}};
    for (int k = 0; k < 10; ++k)
        fixture.AddTrip("t" + std::to_string(k), "R7", "WD", 0, {ids.begin(), ids.begin() + 100 + k * step},
                        T(5, 0) + k * 60, 1);
    return ConvertAndReadBack(fixture);
}

}  // namespace

TEST(GtfsConversion, WhereTenVariantsGoOnIsWrittenShortRatherThanCut)
{
    // Going on at ten stops, one by one: shorter still, by the record they go on as.
    {
        const auto converted = TenLongRuns(2);
        const std::string notes = Utf8FromCp1250(converted->network().lines[0].notes);
        EXPECT_NE(notes.find("\r\nDalej jako 7 (2): a od Przystanek 1051; b od Przystanek 1052; c od Przystanek "
                             "1053; d od Przystanek 1054; e od Przystanek 1055; f od Przystanek 1056; g od Przystanek "
                             "1057; h od Przystanek 1058; i od Przystanek 1059; j od Przystanek 1060.\r\nLinia 7 ma 2 "
                             "rozkłady: 7 (1), 7 (2)."),
                  std::string::npos)
            << notes;
        EXPECT_LE(converted->network().lines[0].notes.size(), 500u);
    }
    // Going on at five stops, two by two: too many words in the long form.
    const auto converted = TenLongRuns(1);
    const Network& network = converted->network();
    ASSERT_EQ(LineNames(network), (std::vector<std::string>{"7 (1)", "7 (2)"}));
    const std::string notes = Utf8FromCp1250(network.lines[0].notes);
    EXPECT_NE(notes.find("\r\nWarianty a, b dalej od Przystanek 1051: 7 (2).\r\nWarianty c, d dalej od Przystanek "
                         "1052: 7 (2).\r\nWarianty e, f dalej od Przystanek 1053: 7 (2).\r\nWarianty g, h dalej od "
                         "Przystanek 1054: 7 (2).\r\nWarianty i, j dalej od Przystanek 1055: 7 (2).\r\nLinia 7 ma 2 "
                         "rozkłady: 7 (1), 7 (2)."),
              std::string::npos)
        << notes;
    EXPECT_LE(network.lines[0].notes.size(), 500u);
    EXPECT_EQ(
        converted->report().approximated,
        std::vector<std::string>{"1 line record's notes (Uwagi) do not fit their 500 bytes: where the runs go on "
                                 "is written short (\"Warianty a–e dalej od ...\", \"Dalej jako ...\"): 1 \"7 (1)\""});
}

TEST(GtfsConversion, DirectionsToOneHeadsignAreToldApart)
{
    // A loop both ways, A B C A and A C B A, 60 runs each, both to "Okrężna":
    // the directions end at one stop too, so the way back is named so.
    GtfsFixture fixture = Street();
    fixture.routes = {{"R", "7"}};
    for (int i = 0; i < 60; ++i) {
        fixture.AddTrip("cw" + std::to_string(i), "R", "WD", 0, {"A", "B", "C", "A"}, T(5, 0) + i * 900).headsign =
            "Okr\xC4\x99\xC5\xBCna";
        fixture.AddTrip("ccw" + std::to_string(i), "R", "WD", 1, {"A", "C", "B", "A"}, T(5, 5) + i * 900).headsign =
            "Okr\xC4\x99\xC5\xBCna";
    }
    const auto converted = ConvertAndReadBack(fixture);
    EXPECT_EQ(LineNames(converted->network()), (std::vector<std::string>{"7 kier. Rynek", "7 kier. Rynek (powrót)"}));
}

TEST(GtfsConversion, MarksSayWhatGtfsSaysOfARun)
{
    // Working-day runs of route 6 over A B:
    //   7:00 every working day, accessible      → n
    //   8:00 every working day
    //   9:00 Monday to Thursday and 9:00 Friday, both accessible: one run, every working day → n
    //  10:00 Fridays only                       → y
    //  11:00 and 12:00 Monday to Thursday       → x, the more common set of days
    GtfsFixture fixture = Street();
    fixture.routes = {{"R6", "6"}};
    fixture.services = {{"WD", {0, 1, 2, 3, 4}, false}, {"MT", {0, 1, 2, 3}, false}, {"FR", {4}, false}};
    fixture.AddTrip("t7", "R6", "WD", 0, {"A", "B"}, T(7, 0)).wheelchair = 1;
    fixture.AddTrip("t8", "R6", "WD", 0, {"A", "B"}, T(8, 0)).wheelchair = 2;
    fixture.AddTrip("t9a", "R6", "MT", 0, {"A", "B"}, T(9, 0)).wheelchair = 1;
    fixture.AddTrip("t9b", "R6", "FR", 0, {"A", "B"}, T(9, 0)).wheelchair = 1;
    fixture.AddTrip("t10", "R6", "FR", 0, {"A", "B"}, T(10, 0));
    fixture.AddTrip("t11", "R6", "MT", 0, {"A", "B"}, T(11, 0));
    fixture.AddTrip("t12", "R6", "MT", 0, {"A", "B"}, T(12, 0));
    const auto converted = ConvertAndReadBack(fixture);
    const Network& network = converted->network();
    EXPECT_EQ(DeparturesText(network.lines[0].departures[0]), "7:00a/01 8:00a 9:00a/01 10:00a/04 11:00a/02 12:00a/02");
    EXPECT_EQ(network.header.marks[0], (MarkData{'n', "kurs wykonywany pojazdem niskopod\xB3ogowym, przystosowanym do "
                                                      "przewozu os\xF3"
                                                      "b na w\xF3zkach"}));
    EXPECT_EQ(network.header.marks[1], (MarkData{'x', "kursuje od poniedzia\xB3ku do czwartku"}));
    EXPECT_EQ(network.header.marks[2], (MarkData{'y', "kursuje tylko w pi\xB9tki"}));
    EXPECT_EQ(network.header.marks[3], MarkData{});
    EXPECT_EQ(converted->report().marks,
              (std::vector<std::string>{
                  "n  kurs wykonywany pojazdem niskopodłogowym, przystosowanym do przewozu osób na wózkach "
                  "(wheelchair_accessible = 1): 2 departures",
                  "x  kursuje od poniedziałku do czwartku (runs on working days only on Monday, Tuesday, Wednesday, "
                  "Thursday): 2 departures",
                  "y  kursuje tylko w piątki (runs on working days only on Friday): 1 departure"}));
    EXPECT_TRUE(Contains(converted->report().merged, "1 run shares its pattern and time with another run"));
}

TEST(GtfsConversion, MarksBeyondTheTableAndMarksOfEveryRun)
{
    // Nine sets of working days and accessible runs among others: the mark
    // table has n, six sets of their own and one mark for the rest.
    GtfsFixture fixture = Street();
    fixture.routes = {{"R7", "7"}};
    const std::vector<std::set<int>> sets = {{0}, {1}, {2}, {3}, {4}, {0, 1}, {1, 2}, {2, 3}, {3, 4}};
    fixture.services.clear();
    for (std::size_t s = 0; s < sets.size(); ++s) {
        fixture.services.push_back({"S" + std::to_string(s), sets[s], false});
        fixture
            .AddTrip("t" + std::to_string(s), "R7", "S" + std::to_string(s), 0, {"A", "B"},
                     T(6 + static_cast<int>(s), 0))
            .wheelchair = s % 2 ? 1 : 0;
    }
    const auto converted = ConvertAndReadBack(fixture);
    const Network& network = converted->network();
    EXPECT_EQ(network.header.marks[0].letter, 'n');
    EXPECT_EQ(network.header.marks[7], (MarkData{'q', "kursuje tylko w niekt\xF3re dni robocze"}));
    for (const HourEntry& departure : network.lines[0].departures[0])
        EXPECT_NE(departure.marks & 0xFE, 0) << static_cast<int>(departure.hour);
    EXPECT_EQ(std::count_if(network.lines[0].departures[0].begin(), network.lines[0].departures[0].end(),
                            [](const HourEntry& entry) { return entry.marks & 0x80; }),
              3);

    // Every run accessible and on every working day: no mark, a line in the notes.
    GtfsFixture all = Street();
    all.routes = {{"R7", "7"}};
    all.AddTrip("t1", "R7", "WD", 0, {"A", "B"}, T(6, 0)).wheelchair = 1;
    const auto allAccessible = ConvertAndReadBack(all);
    EXPECT_EQ(allAccessible->network().header.marks, (std::array<MarkData, kMarkCount>{}));
    EXPECT_NE(
        allAccessible->network().header.notes.find("Wszystkie kursy wykonywane s\xB9 pojazdami niskopod\xB3ogowymi"),
        std::string::npos);
    EXPECT_EQ(DeparturesText(allAccessible->network().lines[0].departures[0]), "6:00a");
}

TEST(GtfsConversion, StopsOfOneStationOrOneNameAreOneRecord)
{
    // The station ST "Dworzec Główny" with platforms P1 and P2, two stops
    // named Polna, and Crèche, whose è Windows-1250 lacks.
    GtfsFixture fixture;
    fixture.stops = {{"ST", "Dworzec G\xC5\x82\xC3\xB3wny", "", 1},
                     {"P1", "Dworzec G\xC5\x82\xC3\xB3wny peron 1", "ST"},
                     {"P2", "Dworzec G\xC5\x82\xC3\xB3wny peron 2", "ST"},
                     {"N", "Polna"},
                     {"S", "Polna"},
                     {"C", "Cr\xC3\xA8"
                           "che"}};
    fixture.routes = {{"R8", "8"}};
    fixture.AddTrip("out", "R8", "WD", 0, {"P1", "N", "C"}, T(8, 0));
    fixture.AddTrip("back", "R8", "WD", 1, {"C", "S", "P2"}, T(8, 20));
    const auto converted = ConvertAndReadBack(fixture);
    const Network& network = converted->network();
    ASSERT_EQ(network.stops.size(), 3u);
    EXPECT_EQ(network.stops[0].name, "Creche");
    EXPECT_EQ(network.stops[1].name, "Dworzec G\xB3\xF3wny");
    EXPECT_EQ(network.stops[2].name, "Polna");
    EXPECT_EQ(network.stops[1].lines, std::vector<std::int32_t>{1});
    EXPECT_EQ(RouteText(network, network.lines[0]), "Dworzec Główny 0 -\n"
                                                    "Polna 3 -\n"
                                                    "Creche 6 0\n"
                                                    "Polna . 3\n"
                                                    "Dworzec Główny . 6\n");
    EXPECT_EQ(converted->report().merged,
              std::vector<std::string>{"4 GTFS stops share a station, or a name within 300 m, with another and became "
                                       "2 stop records (2 named after their station), for example \"Dworzec "
                                       "Główny\" (stop_id P1, P2), \"Polna\" (stop_id N, S)"});
    EXPECT_EQ(converted->report().approximated,
              std::vector<std::string>{"the character \"è\" (U+00E8) has no Windows-1250 form: written as \"e\" in 1 "
                                       "text, the first stop \"Crèche\" (stop_id C)"});
}

TEST(GtfsConversion, AControlCharacterOfANameIsReportedWithoutIt)
{
    GtfsFixture fixture = Street();
    fixture.stops[0].name = std::string("Ryn\0ek", 6);
    fixture.routes = {{"R1", "1"}};
    fixture.AddTrip("t", "R1", "WD", 0, {"A", "B"}, T(8, 0));
    const auto converted = ConvertAndReadBack(fixture);
    const std::string text = converted->report().Text();
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_NE(text.find("  the control character U+0000: written as \" \" in 1 text, the first stop \"Ryn\\x00ek\" "
                        "(stop_id A)\n"),
              std::string::npos)
        << text;
}

TEST(GtfsConversion, TheReadBackNoticesWhatIsNotAsInTheFeed)
{
    // The check of the tests above, shown to fail where it must: a departure a
    // minute late, and one that is not there.
    GtfsFixture fixture = Street();
    fixture.routes = {{"R1", "1"}};
    fixture.AddTrip("a", "R1", "WD", 0, {"A", "B", "C"}, T(8, 0));
    fixture.AddTrip("b", "R1", "WD", 0, {"A", "B", "C"}, T(9, 0));
    const auto converted = ConvertAndReadBack(fixture);
    for (const auto& spoil :
         std::vector<std::function<void(LineData&)>>{[](LineData& line) { line.departures[0][1].minute = 1; },
                                                     [](LineData& line) { line.departures[0].pop_back(); }}) {
        GtfsConversion spoilt = converted->result;
        spoil(spoilt.network.lines[0]);
        WriteNetwork(spoilt.network, converted->Out());
        ::testing::TestPartResultArray failures;
        {
            const ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            ExpectShownAsInFeed(fixture, spoilt, converted->Out());
        }
        EXPECT_GE(failures.size(), 1);
    }
}

TEST(GtfsConversion, SecondsDwellsAndStopTimesWithoutATime)
{
    // A B C D E every 4 minutes from 8:00, but B at 8:04:30; C with an arrival
    // at 8:07 before its departure at 8:08; D without a time, halfway between
    // C and E.
    GtfsFixture fixture = Street();
    fixture.routes = {{"R1", "1"}};
    FixtureTrip& trip = fixture.AddTrip("t", "R1", "WD", 0, {"A", "B", "C", "D", "E"}, T(8, 0), 4);
    trip.times[1].second = T(8, 4, 30);
    GtfsFiles files = fixture.Files();
    std::string& times = files.files["stop_times.txt"];
    times.replace(times.find("08:08:00,08:08:00"), 17, "08:07:00,08:08:00");
    times.replace(times.find("08:12:00,08:12:00"), 17, ",");
    const auto converted = Convert(files, fixture.Options());
    ExpectShownAsInFeed(fixture, converted->result, converted->Out());

    EXPECT_EQ(converted->network().lines[0].variants, (std::vector<std::vector<std::int32_t>>{{0, 4, 8, 12, 16}}));
    EXPECT_EQ(converted->report().largestDifferenceSeconds, 30);
    EXPECT_EQ(converted->report().approximated,
              (std::vector<std::string>{
                  "1 stop time has seconds: the program shows the minute, without the seconds",
                  "1 stop time has an arrival before the departure: the departure is shown",
                  "1 stop time has no time: each is shown at a time between the stop times around it (by "
                  "shape_dist_traveled where the feed gives it)"}));
    EXPECT_NE(converted->report().Text().find("Largest difference between a GTFS stop time and the time shown: 0.5 "
                                              "minutes, trip t at its stop 2 \"Polna\": the feed says 8:04:30, the "
                                              "program shows 8:04"),
              std::string::npos);
}

TEST(GtfsConversion, RunsOfFrequencies)
{
    // The trip gives the minutes between A, B and C; frequencies.txt runs it
    // every 20 minutes from 6:00 until 7:00.
    GtfsFixture fixture = Street();
    fixture.routes = {{"R1", "1"}};
    fixture.AddTrip("t", "R1", "WD", 0, {"A", "B", "C"}, T(0, 0), 5);
    GtfsFiles files = fixture.Files();
    files.files["frequencies.txt"] = "trip_id,start_time,end_time,headway_secs\nt,06:00:00,07:00:00,1200\n";
    const auto converted = Convert(files, fixture.Options());
    EXPECT_EQ(DeparturesText(converted->network().lines[0].departures[0]), "6:00a 6:20a 6:40a");
    const ShownDepartures shown = ReadBackDepartures(converted->Out());
    EXPECT_EQ(shown.at({1, "Las", 0}), (std::vector<int>{370, 390, 410}));
    EXPECT_EQ(converted->report().kept[1], "1 of 1 trip, making 3 runs (3 of them from frequencies.txt)");
}

TEST(GtfsConversion, ARunOfMoreStopsThanARouteHoldsIsShownInPieces)
{
    // 120 stops a minute apart, twice: pieces of stops 1 to 60 and 61 to
    // 120, each a record of its own. Every stop shows each run once (the
    // joint too), the first piece's notes say where its runs go on, and the
    // two runs joined at one time count once, not once a piece.
    GtfsFixture fixture;
    std::vector<std::string> ids;
    for (int i = 1; i <= 120; ++i) {
        ids.push_back("S" + std::to_string(i));
        fixture.stops.push_back({ids.back(), "Przystanek " + std::to_string(1000 + i)});
    }
    fixture.routes = {{"R", "99"}};
    fixture.AddTrip("long", "R", "WD", 0, ids, T(6, 0), 1);
    fixture.AddTrip("twin", "R", "WD", 0, ids, T(6, 0), 1);
    const auto converted = ConvertAndReadBack(fixture);
    const Network& network = converted->network();
    EXPECT_EQ(LineNames(network), (std::vector<std::string>{"99 (1)", "99 (2)"}));
    EXPECT_EQ(network.lines[0].route.size(), 60u);
    EXPECT_EQ(network.lines[1].route.size(), 60u);
    EXPECT_EQ(DeparturesText(network.lines[1].departures[0]), "7:00a");
    EXPECT_NE(Utf8FromCp1250(network.lines[0].notes)
                  .find("Kursy wariantu a jadą dalej od przystanku Przystanek 1061: "
                        "rozkład 99 (2)."),
              std::string::npos)
        << Utf8FromCp1250(network.lines[0].notes);
    const GtfsReport& report = converted->report();
    EXPECT_TRUE(Contains(report.split, "1 pattern of more than 99 stops shown in pieces of at most 99"));
    EXPECT_EQ(report.merged, std::vector<std::string>{"1 run shares its pattern and time with another run and is one "
                                                      "departure with it (on working days, with their days together)"});

    const ShownDepartures shown = ReadBackDepartures(converted->Out());
    std::map<std::string, std::vector<int>> byStop;
    for (const auto& [key, minutes] : shown)
        for (const int minute : minutes)
            byStop[std::get<1>(key)].push_back(minute);
    ASSERT_EQ(byStop.size(), 120u);
    for (int i = 1; i <= 120; ++i)
        EXPECT_EQ(byStop["Przystanek " + std::to_string(1000 + i)], std::vector<int>{359 + i}) << i;
}

TEST(GtfsConversion, AHolidayInTheWeekIsNoWorkingDay)
{
    // Wednesday 2024-09-04 as the holiday: a run of Wednesdays only is then
    // no working-day run, and one of Monday to Friday runs "on every working day".
    GtfsFixture fixture = Street();
    fixture.routes = {{"R1", "1"}};
    fixture.services = {{"WD", {0, 1, 2, 3, 4}, false}, {"WE", {2}, false}};
    fixture.AddTrip("every", "R1", "WD", 0, {"A", "B"}, T(7, 0));
    fixture.AddTrip("wednesday", "R1", "WE", 0, {"A", "B"}, T(8, 0));
    GtfsOptions options = fixture.Options();
    options.holiday = ParseDate("2024-09-04");
    const auto converted = Convert(fixture.Files(), options);
    const LineData& line = converted->network().lines[0];
    EXPECT_EQ(DeparturesText(line.departures[0]), "7:00a");
    EXPECT_EQ(DeparturesText(line.departures[3]), "7:00a 8:00a");
    EXPECT_EQ(converted->report().days.substr(0, 90),
              "working days Monday 2024-09-02 to Friday 2024-09-06 but Wednesday 2024-09-04 (the holiday)");
}

TEST(GtfsConversion, NothingOnTheReferenceDaysIsAnError)
{
    GtfsFixture fixture = Street();
    fixture.routes = {{"R1", "1"}};
    fixture.AddTrip("t", "R1", "WD", 0, {"A", "B"}, T(7, 0));
    GtfsOptions options = fixture.Options();
    options.week = ParseDate("2025-03-05");  // after the calendar's end
    options.holiday = ParseDate("2025-03-09");
    TempDir dir;
    fixture.Files().WriteFolder(dir.Path());
    try {
        ConvertGtfs(ReadGtfsFeed(GtfsSource(dir.Path())), options);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_TRUE(std::string(error.what())
                        .starts_with("no trip of the feed runs on the reference days (working "
                                     "days Monday 2025-03-03"))
            << error.what();
        EXPECT_TRUE(std::string(error.what()).ends_with("); choose another week with --week")) << error.what();
    }
}
