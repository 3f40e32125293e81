// TPlik: reading records by position, finding them by number and by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/fixture.h"
#include "timetable/errors.h"
#include "timetable/plik.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

// A stop file of the header and the given bytes of records, and a line file of lines.
class PlikTest : public ::testing::Test {
protected:
    void Write(const std::vector<std::uint8_t>& stopRecords, const std::vector<LineData>& lines = {})
    {
        Network network;
        network.lines = lines;
        WriteBytes(dir.Path() / "l.dat", LineFileBytes(network));
        std::vector<std::uint8_t> stops = StopFileBytes({});
        stops.insert(stops.end(), stopRecords.begin(), stopRecords.end());
        WriteBytes(dir.Path() / "p.dat", stops);
    }

    TPlik Open() { return TPlik(dir.File("l.dat"), dir.File("p.dat")); }

    static std::vector<std::uint8_t> Bytes(const StopRecord& record)
    {
        return {record.bytes.begin(), record.bytes.end()};
    }

    TempDir dir;
};

StopRecord Filled(std::uint8_t value)
{
    StopRecord record;
    record.bytes.fill(value);
    return record;
}

}  // namespace

TEST_F(PlikTest, FileOfOnlyAHeaderHasNoRecords)
{
    Write({});
    TPlik plik = Open();
    StopRecord buffer = Filled(0xAA);
    EXPECT_EQ(plik.ReadStopRecord(1, buffer), TPlik::ResultEnd);
    EXPECT_EQ(buffer.bytes, Filled(0xAA).bytes);
    std::vector<std::string> names;
    FillStopList(names, plik);
    EXPECT_TRUE(names.empty());
}

TEST_F(PlikTest, ShortLastRecordFillsOnlyTheStartOfTheBuffer)
{
    std::vector<std::uint8_t> records = Bytes(EncodeStop(MakeStop(1, "Rynek")));
    records.insert(records.end(), 100, 0x11);
    Write(records);
    TPlik plik = Open();

    StopRecord buffer = Filled(0xAA);
    ASSERT_EQ(plik.ReadStopRecord(1, buffer), TPlik::ResultFound);
    EXPECT_EQ(buffer.Name(), "Rynek");

    buffer = Filled(0xAA);
    ASSERT_EQ(plik.ReadStopRecord(2, buffer), TPlik::ResultFound);
    for (std::size_t i = 0; i < buffer.bytes.size(); ++i)
        ASSERT_EQ(buffer.bytes[i], i < 100 ? 0x11 : 0xAA) << "byte " << i;

    EXPECT_EQ(plik.ReadStopRecord(3, buffer), TPlik::ResultEnd);
    EXPECT_EQ(plik.ReadStopRecord(0, buffer), TPlik::ResultEnd);
}

TEST_F(PlikTest, FindTakesTheFirstRecordInFileOrder)
{
    LineData first = MakeLine(7, {1}, {{0}});
    first.name = "pierwsza";
    LineData second = MakeLine(7, {1}, {{0}});
    second.name = "druga";
    Write({}, {MakeLine(3, {1}, {{0}}), first, second});
    TPlik plik = Open();
    LineRecord line;
    ASSERT_EQ(plik.FindLine(7, line), TPlik::ResultFound);
    EXPECT_EQ(line.Name(), "pierwsza");
}

