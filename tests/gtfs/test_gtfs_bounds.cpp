// What a GTFS feed may hold before its reading stops: files, fields and rows
// far larger than any feed's end the reading with the place named, and a
// message shows a long value by its start and its length.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <stdexcept>
#include <string>

#include "gtfs/gtfs_feed.h"
#include "gtfs/gtfs_source.h"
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
        {"LongValueNamed", "stop_id,stop_name\n" + std::string(500, 'x') + ",A\n" + std::string(500, 'x') + ",B\n",
         "stops.txt line 3, stop_id: \"" + std::string(40, 'x') + "…\" (500 bytes) is already on line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadingError("stops.txt", c.text, false), c.message);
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
    // A FIFO among a folder's files is no file of the feed.
    SmallFeed().WriteFolder(dir.Path() / "feed");
    std::filesystem::remove(dir.Path() / "feed" / "stops.txt");
    ASSERT_EQ(::mkfifo((dir.Path() / "feed" / "stops.txt").c_str(), 0644), 0);
    const GtfsSource folder(dir.Path() / "feed");
    EXPECT_FALSE(folder.Has("stops.txt"));
    EXPECT_THROW(folder.Read("stops.txt", [](std::string_view) {}), std::runtime_error);
}
