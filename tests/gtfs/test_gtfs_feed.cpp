// Reading a GTFS feed: CSV as RFC 4180 writes it, zip files and folders, the
// files and columns that a feed needs, times and dates, and the reference days.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "gtfs/csv_reader.h"
#include "gtfs/gtfs_calendar.h"
#include "gtfs/gtfs_convert.h"
#include "gtfs/gtfs_feed.h"
#include "gtfs/gtfs_source.h"
#include "tests/support/fixture.h"
#include "tests/support/gtfs_fixture.h"

namespace {

// The rows of a CSV text, header first, each field in brackets: "[a][b]".
std::string Parsed(std::string_view text, std::size_t pieceSize = 0)
{
    // The header handler and the row handler both append here, so the string also records the
    // order of the calls: names first, then rows as the reader completes them.
    std::string result;
    // Set by the header handler and read by the row handler, which works because the header is
    // handed over before the first row. The header's width, not the row's own, decides how many
    // fields are asked for.
    int columns = 0;
    CsvReader reader(
        "t.txt",
        [&](const std::vector<std::string>& header) {
            columns = static_cast<int>(header.size());
            for (const std::string& name : header)
                result += "[" + name + "]";
            result += "\n";
        },
        [&](const CsvRow& row) {
            // Asking for the header's columns goes past the end of a short row, where Field must
            // answer with an empty text: with the header a,b,c the row "1" comes out as "[1][][]".
            for (int c = 0; c < columns; ++c)
                result += "[" + std::string(row.Field(c)) + "]";
            // The number is the line on which the row starts. A quoted field that spans two lines
            // moves the next row's number on, while its own row keeps the first line.
            result += " line " + std::to_string(row.Line()) + "\n";
        });
    // Fed in pieces of `pieceSize` bytes (all at once for 0), as a file is read.
    const std::size_t step = pieceSize ? pieceSize : std::max<std::size_t>(text.size(), 1);
    // An empty text makes no call to Feed at all, so the complaint about an empty file has to come
    // from Finish. The step is then 1 rather than 0, and substr shortens the last piece when fewer
    // bytes than a step remain.
    for (std::size_t at = 0; at < text.size(); at += step)
        reader.Feed(text.substr(at, step));
    // A last row without a line end, as in "a,b\n1,2", is known to be complete only here, since
    // until now more bytes could have followed. A quoted field that is still open is likewise an
    // error only once the input has ended.
    reader.Finish();
    return result;
}

// One text and what Parsed must make of it. Both suites instantiated on CsvReading share this
// type, so a new case needs no new test body.
struct CsvCase {
    // GoogleTest puts this at the end of the test's name, so it must be unique within its suite
    // and hold only letters, digits and underscores.
    const char* name;
    std::string text;
    // In the form that Parsed writes: the header's row without a line number, each later row with
    // " line N" after its fields.
    std::string rows;
};

// GoogleTest prints the parameter of a failed test with this operator. It stands in the same
// namespace as CsvCase so that argument-dependent lookup finds it; without it the output would be
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const CsvCase& c)
{
    return out << c.name;
}

class CsvReading : public ::testing::TestWithParam<CsvCase> {};

}  // namespace