TEST_F(PlikTest, WalkOverTheLinesGivesWhatReadingThemInTurnGives)
{
    // Three lines and a short last record of 300 bytes, which reads over the third.
    Network network;
    network.lines = {MakeLine(3, {1}, {{0}}), MakeLine(9, {1}, {{0}}), MakeLine(5, {1}, {{0}})};
    network.lines[1].name = "dziewiąta";
    std::vector<std::uint8_t> bytes = LineFileBytes(network);
    bytes.insert(bytes.end(), 300, 0x21);
    WriteBytes(dir.Path() / "l.dat", bytes);
    WriteBytes(dir.Path() / "p.dat", StopFileBytes({}));
    TPlik plik = Open();

    // The fields that the walk's users read: number, name, end stops, route.
    using Fields = std::tuple<std::int32_t, std::string, std::string, std::string, std::vector<std::int32_t>>;
    std::vector<Fields> read;
    LineRecord buffer;
    for (int n = 1; plik.ReadLineRecord(n, buffer) == TPlik::ResultFound; ++n) {
        const LineRecordView view(buffer.bytes.data());
        std::vector<std::int32_t> route;
        for (int p = 0; p < kRouteSlots; ++p)
            route.push_back(view.RouteStop(p));
        read.emplace_back(view.LineNumber(), view.NameView(), view.EndStopsView(), view.RouteDescriptionView(), route);
    }
    std::vector<Fields> walked;
    const int whole = plik.ForEachLineRecord([&walked](const LineRecordView& view) {
        std::vector<std::int32_t> route;
        for (int p = 0; p < kRouteSlots; ++p)
            route.push_back(view.RouteStop(p));
        walked.emplace_back(view.LineNumber(), view.NameView(), view.EndStopsView(), view.RouteDescriptionView(),
                            route);
    });
    ASSERT_EQ(read.size(), 4U);
    EXPECT_EQ(whole, 4);
    EXPECT_EQ(walked, read);
    // The listing fields from the copy made at opening: the same.
    std::vector<Fields> listed;
    EXPECT_EQ(plik.ForEachLineListing([&listed](const LineListing& line) {
        listed.emplace_back(line.lineNumber, line.name, line.endStops, line.routeDescription,
                            std::vector<std::int32_t>());
    }),
              4);
    ASSERT_EQ(listed.size(), 4U);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        std::get<4>(listed[i]) = std::get<4>(read[i]);
        EXPECT_EQ(listed[i], read[i]) << i;
    }

    plik.Close();
    EXPECT_EQ(plik.ForEachLineRecord([](const LineRecordView&) { ADD_FAILURE(); }), 0);
    EXPECT_EQ(plik.ForEachLineListing([](const LineListing&) { ADD_FAILURE(); }), 0);
}

TEST_F(PlikTest, MissingRecordLeavesTheBufferUntouched)
{
    std::vector<std::uint8_t> records = Bytes(EncodeStop(MakeStop(1, "Rynek")));
    Write(records);
    TPlik plik = Open();
    StopRecord buffer = Filled(0x5A);
    EXPECT_EQ(plik.FindStop(2, buffer), TPlik::ResultMissing);
    EXPECT_EQ(plik.FindStopByName("rynek", buffer), TPlik::ResultMissing);   // case-sensitive
    EXPECT_EQ(plik.FindStopByName("Rynek ", buffer), TPlik::ResultMissing);  // no trimming
    EXPECT_EQ(buffer.bytes, Filled(0x5A).bytes);
    LineRecord line;
    EXPECT_EQ(plik.FindLine(1, line), TPlik::ResultMissing);

    ASSERT_EQ(plik.FindStopByName("Rynek", buffer), TPlik::ResultFound);
    EXPECT_EQ(buffer.StopNumber(), 1);
}

TEST_F(PlikTest, ShortLastRecordIsScannedOverTheRecordBeforeIt)
{
    // Record 1 is stop 0x01020304 "Xynek"; record 2 holds only six bytes:
    // the number 9 and "Ry". A scan reads it over record 1's tail: "Rynek".
    StopRecord first = EncodeStop(MakeStop(0x01020304, "Xynek", {5}));
    std::vector<std::uint8_t> records = Bytes(first);
    for (std::uint8_t b :
         {std::uint8_t{9}, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{'R'}, std::uint8_t{'y'}})
        records.push_back(b);
    Write(records);
    TPlik plik = Open();

    StopRecord buffer;
    ASSERT_EQ(plik.FindStopByName("Rynek", buffer), TPlik::ResultFound);
    EXPECT_EQ(buffer.StopNumber(), 9);
    EXPECT_EQ(buffer.Line(0), 5);  // the rest is record 1's
    ASSERT_EQ(plik.FindStop(9, buffer), TPlik::ResultFound);
    EXPECT_EQ(buffer.Name(), "Rynek");

    std::vector<std::string> names;
    FillStopList(names, plik);
    // Read by position into one buffer, the short record also lies over record 1.
    EXPECT_EQ(names, (std::vector<std::string>{"Xynek", "Rynek"}));
}

