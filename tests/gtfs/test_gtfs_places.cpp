// Real cities in small: stops of one name far apart, a station where more
// lines call than a stop record lists, a route of many records with a long
// description, and the Polish counts of the notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "check/network_check.h"
#include "gtfs/gtfs_feed.h"
#include "gtfs/gtfs_source.h"
#include "gtfs/gtfs_text.h"
#include "tests/support/fixture.h"
#include "tests/support/gtfs_fixture.h"
#include "text/cp1250.h"

namespace {

struct Converted {
    TempDir dir;
    GtfsConversion result;

    std::filesystem::path Out() const { return dir.Path() / "out"; }
};

// The feed written, read, converted, written as l.dat and p.dat, checked,
// and every trip read back where the feed has it.
std::unique_ptr<Converted> ConvertAndReadBack(const GtfsFixture& fixture, const GtfsFiles& files)
{
    auto converted = std::make_unique<Converted>();
    files.WriteFolder(converted->dir.Path() / "feed");
    converted->result = ConvertGtfsFeed(GtfsSource(converted->dir.Path() / "feed"), fixture.Options());
    std::filesystem::create_directories(converted->Out());
    WriteNetwork(converted->result.network, converted->Out());
    EXPECT_EQ(CheckNetworkFiles(converted->Out() / "l.dat", converted->Out() / "p.dat"), std::vector<std::string>{});
    ExpectShownAsInFeed(fixture, converted->result, converted->Out());
    return converted;
}

std::vector<std::string> StopNames(const Network& network)
{
    std::vector<std::string> names;
    for (const StopData& stop : network.stops)
        names.push_back(Utf8FromCp1250(stop.name));
    return names;
}

// Every line record is listed at every stop of its route.
void ExpectEveryLineListedAtItsStops(const Network& network)
{
    for (const LineData& line : network.lines)
        for (const std::int32_t stop : line.route) {
            const auto record = std::find_if(network.stops.begin(), network.stops.end(),
                                             [&](const StopData& s) { return s.number == stop; });
            ASSERT_NE(record, network.stops.end());
            EXPECT_NE(std::find(record->lines.begin(), record->lines.end(), line.number), record->lines.end())
                << "line " << line.number << " at " << Utf8FromCp1250(record->name);
        }
}

}  // namespace

TEST(GtfsPlaces, StopsOfOneNameAreOneRecordOnlyWithinWalkingDistance)
{
    //   Polna N and S 150 m apart: one place; Polna F 5 km away, on line 2 only
    //   Las A and B 3 km apart, both on line 1: told apart by where it goes
    //   Dworzec D1 and D2 2 km apart, platforms 1 and 2
    //   Crèche and Creche 100 m apart: written alike, one place
    GtfsFixture fixture;
    fixture.stops = {StopAt("N", "Polna", 0, 0),
                     StopAt("S", "Polna", 0, 150),
                     StopAt("F", "Polna", 5000, 0),
                     StopAt("A", "Las", 1000, 0),
                     StopAt("B", "Las", 4000, 0),
                     StopAt("D1", "Dworzec", -1000, 0),
                     StopAt("D2", "Dworzec", -3000, 0),
                     StopAt("C1",
                            "Cr\xC3\xA8"
                            "che",
                            200, 200),
                     StopAt("C2", "Creche", 200, 300)};
    fixture.stops[5].platform = "1";
    fixture.stops[6].platform = "2";
    fixture.routes = {{"R1", "1"}, {"R2", "2"}};
    fixture.AddTrip("out", "R1", "WD", 0, {"N", "A", "D1", "C1"}, T(8, 0));
    fixture.AddTrip("back", "R1", "WD", 1, {"C2", "D2", "B", "S"}, T(9, 0));
    fixture.AddTrip("far", "R2", "WD", 0, {"F", "C1"}, T(8, 0));
    const auto converted = ConvertAndReadBack(fixture, fixture.Files());
    const Network& network = converted->result.network;
    EXPECT_EQ(StopNames(network),
              (std::vector<std::string>{"Creche", "Dworzec (peron 1)", "Dworzec (peron 2)", "Las (do: Creche)",
                                        "Las (do: Polna)", "Polna (linia 1)", "Polna (linia 2)"}));
    const GtfsReport& report = converted->result.report;
    EXPECT_EQ(report.merged, (std::vector<std::string>{
                                 "2 GTFS stops share a station, or a name within 300 m, with another and became 1 stop "
                                 "record, for example \"Polna (linia 1)\" (stop_id N, S)",
                                 "2 GTFS stops within 300 m of another whose name differs from theirs only in "
                                 "characters that Windows-1250 writes alike became 1 stop record, for example "
                                 "\"Crèche\" and \"Creche\" (stop_id C1, C2)"}));
    EXPECT_EQ(report.split, (std::vector<std::string>{
                                "6 stop records share their name with GTFS stops more than 300 m away and are told "
                                "apart by their platform, their own name, the lines that call there, where those go, "
                                "or a number, for example \"Dworzec (peron 1)\" (stop_id D1), \"Dworzec (peron 2)\" "
                                "(stop_id D2), \"Las (do: Crèche)\" (stop_id A)"}));
}