TEST_P(CsvReading, GivesTheFields)
{
    // The text goes in as one piece first, so a failure here points at the parsing itself, and a
    // failure of the second check alone points at state lost between pieces.
    EXPECT_EQ(Parsed(GetParam().text), GetParam().rows);
    // The same when the text arrives a byte at a time: a byte-order mark, a
    // CR LF or a doubled quote cut between two pieces.
    EXPECT_EQ(Parsed(GetParam().text, 1), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Rfc4180, CsvReading,
    ::testing::Values(CsvCase{"Plain", "a,b\n1,2\n", "[a][b]\n[1][2] line 2\n"},
                      CsvCase{"ByteOrderMark", "\xEF\xBB\xBFstop_id,stop_name\nS1,Rynek\n",
                              "[stop_id][stop_name]\n[S1][Rynek] line 2\n"},
                      CsvCase{"CrLf", "a,b\r\n1,2\r\n3,4\r\n", "[a][b]\n[1][2] line 2\n[3][4] line 3\n"},
                      CsvCase{"NoLastLineEnd", "a,b\n1,2", "[a][b]\n[1][2] line 2\n"},
                      CsvCase{"QuotedComma", "a,b\n\"Rynek, Stary\",2\n", "[a][b]\n[Rynek, Stary][2] line 2\n"},
                      CsvCase{"DoubledQuote", "a\n\"Plac \"\"Wolno\xC5\x9B\x63i\"\"\"\n",
                              "[a]\n[Plac \"Wolno\xC5\x9B\x63i\"] line 2\n"},
                      CsvCase{"QuotedLineEnd", "a,b\n\"one\r\ntwo\",2\n", "[a][b]\n[one\r\ntwo][2] line 2\n"},
                      CsvCase{"EmptyQuoted", "a,b\n\"\",2\n", "[a][b]\n[][2] line 2\n"},
                      CsvCase{"ShortRow", "a,b,c\n1\n", "[a][b][c]\n[1][][] line 2\n"},
                      CsvCase{"EmptyFields", "a,b,c\n,,\n", "[a][b][c]\n[][][] line 2\n"},
                      CsvCase{"BlankLinesSkipped", "a\n\n1\r\n\r\n2\n", "[a]\n[1] line 3\n[2] line 5\n"},
                      CsvCase{"BlanksAroundUnquoted", "a, b\n 1 ,\" 2 \"\n", "[a][b]\n[1][ 2 ] line 2\n"},
                      CsvCase{"Utf8", "n\n\xC5\x81\xC3\xB3\x64\xC5\xBA\n",
                              "[n]\n[\xC5\x81\xC3\xB3\x64\xC5\xBA] line 2\n"}),
    [](const auto& test) { return std::string(test.param.name); });

// Lines that are split without libcsv and lines next to them that are not.
INSTANTIATE_TEST_SUITE_P(
    PlainLines, CsvReading,
    ::testing::Values(CsvCase{"TabsBlankLinesAndALastComma", "a,b\n\t1\t, 2 x \n \t \n3,\n",
                              "[a][b]\n[1][2 x] line 2\n[3][] line 4\n"},
                      CsvCase{"CarriageReturnInsideALine", "a,b\n1,2\r3,4\n5,6\n",
                              "[a][b]\n[1][2] line 2\n[3][4] line 2\n[5][6] line 3\n"},
                      CsvCase{"PlainAfterQuoted", "a,b\n\"x\ny\",1\n2,3\n",
                              "[a][b]\n[x\ny][1] line 2\n[2][3] line 4\n"},
                      CsvCase{"QuotedFields", "a,b,c\n\"x, y\",\"\",\" z \"\r\n", "[a][b][c]\n[x, y][][ z ] line 2\n"},
                      CsvCase{"QuotesThatLibcsvReads", "a,b\n \"x\",\"y\"\"z\"\n", "[a][b]\n[x][y\"z] line 2\n"}),
    [](const auto& test) { return std::string(test.param.name); });

// The parameterised tests run under names such as Rfc4180/CsvReading, so these plain tests of the
// suite CsvReading do not mix with them and get no fixture.
TEST(CsvReading, RefusesWhatIsNotCsvWithItsLine)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a,b\n1,2\nx\"y,3\n", "t.txt line 3: not valid CSV"},
        {"a,b\n\"1\"x,2\n", "t.txt line 2: not valid CSV"},
        {"a,b\n1,2\n3,\"4\"5\n", "t.txt line 3: not valid CSV"},
        {"a,b\n1,2\n\"open,3\n", "t.txt line 3: not valid CSV: a quoted field of the row has no closing quote"},
        {"", "t.txt: the file is empty; its first row must name the columns"},
        {"\xEF\xBB\xBF", "t.txt: the file is empty; its first row must name the columns"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            Parsed(text);
            // A non-fatal failure, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            // Only the start is compared, which leaves the reader free to add detail after it.
            EXPECT_TRUE(std::string(error.what()).starts_with(message)) << error.what();
        }
    }
}

TEST(CsvReading, AQuotedFieldAfterACarriageReturnGoesOnOverLines)
{
    // A row ends at the carriage return, the next starts on the same line,
    // and its quoted field goes on over the lines after it: none of them is
    // a row of its own.
    for (const std::size_t pieceSize : {0, 1}) {
        const std::string rows = Parsed("a,b\n1,2\r\"x\n3,4\n\",5\n", pieceSize);
        EXPECT_NE(rows.find("[1][2]"), std::string::npos) << rows;
        EXPECT_NE(rows.find("[x\n3,4\n][5]"), std::string::npos) << rows;
        EXPECT_EQ(rows.find("[3][4]"), std::string::npos) << rows;
    }
}