TEST_F(PlikTest, ShortOnlyRecordIsScannedOverZeros)
{
    // Two bytes of a number: the other two are the working buffer's zeros.
    Write({0x34, 0x12});
    TPlik plik = Open();
    StopRecord buffer = Filled(0xEE);
    ASSERT_EQ(plik.FindStop(0x1234, buffer), TPlik::ResultFound);
    EXPECT_EQ(buffer.Name(), "");
    EXPECT_EQ(buffer.bytes[700], 0);
}

TEST_F(PlikTest, EverythingAfterCloseIsMissing)
{
    Write(Bytes(EncodeStop(MakeStop(1, "Rynek"))), {MakeLine(1, {1}, {{0}})});
    TPlik plik = Open();
    plik.Close();
    EXPECT_FALSE(plik.IsOpen());
    StopRecord stop;
    LineRecord line;
    EXPECT_EQ(plik.ReadStopRecord(1, stop), TPlik::ResultMissing);
    EXPECT_EQ(plik.ReadLineRecord(1, line), TPlik::ResultMissing);
    EXPECT_EQ(plik.FindStop(1, stop), TPlik::ResultMissing);
    EXPECT_EQ(plik.FindStopByName("Rynek", stop), TPlik::ResultMissing);
    EXPECT_EQ(plik.FindLine(1, line), TPlik::ResultMissing);
}

TEST_F(PlikTest, HeadersAreReadFromEachFile)
{
    Write({});
    TPlik plik = Open();
    FileHeader header;
    plik.ReadStopHeader(header);
    EXPECT_TRUE(StopHeaderAccepted(header));
    plik.ReadLineHeader(header);
    EXPECT_TRUE(LineHeaderAccepted(header));
}

TEST_F(PlikTest, FileShorterThanAHeaderFillsOnlyTheStartOfTheBuffer)
{
    WriteBytes(dir.Path() / "l.dat", {'T', 'R', 'B'});
    WriteBytes(dir.Path() / "p.dat", {});
    TPlik plik = Open();
    FileHeader header;
    header.bytes.fill(0x77);
    plik.ReadLineHeader(header);
    EXPECT_EQ(header.bytes[2], 'B');
    EXPECT_EQ(header.bytes[3], 0x77);
    plik.ReadStopHeader(header);
    EXPECT_EQ(header.bytes[0], 'T');
    StopRecord stop;
    EXPECT_EQ(plik.ReadStopRecord(1, stop), TPlik::ResultEnd);
}

TEST_F(PlikTest, OpenFailuresNameTheFile)
{
    Write({});
    // The line file is opened first.
    std::filesystem::remove(dir.Path() / "l.dat");
    std::filesystem::remove(dir.Path() / "p.dat");
    try {
        Open();
        FAIL() << "opened a missing file";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.FileName(), dir.File("l.dat"));
        EXPECT_NE(std::string(error.what()).find(dir.File("l.dat")), std::string::npos);
    }

    // A directory of that name is no data file.
    Write({});
    std::filesystem::remove(dir.Path() / "p.dat");
    std::filesystem::create_directory(dir.Path() / "p.dat");
    try {
        Open();
        FAIL() << "opened a directory";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.FileName(), dir.File("p.dat"));
    }
}

