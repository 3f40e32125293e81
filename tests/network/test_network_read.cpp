// The timetable files read back into a network: the inverse of the writer,
// and the faults of files that no writer made.
#include <gtest/gtest.h>

#include <algorithm>

#include "network/network_read.h"
#include "tests/support/fixture.h"
#include "tests/support/sample_network.h"

TEST(ReadNetwork, GivesBackWhatWasWritten)
{
    const Network network = SampleNetwork();
    const Files files = FilesOf(network);
    EXPECT_EQ(DecodeNetwork(files.lines, files.stops), network);

    // The same through files on disk, and without a stop header of its own.
    TempDir dir;
    Network same = network;
    same.stopHeader.reset();
    WriteNetwork(same, dir.Path());
    EXPECT_EQ(ReadNetwork(dir.Path() / "l.dat", dir.Path() / "p.dat"), same);
}

TEST(ReadNetwork, ListsEndAtTheirMarkers)
{
    LineRecord record = EncodeLine(MakeLine(1, {}, {}));
    // A route filling all 100 slots, with no -1.
    for (int p = 0; p < kRouteSlots; ++p)
        record.SetRouteStop(p, 100 + p);
    // Rows 0 and 1 present (row 1 starts with -2), row 2 absent, row 3 filled.
    record.SetCell(0, 0, 0);
    record.SetCell(0, 1, 4);
    record.SetCell(1, 0, -2);
    record.SetCell(1, 1, 0);
    record.SetCell(3, 0, 0);
    // Working days: two runs then the end; holidays: every entry a run.
    record.SetHour(0, 0, At(7, 5, 1, 0x05));
    record.SetHour(0, 1, At(29, 59));
    record.SetHour(0, 3, At(8, 0));  // after the end: not a departure
    for (int i = 0; i < DayTableCapacity(3); ++i)
        record.SetHour(3, i, At(6, i));

    const LineData line = DecodeLine(record);
    EXPECT_EQ(line.route.size(), 100u);
    EXPECT_EQ(line.route.back(), 199);
    EXPECT_EQ(line.variants, (std::vector<std::vector<std::int32_t>>{{0, 4}, {-2, 0}}));
    EXPECT_EQ(line.departures[0], (std::vector<HourEntry>{At(7, 5, 1, 0x05), At(29, 59)}));
    EXPECT_TRUE(line.departures[1].empty());
    EXPECT_EQ(line.departures[3].size(), 50u);

    StopRecord stop = EncodeStop(MakeStop(4, "Rynek", {12, 3}));
    stop.SetLine(3, 9);  // after the -1: not read
    EXPECT_EQ(DecodeStop(stop).lines, (std::vector<std::int32_t>{12, 3}));
}

struct FileFault {
    const char* name;
    void (*spoil)(std::vector<std::uint8_t>& lines, std::vector<std::uint8_t>& stops);
    const char* message;
};

class ReadNetworkFault : public ::testing::TestWithParam<FileFault> {};

TEST_P(ReadNetworkFault, NamesTheFileAndTheFault)
{
    Files files = FilesOf(SampleNetwork());
    GetParam().spoil(files.lines, files.stops);
    try {
        DecodeNetwork(files.lines, files.stops);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadNetworkFault,
    ::testing::Values(FileFault{"ShortHeader", [](auto& lines, auto&) { lines.resize(100); },
                                "l.dat: 100 bytes, shorter than the 1888-byte header"},
                      FileFault{"SwappedFiles", [](auto& lines, auto& stops) { std::swap(lines, stops); },
                                "l.dat: not a line file (its magic text is \"TRB Plik Przystank\\xF3w    - Vostan\")"},
                      FileFault{"FormatVersion", [](auto&, auto& stops) { stops[36] = 3; },
                                "p.dat: format version 3, expected 2"},
                      FileFault{"TrailingPiece", [](auto&, auto& stops) { stops.resize(stops.size() + 10); },
                                "p.dat: 10 bytes after the last whole record of 704 bytes"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ReadNetwork, FileChangedWhileMappedIsRefused)
{
    // The files are mapped, not copied: one cut or grown after it was opened
    // is refused by name once it has been read, and the read itself survives.
    TempDir dir;
    WriteNetwork(SampleNetwork(), dir.Path());
    const std::filesystem::path stops = dir.Path() / "p.dat";
    const auto size = std::filesystem::file_size(stops);
    {
        const MappedFileBytes bytes(stops);
        EXPECT_NO_THROW(bytes.CheckUnchanged());
        std::filesystem::resize_file(stops, kHeaderSize);
        // What the cut took away reads as zeros.
        const auto rest = bytes.Bytes().subspan(kHeaderSize);
        EXPECT_EQ(std::count(rest.begin(), rest.end(), 0), static_cast<std::ptrdiff_t>(rest.size()));
        try {
            bytes.CheckUnchanged();
            FAIL() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), stops.string() + ": cannot be read: it was cut while it was read");
        }
    }
    WriteNetwork(SampleNetwork(), dir.Path());
    const MappedFileBytes bytes(stops);
    std::filesystem::resize_file(stops, size + 1);
    try {
        bytes.CheckUnchanged();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), stops.string() + ": cannot be read: it grew while it was read");
    }
}