TEST(GtfsPlaces, StopsOfOneNameAreToldApartOneByOne)
{
    //   Canal St CU and CD 400 m apart, both on lines 1 and 2: uptown at CU,
    //   downtown at CD, told apart by where the lines go; CE 5 km away, where
    //   lines 1 and 2 end, left alone, keeps the name
    //   125 St S1 on line 1, S2 on lines 2 and 3, S3 on 4, 5 and 6: by their
    //   lines; S4 and S5 both on line 7 to Alfa: by a number, they alone
    //   Las L1 to L12 on line 8, a kilometre apart: numbers that sort in order
    GtfsFixture fixture;
    fixture.stops = {StopAt("CU", "Canal St", 0, 0),    StopAt("CD", "Canal St", 0, 400),
                     StopAt("CE", "Canal St", 0, 5000), StopAt("A", "Alfa", 1000, 0),
                     StopAt("B", "Beta", -1000, 0),     StopAt("K", "Koniec", 30000, 0)};
    for (int i = 1; i <= 5; ++i)
        fixture.stops.push_back(StopAt("S" + std::to_string(i), "125 St", 5000, 1000.0 * i));
    std::vector<std::string> las;
    for (int i = 1; i <= 12; ++i) {
        las.push_back("L" + std::to_string(i));
        fixture.stops.push_back(StopAt(las.back(), "Las", 10000, 1000.0 * i));
    }
    las.push_back("K");
    for (int r = 1; r <= 8; ++r)
        fixture.routes.push_back({"R" + std::to_string(r), std::to_string(r)});
    for (const char* route : {"R1", "R2"}) {
        fixture.AddTrip(std::string(route) + "up", route, "WD", 0, {"B", "CU", "A"}, T(8, 0)).headsign = "Uptown";
        fixture.AddTrip(std::string(route) + "down", route, "WD", 1, {"A", "CD", "B"}, T(9, 0)).headsign = "Downtown";
        fixture.AddTrip(std::string(route) + "end", route, "WD", 0, {"A", "CE"}, T(10, 0));
    }
    const std::vector<std::pair<std::string, std::string>> at125 = {
        {"R1", "S1"}, {"R2", "S2"}, {"R3", "S2"}, {"R4", "S3"}, {"R5", "S3"}, {"R6", "S3"}, {"R7", "S4"}, {"R7", "S5"}};
    for (std::size_t i = 0; i < at125.size(); ++i)
        fixture.AddTrip("s" + std::to_string(i), at125[i].first, "WD", 0, {at125[i].second, "A"}, T(10, 0));
    fixture.AddTrip("las", "R8", "WD", 0, las, T(11, 0));
    const auto converted = ConvertAndReadBack(fixture, fixture.Files());
    EXPECT_EQ(StopNames(converted->result.network), (std::vector<std::string>{"125 St (1)",
                                                                              "125 St (2)",
                                                                              "125 St (linia 1)",
                                                                              "125 St (linie 2, 3)",
                                                                              "125 St (linie 4, 5, 6)",
                                                                              "Alfa",
                                                                              "Beta",
                                                                              "Canal St",
                                                                              "Canal St (kier. Downtown)",
                                                                              "Canal St (kier. Uptown)",
                                                                              "Koniec",
                                                                              "Las (01)",
                                                                              "Las (02)",
                                                                              "Las (03)",
                                                                              "Las (04)",
                                                                              "Las (05)",
                                                                              "Las (06)",
                                                                              "Las (07)",
                                                                              "Las (08)",
                                                                              "Las (09)",
                                                                              "Las (10)",
                                                                              "Las (11)",
                                                                              "Las (12)"}));
    const std::map<std::string, std::int32_t>& number = converted->result.stopNumbers;
    EXPECT_LT(number.at("S4"), number.at("S5"));
    EXPECT_LT(number.at("L2"), number.at("L10"));
}