TEST_F(PlikTest, ReadOnlyFilesOpen)
{
    Write(Bytes(EncodeStop(MakeStop(1, "Rynek"))));
    namespace fs = std::filesystem;
    for (const char* name : {"l.dat", "p.dat"})
        fs::permissions(dir.Path() / name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    TPlik plik = Open();
    // A second reader at the same time, as another running copy would be.
    TPlik second = Open();
    StopRecord stop;
    EXPECT_EQ(plik.FindStop(1, stop), TPlik::ResultFound);
    EXPECT_EQ(second.FindStop(1, stop), TPlik::ResultFound);
}

TEST_F(PlikTest, RandomRecordBytesAreReadWithoutHarm)
{
    std::mt19937 random(1234);
    std::vector<std::uint8_t> records(kStopRecordSize * 20 + 333);
    for (auto& b : records)
        b = static_cast<std::uint8_t>(random());
    Write(records);
    TPlik plik = Open();
    std::vector<std::string> names;
    FillStopList(names, plik);
    EXPECT_EQ(names.size(), 21u);
    StopRecord stop;
    for (const std::string& name : names)
        EXPECT_EQ(plik.FindStopByName(name, stop), TPlik::ResultFound);
}

namespace {

// One layout of the stop file and what a lookup in it must answer.
struct LookupCase {
    const char* name;
    std::vector<StopData> stops;        // full records, in file order
    std::vector<std::uint8_t> tail;     // a short last record after them, if any
    std::int32_t number;                // looked up by FindStop
    std::string byName;                 // looked up by FindStopByName
    std::int32_t expectedNumberOfName;  // the number of the record found by name
    std::string expectedNameOfNumber;   // the name of the record found by number
};

void PrintTo(const LookupCase& c, std::ostream* out)
{
    *out << c.name;
}

class PlikLookupTest : public PlikTest, public ::testing::WithParamInterface<LookupCase> {};

}  // namespace

TEST_P(PlikLookupTest, LookupsAnswerAsAScanFromTheFirstRecord)
{
    const LookupCase& c = GetParam();
    std::vector<std::uint8_t> records;
    for (const StopData& stop : c.stops) {
        const StopRecord record = EncodeStop(stop);
        records.insert(records.end(), record.bytes.begin(), record.bytes.end());
    }
    records.insert(records.end(), c.tail.begin(), c.tail.end());
    Write(records);
    TPlik plik = Open();

    StopRecord found;
    ASSERT_EQ(plik.FindStop(c.number, found), TPlik::ResultFound);
    EXPECT_EQ(found.Name(), c.expectedNameOfNumber);
    ASSERT_EQ(plik.FindStopByName(c.byName, found), TPlik::ResultFound);
    EXPECT_EQ(found.StopNumber(), c.expectedNumberOfName);
}

// Tails: the stop number 9, then "R" over the name of the record before.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PlikLookupTest,
    ::testing::Values(
        LookupCase{"NumberTwiceTakesTheFirst",
                   {MakeStop(7, "Alfa"), MakeStop(3, "Beta"), MakeStop(7, "Gamma")},
                   {},
                   7,
                   "Gamma",
                   7,
                   "Alfa"},
        LookupCase{"NameTwiceTakesTheFirst", {MakeStop(4, "Rynek"), MakeStop(2, "Rynek")}, {}, 2, "Rynek", 4, "Rynek"},
        LookupCase{"ShortLastRecordAfterTheSameNumber",
                   {MakeStop(9, "Alfa"), MakeStop(5, "Xynek")},
                   {9, 0, 0, 0, 'R'},
                   9,
                   "Rynek",
                   9,
                   "Alfa"},
        LookupCase{"ShortLastRecordReadsAsAnEarlierName",
                   {MakeStop(1, "Rynek"), MakeStop(2, "Xynek")},
                   {9, 0, 0, 0, 'R'},
                   9,
                   "Rynek",
                   1,
                   "Rynek"},
        LookupCase{"ShortLastRecordFoundByItsOverlaidName",
                   {MakeStop(1, "Alfa"), MakeStop(2, "Xynek")},
                   {9, 0, 0, 0, 'R'},
                   9,
                   "Rynek",
                   9,
                   "Rynek"}),
    [](const ::testing::TestParamInfo<LookupCase>& p) { return std::string(p.param.name); });