TEST(CsvReading, AnErrorOfAHandlerGoesThrough)
{
    CsvReader reader(
        "t.txt", [](const std::vector<std::string>&) {},
        [](const CsvRow& row) { throw std::runtime_error("line " + std::to_string(row.Line())); });
    // Both calls are inside the block, so the test holds whether Feed hands the row on at once or
    // leaves it to Finish.
    EXPECT_THROW(
        {
            reader.Feed("a\n1\n2\n");
            reader.Finish();
        },
        std::runtime_error);
}

TEST(GtfsTime, ParsesAndWrites)
{
    // Hours may have one to three digits and pass 24, as a trip that runs after midnight needs:
    // 25:10:30 is 25 * 3600 + 10 * 60 + 30 = 90630 seconds. Minutes and seconds need two digits
    // and stay below 60, and a character before or after the time makes the whole text invalid.
    const std::vector<std::pair<std::string, std::optional<std::int32_t>>> cases = {
        {"08:05:00", T(8, 5)},       {"8:05:00", T(8, 5)},     {"25:10:30", T(25, 10, 30)}, {"00:00:00", 0},
        {"123:00:00", T(123, 0)},    {"8:5:00", std::nullopt}, {"08:60:00", std::nullopt},  {"08:05", std::nullopt},
        {"08:05:00 ", std::nullopt}, {"", std::nullopt},       {"a8:05:00", std::nullopt},  {"08:05:61", std::nullopt}};
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(ParseGtfsTime(text), seconds) << text;
    // The way back is not the exact reverse: the hour gets no leading zero, and seconds are
    // written only when they are not zero.
    EXPECT_EQ(GtfsTimeText(T(25, 10)), "25:10");
    EXPECT_EQ(GtfsTimeText(T(8, 5, 30)), "8:05:30");
}

TEST(GtfsCalendar, DatesAndWeekdays)
{
    // Days are counted from 1970-01-01 as day 0, and weekdays from Monday as 0, the order that the
    // weekdays of a service use too.
    EXPECT_EQ(DayNumber(1970, 1, 1), 0);
    EXPECT_EQ(IsoDate(DayNumber(2024, 2, 29)), "2024-02-29");
    EXPECT_EQ(Weekday(DayNumber(2024, 9, 2)), 0);   // a Monday
    EXPECT_EQ(Weekday(DayNumber(2024, 11, 1)), 4);  // a Friday
    // Both forms are accepted here, with hyphens and without. Reading calendar.txt is stricter and
    // refuses the form with hyphens, as the case BadDate shows.
    EXPECT_EQ(ParseDate("2024-09-02"), DayNumber(2024, 9, 2));
    EXPECT_EQ(ParseDate("20240902"), DayNumber(2024, 9, 2));
    // Right digits are not enough, since the day must exist: 2023 is no leap year and September
    // has 30 days. Month and day need both of their digits.
    for (const char* wrong : {"2023-02-29", "2024-13-01", "2024-9-2", "20240931", "tomorrow", ""})
        EXPECT_EQ(ParseDate(wrong), std::nullopt) << wrong;
}

