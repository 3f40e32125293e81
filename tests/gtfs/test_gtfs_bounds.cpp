// What a GTFS feed may hold before its reading stops: files, fields and rows
// far larger than any feed's end the reading with the place named, and a
// message shows a long value by its start and its length; only what the
// conversion needs is kept, within a bound that a refusal names; what is no
// feed's text or value is named for what it is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <stdexcept>
#include <string>

#include "gtfs/gtfs_convert.h"
#include "gtfs/gtfs_feed.h"
#include "gtfs/gtfs_source.h"
#include "gtfs/gtfs_time.h"
#include "tests/support/fixture.h"
#include "tests/support/gtfs_fixture.h"

namespace {

// The error of reading the feed with the file replaced, after "<feed>: ".
std::string ReadingError(const std::string& file, const std::string& text, bool zipped)
{
    GtfsFiles files = SmallFeed();
    files.files[file] = text;
    TempDir dir;
    const std::filesystem::path feed = dir.Path() / (zipped ? "feed.zip" : "feed");
    if (zipped)
        files.WriteZip(feed);
    else
        files.WriteFolder(feed);
    try {
        ReadGtfsFeed(GtfsSource(feed));
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        return message.starts_with(feed.string() + ": ") ? message.substr(feed.string().size() + 2) : message;
    }
    return "no error";
}

}  // namespace

