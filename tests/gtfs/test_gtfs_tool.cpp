// trbdat gtfs and trbdat check run as a person runs them: a zipped feed in
// the CSV that feeds are written in, the report, the files opened by the
// program's own reader, and the faults that stop it before anything is written.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <fstream>

#include "tests/support/fixture.h"
#include "tests/support/gtfs_fixture.h"
#include "tests/support/linia_support.h"
#include "tests/support/tool_run.h"

using namespace Qt::StringLiterals;

namespace {

QString Q(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// A feed as feeds come: a byte-order mark, CR LF line ends, columns in an
// order of their own, quoted fields with commas and quotes, names in UTF-8.
// Route 1 goes Dworzec Główny - Rynek, "Stary" - Łąkowa and back.
GtfsFiles WildFeed()
{
    // Trip a runs D, R, L and trip b runs L, R, D, so stop R is passed once each way, at 7:04 and
    // at 7:26. The files are keyed by name, so a test can take one out before the feed is written.
    GtfsFiles files;
    // The mark stands in a literal of its own because a hex escape takes in every hex digit after
    // it: joined to agency_name, \xBF would swallow the a. Neither this file nor routes.txt gives
    // an agency_id, which GTFS allows while there is one agency.
    files.files["agency.txt"] = "\xEF\xBB\xBF"
                                "agency_name,agency_url,agency_timezone\r\n"
                                "\"Tarnelskie Linie, sp. z o.o.\",https://example.org,Europe/Warsaw\r\n";
    // In CSV a doubled quote inside a quoted field is one quote, so the second row's name reads
    // Rynek, "Stary", comma included. The lookup by name in the first test needs exactly that
    // text.
    files.files["stops.txt"] = "\xEF\xBB\xBF"
                               "stop_lat,stop_lon,stop_name,stop_id\r\n"
                               "51.1,19.1,\"Dworzec G\xC5\x82\xC3\xB3wny\",D\r\n"
                               "51.2,19.2,\"Rynek, \"\"Stary\"\"\",R\r\n"
                               "51.3,19.3,\xC5\x81\xC4\x85kowa,L\r\n";
    files.files["routes.txt"] = "route_type,route_long_name,route_short_name,route_id\r\n"
                                "3,\"Dworzec - \xC5\x81\xC4\x85kowa\",1,R1\r\n";
    files.files["trips.txt"] = "direction_id,trip_id,service_id,route_id\r\n0,a,W,R1\r\n1,b,W,R1\r\n";
    files.files["stop_times.txt"] = "stop_sequence,departure_time,arrival_time,stop_id,trip_id\r\n"
                                    "1,07:00:00,07:00:00,D,a\r\n2,07:04:00,07:04:00,R,a\r\n3,07:10:00,07:10:00,L,a\r\n"
                                    "1,07:20:00,07:20:00,L,b\r\n2,07:26:00,07:26:00,R,b\r\n3,07:30:00,07:30:00,D,b\r\n";
    // Service W runs Monday to Friday through 2024, which covers both dates that the first test
    // passes: 2 September is a Monday and 1 November a Friday.
    files.files["calendar.txt"] = "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,"
                                  "end_date\r\nW,1,1,1,1,1,0,0,20240101,20241231\r\n";
    return files;
}

}  // namespace

TEST(GtfsTool, ConvertsAZippedFeedAndTheProgramReadsIt)
{
    TempDir dir;
    WildFeed().WriteZip(dir.Path() / "feed.zip");
    const ToolRun run = Trbdat({u"gtfs"_s, Q(dir.Path() / "feed.zip"), u"-o"_s, Q(dir.Path() / "out"), u"--week"_s,
                                u"2024-09-02"_s, u"--holiday"_s, u"2024-11-01"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Just the beginning is compared, so the reference days themselves are left open. Both
    // directions of route 1 share one line record, and its three stops give three stop records.
    EXPECT_TRUE(run.out.starts_with("GTFS feed " + (dir.Path() / "feed.zip").string() + " written as " +
                                    (dir.Path() / "out" / "l.dat").string() + " (1 line record) and " +
                                    (dir.Path() / "out" / "p.dat").string() + " (3 stop records).\nReference days: "))
        << run.out;
    EXPECT_NE(run.out.find("Largest difference between a GTFS stop time and the time shown: 0 minutes"),
              std::string::npos);

    // The program's reader: the stop of the quoted name, both passages of it.
    OpenedNetwork opened(ReadBytes(dir.Path() / "out" / "l.dat"), ReadBytes(dir.Path() / "out" / "p.dat"));
    StopRecord rynek;
    ASSERT_EQ(opened.Plik().FindStopByName("Rynek, \"Stary\"", rynek), TPlik::ResultFound);
    TLinia& linia = opened.Linia();
    // Choose the line, then the stop: the calls that count occurrences and list departures take
    // neither as an argument. The count is 2 because the one record holds the way out and the way
    // back.
    linia.LoadLine(1);
    linia.SetStop(rynek.StopNumber());
    ASSERT_EQ(linia.CountOccurrences(), 2);
    std::string both;
    for (int occurrence = 1; occurrence <= 2; ++occurrence) {
        int variant = -1;
        RouteListingInfo info;
        linia.RouteListing(variant, occurrence, info);
        both += DeparturesText(linia.Departures(0)) + ";";
    }
    // Trip a leaves R at 07:04:00 and trip b at 07:26:00; the letter after each minute is the
    // variant, a different one for each direction.
    EXPECT_EQ(both, "7:04a;7:26b;");
    FileHeader header;
    opened.Plik().ReadLineHeader(header);
    // The notes are compared as Windows-1250 bytes, where \xB3 is ł. The literal breaks after it
    // because the a and d that follow are hex digits and would join the escape.
    EXPECT_NE(header.Notes().find("Rozk\xB3"
                                  "ad jazdy z danych GTFS: Tarnelskie Linie, sp. z o.o."),
              std::string::npos);

    const ToolRun check = Trbdat({u"check"_s, Q(dir.Path() / "out")});
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.out, (dir.Path() / "out" / "l.dat").string() + " and " + (dir.Path() / "out" / "p.dat").string() +
                             ": no faults found\n");
}

TEST(GtfsTool, AFeedWithoutARequiredFileWritesNothing)
{
    TempDir dir;
    GtfsFiles files = WildFeed();
    files.files.erase("stop_times.txt");
    files.WriteZip(dir.Path() / "feed.zip");
    const ToolRun run = Trbdat({u"gtfs"_s, Q(dir.Path() / "feed.zip"), u"-o"_s, Q(dir.Path() / "out")});
    // Exit code 1 stands for input that was refused or found faulty, against 2 for a wrong command
    // line.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "trbdat: " + (dir.Path() / "feed.zip").string() +
                           ": not a GTFS feed that can be converted: stop_times.txt is missing (it needs stops.txt, "
                           "routes.txt, trips.txt, stop_times.txt, and calendar.txt or calendar_dates.txt)\n");
    EXPECT_EQ(run.out, "");
    // The test never creates out itself, so its absence shows that the tool stopped before making
    // the directory.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out"));
}

TEST(GtfsTool, WrongCommandLines)
{
    TempDir dir;
    WildFeed().WriteFolder(dir.Path() / "feed");
    const QString feed = Q(dir.Path() / "feed"), out = Q(dir.Path() / "out");
    // Each message is the start of the error output, with the usage after it. The value 31 lies
    // one above the allowed 0 to 30, and --week is an option of gtfs that check refuses.
    const std::vector<std::pair<QStringList, std::string>> cases = {
        {{u"gtfs"_s, feed}, "trbdat: gtfs takes one feed and -o DIR"},
        {{u"gtfs"_s, feed, u"-o"_s, out, u"--week"_s, u"next"_s},
         "trbdat: --week: \"next\" is not a date of the form YYYY-MM-DD"},
        {{u"gtfs"_s, feed, u"-o"_s, out, u"--holiday"_s}, "trbdat: --holiday needs a value"},
        {{u"gtfs"_s, feed, u"-o"_s, out, u"--max-difference"_s, u"31"_s},
         "trbdat: --max-difference: \"31\" is not a number of minutes from 0 to 30"},
        {{u"check"_s, feed, feed, feed}, "trbdat: check takes a directory, or the line file and the stop file"},
        {{u"check"_s, u"--week"_s, u"2024-09-02"_s, feed}, "trbdat: unknown option --week"},
    };
    for (const auto& [arguments, message] : cases) {
        const ToolRun run = Trbdat(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.starts_with(message + "\n\nUsage:")) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out"));
    const ToolRun help = Trbdat({u"--help"_s});
    EXPECT_NE(help.out.find("trbdat gtfs FEED -o DIR [--week DATE] [--holiday DATE] [--max-difference MINUTES]"),
              std::string::npos);
}

TEST(GtfsTool, CheckListsTheFaultsOfBrokenFiles)
{
    // Line 12's route names stop 9, which the stop file lacks, and its
    // working-day run is of variant c, which the line lacks.
    Network network;
    network.stops = {MakeStop(1, "Rynek", {12})};
    LineData line = MakeLine(12, {1, 9}, {{0, 4}});
    // The third argument is the variant's index counted from 0, so 2 is variant c, while the line
    // has just index 0, variant a.
    line.departures[0] = {At(7, 5, 2)};
    network.lines = {line};
    TempDir dir;
    WriteNetwork(network, dir.Path());
    const ToolRun run = Trbdat({u"check"_s, Q(dir.Path() / "l.dat"), Q(dir.Path() / "p.dat")});
    EXPECT_EQ(run.exitCode, 1);
    const std::string at = (dir.Path() / "l.dat").string() + " record 1 (line 12 \"12\"): ";
    // Route positions count from 0, so stop 9 in {1, 9} is at position 1; records and departures
    // count from 1, so departures[0] is departure 1. One run must list both faults, the route's
    // before the departure's.
    EXPECT_EQ(run.out, at + "route position 1 holds stop 9, which " + (dir.Path() / "p.dat").string() +
                           " does not have\n" + at +
                           "working-day departure 1 (7:05): it is of variant c, which the line does not have, so the "
                           "program never shows it\n2 faults found\n");
}