TEST(GtfsCalendar, ServicesOnTheReferenceDays)
{
    GtfsFeed feed;
    GtfsService weekdays;
    // Marks the weekdays and the date range as valid. The holiday service below leaves it unset
    // and so runs only on the dates of its exceptions.
    weekdays.inCalendar = true;
    weekdays.weekdays = {true, true, true, true, true, false, false};
    weekdays.startDay = DayNumber(2024, 1, 1);
    weekdays.endDay = DayNumber(2024, 12, 31);
    // In GTFS an exception of type 1 adds the service on that date and type 2 removes it, whatever
    // the weekdays say.
    weekdays.exceptions = {{DayNumber(2024, 9, 4), 2}, {DayNumber(2024, 9, 7), 1}};  // not Wednesday, but Saturday
    GtfsService holiday;                                                             // calendar_dates only
    holiday.exceptions = {{DayNumber(2024, 9, 4), 1}};
    feed.services = {weekdays, holiday};

    // Wednesday 2024-09-04 is the holiday: it is not a working day.
    const ReferenceDays days = ChooseReferenceDays(feed, DayNumber(2024, 9, 6), DayNumber(2024, 9, 4));
    // The week was given by its Friday, the 6th; a day within the week stands for the whole of it,
    // and the Monday is worked out from it.
    EXPECT_EQ(IsoDate(days.monday), "2024-09-02");
    EXPECT_EQ(days.workingDays.size(), 4u);
    // The middle one of the five weekday bits is Wednesday's, and it is clear because that day is
    // the holiday. Monday, Tuesday, Thursday and Friday remain, the four working days counted
    // above.
    EXPECT_EQ(WorkingDayBits(days), 0b11011);
    // The shift binds tighter than the "or", so one bit is added for Saturday, which the exception
    // on the 7th brings in. The holiday's bit stays clear, because the other exception removes the
    // service on the 4th.
    EXPECT_EQ(DayMask(feed.services[0], days), 0b11011 | 1 << kSaturdayBit);
    EXPECT_EQ(DayMask(feed.services[1], days), 1 << kHolidayBit);

    // Without a holiday it is the week's Sunday, and every weekday works.
    const ReferenceDays plain = ChooseReferenceDays(feed, DayNumber(2024, 9, 2), std::nullopt);
    // With no holiday given, the Sunday fills its place, so code that reads the holiday still gets
    // a real day; holidayGiven tells the two cases apart.
    EXPECT_EQ(plain.holiday, plain.sunday);
    EXPECT_EQ(WorkingDayBits(plain), kWeekdayBits);
    EXPECT_FALSE(plain.holidayGiven);
}

TEST(GtfsCalendar, WithoutAWeekTakesTheBusiestWeek)
{
    // A summer service in August and the school year's service from
    // Wednesday 4 September, with more trips: the first full week of the
    // school year wins, not the first week of the feed.
    GtfsFeed feed;
    GtfsService summer, school;
    summer.id = "summer";
    summer.inCalendar = true;
    summer.weekdays = {true, true, true, true, true, true, true};
    summer.startDay = DayNumber(2024, 8, 1);
    summer.endDay = DayNumber(2024, 9, 3);
    // The copy takes over inCalendar and the seven running days, so the two services differ only
    // in their id and dates, and the number of trips decides between the weeks.
    school = summer;
    school.id = "school";
    school.startDay = DayNumber(2024, 9, 4);
    school.endDay = DayNumber(2025, 6, 30);
    feed.services = {summer, school};
    for (int i = 0; i < 5; ++i) {
        GtfsTrip trip;
        // The service is an index into feed.services: one trip goes to summer and four to school.
        // Counted over seven days, a week in August has 7 * 1 = 7 trips, the week of 2 September 2
        // * 1 + 5 * 4 = 22, and the week of 9 September 7 * 4 = 28.
        trip.service = i == 0 ? 0 : 1;
        feed.trips.push_back(trip);
    }
    const ReferenceDays days = ChooseReferenceDays(feed, std::nullopt, std::nullopt);
    // The full weeks of the school year after this one have just as many trips, so the earliest of
    // equal weeks is the one expected.
    EXPECT_EQ(IsoDate(days.monday), "2024-09-09");
    EXPECT_FALSE(days.weekGiven);

    // A feed without services has no day to choose from, which is an error and not a default week.
    EXPECT_THROW(ChooseReferenceDays(GtfsFeed{}, std::nullopt, std::nullopt), std::runtime_error);
}

TEST(GtfsSource, ReadsFoldersAndZipFiles)
{
    TempDir dir;
    const GtfsFiles files = SmallFeed();
    files.WriteFolder(dir.Path() / "folder");
    files.WriteZip(dir.Path() / "feed.zip");
    // Here the files lie in a folder inside the zip file, and the source must still find them by
    // their bare names.
    files.WriteZip(dir.Path() / "inside.zip", "gtfs/");

    for (const char* name : {"folder", "feed.zip", "inside.zip"}) {
        SCOPED_TRACE(name);
        const GtfsSource source(dir.Path() / name);
        EXPECT_TRUE(source.Has("stops.txt"));
        EXPECT_FALSE(source.Has("shapes.txt"));
        std::string text;
        // The text arrives in pieces whose size the caller does not choose, so they are joined
        // before the comparison.
        source.Read("routes.txt", [&](std::string_view piece) { text += piece; });
        EXPECT_EQ(text, files.files.at("routes.txt"));
        const GtfsFeed feed = ReadGtfsFeed(source);
        // Fatal on purpose: the next line indexes the first trip, which must not happen in an
        // empty vector.
        ASSERT_EQ(feed.trips.size(), 1u);
        EXPECT_EQ(feed.trips[0].stopTimes.size(), 2u);
        EXPECT_EQ(feed.agencies, std::vector<std::string>{"Tarnel Bus"});
    }

    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before it is opened as a zip file. It starts with the letters of a zip signature,
    // so looking at those two bytes alone would not be enough to refuse it.
    std::ofstream(dir.Path() / "not.zip") << "PK but not a zip";
    // The constructor itself must throw; nothing is read from the source here.
    EXPECT_THROW(GtfsSource(dir.Path() / "not.zip"), std::runtime_error);
    try {
        GtfsSource source(dir.Path() / "none");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), (dir.Path() / "none").string() + ": there is no such file or folder");
    }
}