TEST_F(PlikTest, LookupsMatchAScanOnManyRecords)
{
    // 3000 stops whose numbers and names repeat every 1000 records, and a
    // short last record: every lookup gives the record that a scan from the
    // first record would give, and the stop list is in file order. The
    // numbers lie close together, as a city numbers its stops, or far apart
    // and below zero. 30,000 stops are as many as a file read in parts at
    // once has.
    for (const auto& [spread, count] : {std::pair{1, 3000}, std::pair{1000003, 3000}, std::pair{1, 30000}}) {
        const auto numberOf = [spread = spread](int k) {
            return static_cast<std::int32_t>(k * spread - (spread > 1 ? 500000000 : 0));
        };
        std::vector<std::uint8_t> records;
        for (int i = 0; i < count; ++i) {
            const StopRecord record = EncodeStop(MakeStop(numberOf(i % 1000), "P" + std::to_string(i % 1000), {i}));
            records.insert(records.end(), record.bytes.begin(), record.bytes.end());
        }
        records.insert(records.end(), {0xE8, 0x03, 0, 0});
        Write(records);
        TPlik plik = Open();
        StopRecord found;
        for (int n = 0; n < 1000; ++n) {
            ASSERT_EQ(plik.FindStop(numberOf(n), found), TPlik::ResultFound) << spread;
            EXPECT_EQ(found.Line(0), n);
            ASSERT_EQ(plik.FindStopByName("P" + std::to_string(n), found), TPlik::ResultFound);
            EXPECT_EQ(found.Line(0), n);
            // Close together every number up to 1000 is there; far apart none between.
            EXPECT_EQ(plik.FindStop(numberOf(n) + 1, found), spread == 1 ? TPlik::ResultFound : TPlik::ResultMissing);
        }
        // Number 1000 exists only in the short last record, over the bytes of the last full one.
        ASSERT_EQ(plik.FindStop(1000, found), TPlik::ResultFound);
        EXPECT_EQ(found.Name(), "P999");
        EXPECT_EQ(found.Line(0), count - 1);
        EXPECT_EQ(plik.FindStop(1001, found), TPlik::ResultMissing);
        std::vector<std::string> names;
        FillStopList(names, plik);
        ASSERT_EQ(names.size(), static_cast<std::size_t>(count) + 1);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(names[static_cast<std::size_t>(i)], "P" + std::to_string(i % 1000)) << i;
        EXPECT_EQ(names.back(), "P999");
    }
}

TEST_F(PlikTest, LookupsOfManyMatchOneLookupEach)
{
    // Stops and lines whose numbers repeat, looked up in lists longer than
    // the batches the accessor works in, with numbers that no record has:
    // the lookups of many at once find, in order, what one lookup each finds.
    std::vector<std::uint8_t> stops;
    for (int i = 0; i < 600; ++i) {
        const StopRecord record = EncodeStop(MakeStop(i % 300, "P" + std::to_string(i), {i}));
        stops.insert(stops.end(), record.bytes.begin(), record.bytes.end());
    }
    std::vector<LineData> lines;
    for (int i = 0; i < 300; ++i) {
        lines.push_back(MakeLine(i % 150, {i}, {{0}}));
        lines.back().name = "L" + std::to_string(i);
    }
    Write(stops, lines);
    TPlik plik = Open();
    std::mt19937 random(7);
    std::vector<std::int32_t> numbers;
    for (int i = 0; i < 700; ++i)
        numbers.push_back(static_cast<std::int32_t>(random() % 320) - 5);

    std::vector<std::pair<std::size_t, std::string>> one;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        std::string name;
        if (plik.FindStopName(numbers[i], name) == TPlik::ResultFound)
            one.emplace_back(i, name);
    }
    std::vector<std::pair<std::size_t, std::string>> many;
    plik.FindStopNames(numbers, [&many](std::size_t i, std::string_view name) { many.emplace_back(i, name); });
    EXPECT_EQ(many, one);
    EXPECT_LT(one.size(), numbers.size());
    EXPECT_GT(one.size(), numbers.size() / 2);

    one.clear();
    for (std::size_t i = 0; i < numbers.size(); ++i)
        plik.ReadLineInPlace(numbers[i], [&](const LineRecordView& line) { one.emplace_back(i, line.NameView()); });
    many.clear();
    EXPECT_EQ(
        plik.ReadLinesInPlace(
            numbers, [&many](std::size_t i, const LineRecordView& line) { many.emplace_back(i, line.NameView()); }),
        numbers.size());
    EXPECT_EQ(many, one);
    EXPECT_LT(one.size(), numbers.size());
    EXPECT_GT(one.size(), numbers.size() / 3);

    // The listing fields, from the copy made at opening.
    many.clear();
    EXPECT_EQ(plik.ReadLineListings(
                  numbers, [&many](std::size_t i, const LineListing& line) { many.emplace_back(i, line.name); }),
              numbers.size());
    EXPECT_EQ(many, one);
}