TEST(GtfsPlaces, AMergeByNameIsNeverWiderThanWalkingDistance)
{
    //   Rynek X1, X2, X3 in a row 250 m apart: X1 and X2 one record, X3 500 m
    //   from X1 another (no chain of 500 m)
    //   Polna P1 and P3 400 m apart, P2 between them, which no run serves:
    //   two records (a stop without runs joins nothing)
    GtfsFixture fixture;
    fixture.stops = {StopAt("X1", "Rynek", 0, 0),      StopAt("X2", "Rynek", 0, 250),
                     StopAt("X3", "Rynek", 0, 500),    StopAt("P1", "Polna", 2000, 0),
                     StopAt("P2", "Polna", 2000, 200), StopAt("P3", "Polna", 2000, 400)};
    fixture.routes = {{"R1", "1"}};
    fixture.AddTrip("t", "R1", "WD", 0, {"X1", "X2", "X3", "P1", "P3"}, T(8, 0));
    const auto converted = ConvertAndReadBack(fixture, fixture.Files());
    const std::map<std::string, std::int32_t>& number = converted->result.stopNumbers;
    EXPECT_EQ(number.at("X1"), number.at("X2"));
    EXPECT_NE(number.at("X1"), number.at("X3"));
    EXPECT_NE(number.at("P1"), number.at("P3"));
    EXPECT_FALSE(number.contains("P2"));
    EXPECT_EQ(converted->result.network.stops.size(), 4u);
    EXPECT_EQ(converted->result.report.merged.size(), 1u);
    EXPECT_NE(converted->result.report.merged[0].find("(stop_id X1, X2)"), std::string::npos)
        << converted->result.report.merged[0];
}

TEST(GtfsPlaces, EveryLineCanBeReachedAtACrowdedStation)
{
    // 110 routes from the station Rondo, the odd ones from its platform A,
    // the even ones from B, to the one stop Pętla: Rondo becomes a record
    // per platform; Pętla, one GTFS stop, lists 99 of its 110 lines.
    GtfsFixture fixture;
    fixture.stops = {{"RO", "Rondo", "", 1}, {"PA", "Rondo", "RO"}, {"PB", "Rondo", "RO"}, {"PE", "P\xC4\x99tla"}};
    fixture.stops[1].platform = "A";
    fixture.stops[2].platform = "B";
    for (int r = 1; r <= 110; ++r) {
        const std::string id = "R" + std::to_string(r);
        fixture.routes.emplace_back(id, std::to_string(r));
        fixture.AddTrip("t" + std::to_string(r), id, "WD", 0, {r % 2 ? "PA" : "PB", "PE"}, T(6, r % 60));
    }
    const auto converted = ConvertAndReadBack(fixture, fixture.Files());
    const Network& network = converted->result.network;
    EXPECT_EQ(StopNames(network), (std::vector<std::string>{"Pętla", "Rondo (peron A)", "Rondo (peron B)"}));
    EXPECT_EQ(network.stops[1].lines.size(), 55u);
    EXPECT_EQ(network.stops[2].lines.size(), 55u);
    EXPECT_EQ(network.stops[0].lines.size(), 99u);
    Network allListed = network;
    allListed.lines.resize(99);
    ExpectEveryLineListedAtItsStops(allListed);

    const GtfsReport& report = converted->result.report;
    EXPECT_EQ(report.split, std::vector<std::string>{"stop \"Rondo\": more line records call there than a stop record "
                                                     "lists (99), so each of its 2 GTFS stops is a record of its own: "
                                                     "\"Rondo (peron A)\" (stop_id PA), \"Rondo (peron B)\" (stop_id "
                                                     "PB)"});
    EXPECT_EQ(report.kept[3], "departures: 110 on working days, 0 on Saturdays, 0 on Sundays, 0 on holidays; 11 "
                              "departures at stops cannot be reached from the lines listed there (see Left out)");
    EXPECT_EQ(report.leftOut,
              (std::vector<std::string>{"stop \"Pętla\": more line records call there than its record lists (99) and "
                                        "it is one GTFS stop, so its list leaves out 11 line records: 100, 101, 102, "
                                        "103, 104, 105, 106, 107, 108, 109, 110",
                                        "11 departures at those stops cannot be reached from the stop's list of "
                                        "lines"}));
}