TEST(GtfsFeedReading, ColumnsInAnyOrderAndOptionalFiles)
{
    // Starts from an empty set of files and not from SmallFeed, so the feed has just the five
    // files below: neither agency.txt nor calendar.txt is among them, and calendar_dates.txt alone
    // supplies the service.
    GtfsFiles files;
    files.files["stops.txt"] = "\xEF\xBB\xBFparent_station,stop_name,stop_id,location_type\r\n"
                               ",\"Dworzec, G\xC5\x82\xC3\xB3wny\",ST,1\r\n"
                               "ST,Dworzec peron 1,P1,0\r\n"
                               "XX,Polna,P2,\r\n";  // a parent that is not there
    files.files["routes.txt"] = "route_long_name,route_id,route_short_name,route_sort_order\nDworzec - Polna,R,7,3\n";
    files.files["trips.txt"] = "trip_id,service_id,route_id,direction_id,wheelchair_accessible,bikes_allowed\n"
                               "T,S,R,1,1,2\nU,S,NONE,,,\n";
    // The second stop of T is written before its first and has no departure; the departure is then
    // taken from the arrival, 25:10.
    files.files["stop_times.txt"] = "stop_sequence,stop_id,trip_id,departure_time,arrival_time,pickup_type\n"
                                    "2,P2,T,,25:10:00,\n1,P1,T,25:00:00,24:58:00,1\n3,P1,U,08:00:00,08:00:00,\n";
    files.files["calendar_dates.txt"] = "service_id,date,exception_type\nS,20240902,1\nS,20240903,1\nS,20240903,2\n";
    TempDir dir;
    files.WriteFolder(dir.Path());
    const GtfsFeed feed = ReadGtfsFeed(GtfsSource(dir.Path()));

    ASSERT_EQ(feed.stops.size(), 3u);
    EXPECT_EQ(feed.stops[0].name, "Dworzec, G\xC5\x82\xC3\xB3wny");
    EXPECT_EQ(feed.stops[0].locationType, 1);
    // A parent is kept as an index into feed.stops, here that of ST in the first row. When the
    // named parent does not exist the stop stays and gets -1.
    EXPECT_EQ(feed.stops[1].parent, 0);
    EXPECT_EQ(feed.stops[2].parent, -1);
    ASSERT_EQ(feed.routes.size(), 1u);
    EXPECT_EQ(feed.routes[0].shortName, "7");
    EXPECT_EQ(feed.routes[0].sortOrder, 3);
    ASSERT_EQ(feed.trips.size(), 1u);  // U names a route that is not there
    const GtfsTrip& trip = feed.trips[0];
    EXPECT_EQ(trip.direction, 1);
    EXPECT_EQ(trip.wheelchair, 1);
    EXPECT_EQ(trip.bikes, 2);
    ASSERT_EQ(trip.stopTimes.size(), 2u);
    // In stop_sequence order; a missing time is the other one.
    EXPECT_EQ(trip.stopTimes[0].arrival, T(24, 58));
    EXPECT_EQ(trip.stopTimes[0].departure, T(25, 0));
    EXPECT_EQ(trip.stopTimes[0].pickup, 1);
    EXPECT_EQ(trip.stopTimes[1].departure, T(25, 10));
    // One exception per day, the last row ruling.
    ASSERT_EQ(feed.services.size(), 1u);
    EXPECT_EQ(feed.services[0].exceptions,
              (std::vector<std::pair<int, int>>{{DayNumber(2024, 9, 2), 1}, {DayNumber(2024, 9, 3), 2}}));
    EXPECT_EQ(feed.leftOut, (std::vector<std::string>{
                                "stops.txt, parent_station that stops.txt lacks (the stop is kept without it): 1 row "
                                "left out (the first: line 4, \"XX\")",
                                "trips.txt, route_id that routes.txt lacks: 1 row left out (the first: line 3, "
                                "\"NONE\")"}));
}