TEST(GtfsBounds, FieldsAndRowsFarLongerThanAnyFeedsAreRefusedWithTheirPlace)
{
    const std::string a40(40, 'a');
    // Control bytes are shown as \xNN.
    std::string shownZeros;
    for (int i = 0; i < 40; ++i)
        shownZeros += "\\x00";
    struct Case {
        const char* name;
        std::string text;  // stops.txt
        std::string message;
    };
    const std::vector<Case> cases{
        {"LongField", "stop_id,stop_name\nS1,Rynek\nS2," + std::string(70000, 'a') + "\n",
         "stops.txt line 3 column 2: a field of more than 65536 bytes, longer than any feed needs (it starts \"" + a40 +
             "…\")"},
        // Zeros without a line end: one field without end.
        {"Zeros", "stop_id,stop_name\n" + std::string(1 << 20, '\0'),
         "stops.txt line 2 column 1: a field of more than 65536 bytes, longer than any feed needs (it starts \"" +
             shownZeros + "…\")"},
        {"LongQuotedFieldOverLines",
         "stop_id,stop_name\nS1,\"" + std::string(40000, 'a') + "\n" + std::string(40000, 'a'),
         "stops.txt line 3 column 2: a field of more than 65536 bytes, longer than any feed needs (it starts \"" + a40 +
             "…\")"},
        {"ManyFields", "stop_id,stop_name\nS1" + std::string(2000, ','),
         "stops.txt line 2 column 1001: a row of more than 1000 fields, more than any feed needs"},
        // A long value that a message names shows its start and its length.
        {"LongValueNamed", "stop_id,stop_name,location_type\nS1,A,\nS2,B," + std::string(500, 'x') + "\n",
         "stops.txt line 3, location_type: \"" + std::string(40, 'x') + "…\" (500 bytes) is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadingError("stops.txt", c.text, false), c.message);
    }
}

TEST(GtfsBounds, TextsAndValuesThatNoFeedHasAreNamedForWhatTheyAre)
{
    // UTF-16 of "stop_id,stop_name\nS1,Rynek\nS2,Polna\n", each way.
    const std::string text = "stop_id,stop_name\nS1,Rynek\nS2,Polna\n";
    std::string little = "\xFF\xFE", big, bigWithoutMark;
    for (const char c : text) {
        little += std::string{c, '\0'};
        big += std::string{'\0', c};
    }
    bigWithoutMark = big;
    big = "\xFE\xFF" + big;
    const std::string header = "stop_id,stop_name,stop_lat,stop_lon\nS1,Rynek,52.1,21.0\n";
    struct Case {
        const char* name;
        std::string text;  // stops.txt
        std::string message;
    };
    const std::vector<Case> cases{
        {"Utf16LittleEndian", little,
         "stops.txt: the file is UTF-16 (little-endian) text, and the files of a GTFS feed are UTF-8: save it as "
         "UTF-8"},
        {"Utf16BigEndian", big,
         "stops.txt: the file is UTF-16 (big-endian) text, and the files of a GTFS feed are UTF-8: save it as UTF-8"},
        {"Utf16WithoutMark", bigWithoutMark,
         "stops.txt: the file is UTF-16 (big-endian, without a byte-order mark) text, and the files of a GTFS feed "
         "are UTF-8: save it as UTF-8"},
        // Bad positions are faults of their own, not the lack of a position,
        // even at a stop that no trip uses.
        {"LatitudeBeyondThePole", header + "S2,Polna,-91.5,21.0\n",
         "stops.txt line 3, stop_lat: \"-91.5\" is not a latitude from -90 to 90 degrees"},
        {"HugeLatitude", header + "S2,Polna,1e308,21.0\n",
         "stops.txt line 3, stop_lat: \"1e308\" is not a latitude from -90 to 90 degrees"},
        {"LongitudeAround", header + "S2,Polna,52.0,181\nS3,Las,52.0,21.0\n",
         "stops.txt line 3, stop_lon: \"181\" is not a longitude from -180 to 180 degrees"},
        {"UnusedStopWithABadLatitude", header + "S2,Polna,52.0,21.0\nU1,Unused,-91.5,21.0\n",
         "stops.txt line 4, stop_lat: \"-91.5\" is not a latitude from -90 to 90 degrees"},
        // A control byte of a value is shown as \xNN, never as it is.
        {"NulInAValue", "stop_id,stop_name,location_type\nS1,Rynek,0\nS2,Polna,1" + std::string(1, '\0') + "2\n",
         "stops.txt line 3, location_type: \"1\\x002\" is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadingError("stops.txt", c.text, false), c.message);
    }
}

TEST(GtfsBounds, OnlyTheStopsAndStopTimesThatTheConversionNeedsAreKept)
{
    // T1 runs over P1 (a platform of the station ST, itself a stop of the
    // area AR) and S2; T2 does not run, over S2 and U9. 3,000 stops that no
    // trip names surround them, one with a parent that is not there.
    GtfsFiles files = SmallFeed();
    std::string stops = "stop_id,stop_name,location_type,parent_station,stop_lat,stop_lon\n";
    for (int i = 0; i < 1000; ++i)
        stops += "U" + std::to_string(i) + ",Unused " + std::to_string(i) + ",0,,52.0,21.0\n";
    stops += "S2,Polna,0,,52.1,21.1\nUX,Orphan,0,NOWHERE,,\nP1,Dworzec peron 1,0,ST,52.2,21.2\n";
    for (int i = 1000; i < 2000; ++i)
        stops += "U" + std::to_string(i) + ",Unused " + std::to_string(i) + ",0,AR,52.0,21.0\n";
    stops += "ST,Dworzec,1,AR,52.2,21.2\nAR,Okolice dworca,1,,,\n";
    for (int i = 2000; i < 3000; ++i)
        stops += "U" + std::to_string(i) + ",Unused " + std::to_string(i) + ",0,,52.0,21.0\n";
    files.files["stops.txt"] = stops;
    files.files["trips.txt"] = "route_id,service_id,trip_id\nR1,WD,T1\nR1,WD,T2\n";
    files.files["stop_times.txt"] = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
                                    "T1,08:00:00,08:00:00,P1,1\nT1,08:05:00,08:05:00,S2,2\n"
                                    "T2,09:00:00,09:00:00,S2,1\nT2,09:05:00,09:05:00,U9,2\n";
    TempDir dir;
    files.WriteZip(dir.Path() / "feed.zip");
    const GtfsSource source(dir.Path() / "feed.zip");
    const GtfsFeed feed = ReadGtfsFeed(source, [](const GtfsFeed& read) {
        std::vector<bool> kept;
        for (const GtfsTrip& trip : read.trips)
            kept.push_back(trip.id == "T1");
        return kept;
    });
    // In the order of stops.txt, each with its station.
    std::string kept;
    for (const GtfsStop& stop : feed.stops)
        kept += stop.id + (stop.parent >= 0 ? "<" + feed.stops[static_cast<std::size_t>(stop.parent)].id : "") + " ";
    EXPECT_EQ(kept, "S2 P1<ST ST<AR AR ");
    ASSERT_EQ(feed.trips.size(), 2u);
    EXPECT_EQ(feed.trips[0].stopTimes.size(), 2u);
    EXPECT_TRUE(feed.trips[1].stopTimes.empty());
    EXPECT_EQ(feed.leftOut, std::vector<std::string>{});

    // The conversion through that reading is the conversion of the whole feed.
    GtfsOptions options;
    options.week = ParseDate(GtfsFixture::kWeek);
    EXPECT_EQ(ConvertGtfsFeed(source, options).network, ConvertGtfs(ReadGtfsFeed(source), options).network);
}

TEST(GtfsBounds, AFeedThatNeedsMoreThanTheBoundIsRefusedWhereItPassesIt)
{
    // 4,000 stop times of one trip: more than a bound of 64 KiB, which the
    // 2,000th or so passes; within 1 MiB.
    GtfsFiles files = SmallFeed();
    std::string& times = files.files["stop_times.txt"] = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";
    for (int i = 1; i <= 4000; ++i)
        times += "T1,08:00:00,08:00:00,S" + std::to_string(1 + i % 2) + "," + std::to_string(i) + "\n";
    TempDir dir;
    files.WriteFolder(dir.Path());
    try {
        ReadGtfsFeed(GtfsSource(dir.Path()), {}, 64 << 10);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what(), start = dir.Path().string() + ": stop_times.txt line ";
        ASSERT_TRUE(message.starts_with(start)) << message;
        // Where the bound is passed, not at the end of the file.
        const int line = std::stoi(message.substr(start.size()));
        EXPECT_GT(line, 1000);
        EXPECT_LT(line, 4000);
        EXPECT_TRUE(message.ends_with(": the conversion would keep more than 65536 bytes of the feed here (its "
                                      "routes, trips and services, the stop times and the journeys of "
                                      "frequencies.txt of the trips that run on the reference days, and the stops "
                                      "they name), the most that trbdat keeps, so that a conversion takes less than "
                                      "1 GB of memory"))
            << message;
    }
    EXPECT_NO_THROW(ReadGtfsFeed(GtfsSource(dir.Path()), {}, 1 << 20));

    // A journey every second for 99 hours: each journey a run to keep.
    files = SmallFeed();
    files.files["frequencies.txt"] = "trip_id,start_time,end_time,headway_secs\nT1,00:00:00,99:00:00,1\n";
    files.WriteFolder(dir.Path());
    try {
        ReadGtfsFeed(GtfsSource(dir.Path()), {}, 1 << 20);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_TRUE(std::string(error.what())
                        .starts_with(dir.Path().string() +
                                     ": frequencies.txt line 2: the conversion would keep more than 1 MiB of the feed"))
            << error.what();
    }
}

TEST(GtfsBounds, AFileIsReadNoFurtherThanTheBoundWhateverTheZipClaims)
{
    // A file that unpacks to far more than its zip file: the bound is
    // counted on what is unpacked.
    GtfsFiles files = SmallFeed();
    files.files["stop_times.txt"] += std::string(1 << 20, '\n');
    TempDir dir;
    files.WriteZip(dir.Path() / "feed.zip");
    files.WriteFolder(dir.Path() / "feed");
    EXPECT_LT(std::filesystem::file_size(dir.Path() / "feed.zip"), 16u << 10);
    for (const char* name : {"feed.zip", "feed"}) {
        SCOPED_TRACE(name);
        const GtfsSource source(dir.Path() / name, 256 << 10);
        try {
            ReadGtfsFeed(source);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), (dir.Path() / name).string() +
                                                     ": stop_times.txt holds more than 262144 bytes, the most that "
                                                     "trbdat reads of one file of a feed");
        }
        // The feed's other files are within the bound.
        std::string routes;
        source.Read("routes.txt", [&routes](std::string_view piece) { routes += piece; });
        EXPECT_EQ(routes, files.files.at("routes.txt"));
    }
}

TEST(GtfsBounds, AFeedThatIsNeitherAFolderNorARegularFileIsNotOpened)
{
    TempDir dir;
    // No writer: an open for reading would wait for ever.
    ASSERT_EQ(::mkfifo((dir.Path() / "feed.zip").c_str(), 0644), 0);
    try {
        GtfsSource source(dir.Path() / "feed.zip");
        ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  (dir.Path() / "feed.zip").string() + ": neither a folder nor a regular file");
    }
    // A FIFO among a folder's files is there, and is no file that can be
    // read: the error says what it is.
    SmallFeed().WriteFolder(dir.Path() / "feed");
    std::filesystem::remove(dir.Path() / "feed" / "stops.txt");
    ASSERT_EQ(::mkfifo((dir.Path() / "feed" / "stops.txt").c_str(), 0644), 0);
    const GtfsSource folder(dir.Path() / "feed");
    EXPECT_TRUE(folder.Has("stops.txt"));
    try {
        ReadGtfsFeed(folder);
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), (dir.Path() / "feed").string() +
                                                 ": stops.txt cannot be read: it is a FIFO (named pipe), not a "
                                                 "regular file");
    }
}