TEST_F(PlikTest, LargeLineFileReadsAlikeHoweverItsWalkIsMade)
{
    // A line file of over a megabyte is not walked for its indexes while it
    // is opened: aside at once on four processors or more, else when asked
    // (IndexLinesAside) or on the first read of a line. Whichever way, and
    // on one processor as on all, the answers are those of a small file:
    // the first line in file order with a number, every listing; a file
    // written over before the walk holds no lines; closing waits for the walk.
    std::vector<LineData> lines;
    for (int i = 0; i < 240; ++i) {
        lines.push_back(MakeLine(1 + i % 200, {i}, {{0}}));
        lines.back().name = "L" + std::to_string(i);
    }
    Write(Bytes(EncodeStop(MakeStop(1, "Rynek"))), lines);
    ASSERT_GT(std::filesystem::file_size(dir.Path() / "l.dat"), std::uintmax_t{1} << 20);
    const std::vector<std::pair<const char*, std::function<void(TPlik&)>>> ways = {
        {"read at once", [](TPlik&) {}},
        {"asked to walk aside", [](TPlik& plik) { plik.IndexLinesAside(); }},
        {"asked twice",
         [](TPlik& plik) {
             plik.IndexLinesAside();
             plik.IndexLinesAside();
         }},
    };
    for (const bool narrowed : {false, true}) {
#if defined(__linux__)
        cpu_set_t all;
        ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
        if (narrowed) {
            ASSERT_TRUE(NarrowToOneProcessor());
        }
#else
        if (narrowed)
            continue;
#endif
        for (const auto& [name, way] : ways) {
            TPlik plik = Open();
            FileHeader header;
            plik.ReadLineHeader(header);
            EXPECT_TRUE(LineHeaderAccepted(header)) << name;
            way(plik);
            LineRecord line;
            for (int number = 1; number <= 200; ++number) {
                ASSERT_EQ(plik.FindLine(number, line), TPlik::ResultFound) << name << ", " << number;
                EXPECT_EQ(line.Name(), "L" + std::to_string(number - 1)) << name;
            }
            EXPECT_EQ(plik.FindLine(201, line), TPlik::ResultMissing) << name;
            std::vector<std::string> listed;
            EXPECT_EQ(plik.ForEachLineListing([&listed](const LineListing& l) { listed.emplace_back(l.name); }), 240);
            ASSERT_EQ(listed.size(), 240U) << name;
            EXPECT_EQ(listed[239], "L239") << name;
            EXPECT_FALSE(plik.LineFileChanged()) << name;
        }
        {
            // Closed, and destroyed, while the walk may be under way.
            TPlik plik = Open();
            plik.IndexLinesAside();
            plik.Close();
            LineRecord line;
            EXPECT_EQ(plik.FindLine(1, line), TPlik::ResultMissing);
        }
        {
            TPlik plik = Open();
            plik.IndexLinesAside();
        }
        {
            // Written over in place after the opening, before any read.
            TPlik plik = Open();
            {
                std::fstream file(dir.File("l.dat"), std::ios::in | std::ios::out | std::ios::binary);
                file.seekp(static_cast<std::streamoff>(kHeaderSize) + 4);
                file.put('X');
            }
            std::filesystem::last_write_time(
                dir.Path() / "l.dat", std::filesystem::last_write_time(dir.Path() / "l.dat") + std::chrono::seconds(5));
            LineRecord line;
            EXPECT_EQ(plik.FindLine(1, line), TPlik::ResultMissing);
            EXPECT_TRUE(plik.LineFileChanged());
            Write(Bytes(EncodeStop(MakeStop(1, "Rynek"))), lines);
        }
#if defined(__linux__)
        ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
#endif
    }
}