namespace {

// One change to a feed that otherwise reads without error, and the message it must cause.
struct FeedFault {
    const char* name;
    const char* file;  // the file changed; removed when `text` is null
    // Null and an empty text differ: null takes the file out of the feed, an empty text would
    // leave an empty file in it.
    const char* text;
    std::string message;  // after "<feed>: "
};

std::ostream& operator<<(std::ostream& out, const FeedFault& fault)
{
    return out << fault.name;
}

class GtfsFeedFault : public ::testing::TestWithParam<FeedFault> {};

}  // namespace

TEST_P(GtfsFeedFault, NamesTheFileRowAndColumn)
{
    // Starting from a feed that reads well, with one file changed, ties the error to that file.
    GtfsFiles files = SmallFeed();
    if (GetParam().text)
        files.files[GetParam().file] = GetParam().text;
    else
        files.files.erase(GetParam().file);
    TempDir dir;
    files.WriteFolder(dir.Path() / "feed");
    try {
        ReadGtfsFeed(GtfsSource(dir.Path() / "feed"));
        // This ends the test by returning and does not throw, so the handler below does not see
        // it.
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        // The message is compared whole; the path in front is built here because the temporary
        // folder is known only at run time.
        EXPECT_EQ(std::string(error.what()), (dir.Path() / "feed").string() + ": " + GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Feed, GtfsFeedFault,
    ::testing::Values(
        FeedFault{"NoStopTimes", "stop_times.txt", nullptr,
                  "not a GTFS feed that can be converted: stop_times.txt is missing (it needs stops.txt, routes.txt, "
                  "trips.txt, stop_times.txt, and calendar.txt or calendar_dates.txt)"},
        FeedFault{"NoColumn", "stops.txt", "stop_code,stop_name\n1,Rynek\n",
                  "stops.txt: the column stop_id is missing (the first row names: stop_code, stop_name)"},
        FeedFault{"BadTime", "stop_times.txt",
                  "trip_id,arrival_time,departure_time,stop_id,stop_sequence\nT1,8:5:00,08:05:00,S1,1\n",
                  "stop_times.txt line 2, arrival_time: \"8:5:00\" is not a time of the form HH:MM:SS"},
        FeedFault{"BadDate", "calendar.txt",
                  "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
                  "WD,1,1,1,1,1,0,0,2024-01-01,20241231\n",
                  "calendar.txt line 2, start_date: \"2024-01-01\" is not a date of the form YYYYMMDD"},
        FeedFault{"BadFlag", "calendar.txt",
                  "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
                  "WD,1,1,1,1,2,0,0,20240101,20241231\n",
                  "calendar.txt line 2, friday: \"2\" is not one of 0 to 1"},
        FeedFault{"EmptyId", "routes.txt", "route_id,route_short_name\n,1\n",
                  "routes.txt line 2, route_id: is empty; every row needs one"},
        FeedFault{"TwiceTheStop", "stops.txt", "stop_id,stop_name\nS1,Rynek\nS2,Polna\nS1,Las\n",
                  "stops.txt line 4, stop_id: \"S1\" is already on line 2"},
        FeedFault{"BadCsv", "stops.txt", "stop_id,stop_name\nS1,\"Rynek\nS2,Polna\n",
                  "stops.txt line 2: not valid CSV: a quoted field of the row has no closing quote"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(GtfsFeedReading, RowsOfATripApartOrOutOfOrderReadAsTogether)
{
    // T1 with a stop time without a time (placed by shape_dist_traveled), T3
    // with two rows of one stop_sequence, T4 naming a stop that is not there;
    // written trip by trip, then every row apart from the other rows of its
    // trip and the sequences of T1 and T2 backwards.
    const std::vector<std::string> rows = {"T1,08:00:00,08:00:00,S1,1,0.0",  "T1,,,S2,2,9.0",
                                           "T1,08:10:00,08:10:00,S1,3,10.0", "T2,09:00:00,09:00:00,S1,5,",
                                           "T2,09:05:00,09:06:00,S2,7,",     "T3,10:00:00,10:00:00,S1,1,",
                                           "T3,10:05:00,10:05:00,S2,1,",     "T4,11:00:00,11:00:00,S1,1,",
                                           "T4,11:05:00,11:05:00,S9,2,"};
    const std::string header = "trip_id,arrival_time,departure_time,stop_id,stop_sequence,shape_dist_traveled\n";
    std::string grouped = header, apart = header;
    for (const std::string& row : rows)
        grouped += row + "\n";
    for (const std::size_t i : {7, 2, 5, 1, 4, 6, 0, 3, 8})
        apart += rows[i] + "\n";

    const auto read = [](const std::string& stopTimes) {
        GtfsFiles files = SmallFeed();
        // The four trips are listed in a fixed order here, which keeps feed.trips in the same
        // order however the stop times are mixed.
        files.files["trips.txt"] = "route_id,service_id,trip_id\nR1,WD,T1\nR1,WD,T2\nR1,WD,T3\nR1,WD,T4\n";
        files.files["stop_times.txt"] = stopTimes;
        TempDir dir;
        files.WriteFolder(dir.Path());
        return ReadGtfsFeed(GtfsSource(dir.Path()));
    };
    // Writes out what must not depend on the order of the rows: stops as indexes (S1 is 0, S2 is
    // 1), times in seconds, distances and the fault, which is empty for a trip in order.
    const auto described = [](const GtfsFeed& feed) {
        std::string text;
        for (const GtfsTrip& trip : feed.trips) {
            text += trip.id + ":";
            for (const GtfsStopTime& time : trip.stopTimes)
                text += " " + std::to_string(time.stop) + "@" + std::to_string(time.arrival) + "/" +
                        std::to_string(time.departure);
            text += " distances";
            for (const double distance : trip.distances)
                text += " " + std::to_string(distance);
            text += " fault " + trip.fault + "\n";
        }
        return text;
    };
    const GtfsFeed feed = read(grouped);
    // 28800 is 8:00 and 29400 is 8:10; -1 stands for a time that the feed does not give, which
    // reading leaves open. Only T1 has distances, as the other trips leave that column empty. T4
    // keeps its first stop time and loses the one at S9, but the trip itself stays, with its
    // fault.
    EXPECT_EQ(described(feed),
              "T1: 0@28800/28800 1@-1/-1 0@29400/29400 distances 0.000000 9.000000 10.000000 fault \n"
              "T2: 0@32400/32400 1@32700/32760 distances fault \n"
              "T3: 0@36000/36000 1@36300/36300 distances fault two of its stop times have stop_sequence 1\n"
              "T4: 0@39600/39600 distances fault stop_times.txt line 10 names stop_id \"S9\", which stops.txt "
              "lacks\n");
    EXPECT_EQ(described(read(apart)), described(feed));

    // The stop time without a time is shown at 8:09, nine tenths of the way.
    GtfsOptions options;
    options.week = DayNumber(2024, 9, 2);
    std::vector<std::vector<std::int32_t>> variants;
    for (const LineData& line : ConvertGtfs(feed, options).network.lines)
        variants.insert(variants.end(), line.variants.begin(), line.variants.end());
    // The distances 0, 9 and 10 put the middle stop at 9 / 10 of the ten minutes from 8:00 to
    // 8:10, so the row reads 0, 9, 10 in minutes from the start. The variants of all lines are
    // searched, since it does not matter which line holds the trip.
    EXPECT_NE(std::find(variants.begin(), variants.end(), std::vector<std::int32_t>{0, 9, 10}), variants.end());
}

TEST(GtfsFeedReading, NamesEveryMissingFile)
{
    GtfsFiles files = SmallFeed();
    // Either of the two calendar files would do, so both have to go before the feed lacks one; the
    // message then names them as a single item.
    files.files.erase("calendar.txt");
    files.files.erase("calendar_dates.txt");
    files.files.erase("trips.txt");
    TempDir dir;
    files.WriteZip(dir.Path() / "feed.zip");
    try {
        ReadGtfsFeed(GtfsSource(dir.Path() / "feed.zip"));
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        // Looks for a part of the message only, because the feed's path comes before it and the
        // list of needed files may follow. Both gaps must be in one message, so reading may not
        // stop at the first file it lacks.
        EXPECT_NE(std::string(error.what())
                      .find(": not a GTFS feed that can be converted: trips.txt and calendar.txt "
                            "or calendar_dates.txt are missing"),
                  std::string::npos)
            << error.what();
    }
}