TEST(GtfsPlaces, NotesPutTheRecordsOwnContentFirst)
{
    // Route 5, A to B every 3 minutes from 0:00 on working days: 480 runs,
    // five records of 96 split by time, each with a description of 450
    // bytes. Each record's notes start with its own hours and name the
    // others as one range; the description gives way at the end, reported.
    GtfsFixture fixture;
    fixture.stops = {{"A", "Rynek"}, {"B", "Las"}};
    fixture.routes = {{"R5", "5"}};
    for (int i = 0; i < 480; ++i)
        fixture.AddTrip("t" + std::to_string(i), "R5", "WD", 0, {"A", "B"}, i * 180);
    GtfsFiles files = fixture.Files();
    files.files["routes.txt"] = "route_id,agency_id,route_short_name,route_long_name,route_type,route_desc\n"
                                "R5,A,5,,3," +
                                std::string(450, 'o') + "\n";
    const auto converted = ConvertAndReadBack(fixture, files);
    const Network& network = converted->result.network;
    ASSERT_EQ(network.lines.size(), 5u);
    for (std::size_t i = 0; i < network.lines.size(); ++i) {
        const std::string notes = Utf8FromCp1250(network.lines[i].notes);
        SCOPED_TRACE(notes);
        EXPECT_EQ(notes.rfind("Ten rozkład: dni robocze ", 0), 0u);
        EXPECT_NE(notes.find("\r\nLinia 5 ma 5 rozkładów: 5 (1)–(5).\r\nooo"), std::string::npos);
        EXPECT_EQ(network.lines[i].notes.size(), 500u);
    }
    EXPECT_EQ(Utf8FromCp1250(network.lines[0].notes)
                  .rfind("Ten rozkład: dni robocze 0:00–4:45; soboty –; "
                         "niedziele –; święta –.\r\n",
                         0),
              0u);
    EXPECT_EQ(converted->result.report.approximated,
              std::vector<std::string>{"5 line records' notes (Uwagi) do not fit their 500 bytes: the route "
                                       "description (route_desc) is cut at its end: 1 \"5 (1)\", 2 \"5 (2)\", 3 "
                                       "\"5 (3)\", 4 \"5 (4)\", 5 \"5 (5)\""});
}

TEST(GtfsPlaces, PolishCountsTakeTheFormOfTheirNumber)
{
    const std::vector<std::pair<std::size_t, std::string>> cases = {
        {0, "0 rozkładów"},     {1, "1 rozkład"},       {2, "2 rozkłady"},    {4, "4 rozkłady"},
        {5, "5 rozkładów"},     {11, "11 rozkładów"},   {12, "12 rozkładów"}, {14, "14 rozkładów"},
        {20, "20 rozkładów"},   {21, "21 rozkładów"},   {22, "22 rozkłady"},  {34, "34 rozkłady"},
        {101, "101 rozkładów"}, {112, "112 rozkładów"}, {122, "122 rozkłady"}};
    for (const auto& [count, text] : cases)
        EXPECT_EQ(PolishCount(count, "rozkład", "rozkłady", "rozkładów"), text) << count;
}
