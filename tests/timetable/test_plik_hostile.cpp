// TPlik on data files that are not what they seem: whatever file-system
// object is named l.dat or p.dat, opening it either fails with the file-open
// error naming the file, or gives an accessor whose header read says whether
// the file is a timetable. Nothing here can wait for data: a named pipe has a
// writer of the test's own, and no other object blocks on opening.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/fixture.h"
#include "tests/support/hostile_files.h"
#include "tests/support/sample_network.h"
#include "timetable/errors.h"
#include "timetable/obiekty.h"
#include "timetable/plik.h"

namespace {

namespace fs = std::filesystem;

enum class Outcome {
    OpenError,    // construction fails with the file-open error naming the file
    NotAccepted,  // the accessor is made; the header read does not pass the check
};

struct HostileCase {
    const char* name;
    // Puts the object at the path; false when this system cannot make it.
    std::function<bool(const fs::path& path, bool lineFile, std::vector<int>& descriptors)> make;
    Outcome outcome;
};

std::ostream& operator<<(std::ostream& out, const HostileCase& c)
{
    return out << c.name;
}

const std::vector<HostileCase>& Cases()
{
    using Descriptors = std::vector<int>;
    static const std::vector<HostileCase> cases = {
        {"Directory", [](const fs::path& p, bool, Descriptors&) { return fs::create_directory(p); },
         Outcome::OpenError},
        {"NamedPipe",
         [](const fs::path& p, bool, Descriptors& fds) {
             // A writer of the test's own, so that even an open for reading would not wait.
             if (::mkfifo(p.c_str(), 0644) != 0)
                 return false;
             fds.push_back(::open(p.c_str(), O_RDWR | O_NONBLOCK));
             return fds.back() >= 0;
         },
         Outcome::OpenError},
        {"LinkToDevZero",
         [](const fs::path& p, bool, Descriptors&) {
             fs::create_symlink("/dev/zero", p);
             return true;
         },
         Outcome::OpenError},
        {"LinkToDevUrandom",
         [](const fs::path& p, bool, Descriptors&) {
             fs::create_symlink("/dev/urandom", p);
             return true;
         },
         Outcome::OpenError},
        {"DanglingLink",
         [](const fs::path& p, bool, Descriptors&) {
             fs::create_symlink(p.parent_path() / "nowhere", p);
             return true;
         },
         Outcome::OpenError},
        {"LinkToItself",
         [](const fs::path& p, bool, Descriptors&) {
             fs::create_symlink(p.filename(), p);
             return true;
         },
         Outcome::OpenError},
        {"Socket",
         [](const fs::path& p, bool, Descriptors& fds) {
             fds.push_back(MakeSocket(p));
             return fds.back() >= 0;
         },
         Outcome::OpenError},
        {"Unreadable",
         [](const fs::path& p, bool lineFile, Descriptors&) {
             // Permissions do not stop the superuser, who reads anything.
             if (::geteuid() == 0)
                 return false;
             WriteSparse(p, kHeaderSize, lineFile);
             fs::permissions(p, fs::perms::none);
             return true;
         },
         Outcome::OpenError},
        {"HugeSparseWithAValidHeader",
         [](const fs::path& p, bool lineFile, Descriptors&) {
             WriteSparse(p, std::uintmax_t{6} << 30, lineFile);
             return true;
         },
         Outcome::OpenError},
        {"JustOverTheLargestTimetable",
         [](const fs::path& p, bool lineFile, Descriptors&) {
             WriteSparse(p, TPlik::kMaxFileSize + 1, lineFile);
             return true;
         },
         Outcome::OpenError},
        {"Empty",
         [](const fs::path& p, bool, Descriptors&) {
             WriteBytes(p, {});
             return true;
         },
         Outcome::NotAccepted},
        {"ShorterThanAHeader",
         [](const fs::path& p, bool lineFile, Descriptors&) {
             WriteSparse(p, kHeaderSize, lineFile);
             fs::resize_file(p, 36);  // the magic text and its NUL, but no format version
             return true;
         },
         Outcome::NotAccepted},
    };
    return cases;
}

// Which of the two files is the hostile one.
class PlikHostileTest : public ::testing::TestWithParam<std::tuple<HostileCase, bool>> {
protected:
    ~PlikHostileTest() override
    {
        for (const int fd : descriptors)
            if (fd >= 0)
                ::close(fd);
    }

    TempDir dir;
    std::vector<int> descriptors;
};

}  // namespace

TEST_P(PlikHostileTest, OpenErrorNamingTheFileOrAHeaderThatFailsItsCheck)
{
    const auto& [c, hostileLineFile] = GetParam();
    const fs::path line = dir.Path() / "l.dat";
    const fs::path stop = dir.Path() / "p.dat";
    // The other file is a good one.
    if (hostileLineFile)
        WriteBytes(stop, StopFileBytes({}));
    else
        WriteBytes(line, LineFileBytes({}));
    if (!c.make(hostileLineFile ? line : stop, hostileLineFile, descriptors))
        GTEST_SKIP() << "this system cannot make that object here";
    const std::string hostile = (hostileLineFile ? line : stop).string();

    std::optional<TPlik> plik;
    try {
        plik.emplace(line.string(), stop.string());
    } catch (const EFOpenError& error) {
        EXPECT_EQ(c.outcome, Outcome::OpenError) << error.what();
        EXPECT_EQ(error.FileName(), hostile);
        EXPECT_NE(std::string(error.what()).find(hostile), std::string::npos) << error.what();
        return;
    }
    ASSERT_EQ(c.outcome, Outcome::NotAccepted) << "opened " << hostile;
    // Each header into a clean buffer: a short file fills only its start.
    FileHeader stopHeader;
    plik->ReadStopHeader(stopHeader);
    EXPECT_EQ(StopHeaderAccepted(stopHeader), hostileLineFile);
    FileHeader lineHeader;
    plik->ReadLineHeader(lineHeader);
    EXPECT_EQ(LineHeaderAccepted(lineHeader), !hostileLineFile);
    // Run on it anyway, as after answering Yes: it holds no records.
    std::vector<std::string> names;
    FillStopList(names, *plik);
    EXPECT_TRUE(names.empty());
    LineRecord record;
    EXPECT_EQ(plik->ReadLineRecord(1, record), TPlik::ResultEnd);
}

INSTANTIATE_TEST_SUITE_P(Plik, PlikHostileTest, ::testing::Combine(::testing::ValuesIn(Cases()), ::testing::Bool()),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).name) +
                                    (std::get<1>(test.param) ? "_LineFile" : "_StopFile");
                         });

TEST(PlikLargest, AFileOfTheLargestSizeOpensAndReadsToItsEnd)
{
    // The largest accepted stop file: a valid header and records of zeros.
    // Its last record is cut short by the size limit.
    TempDir dir;
    WriteBytes(dir.Path() / "l.dat", LineFileBytes({}));
    WriteSparse(dir.Path() / "p.dat", TPlik::kMaxFileSize, false);
    TPlik plik(dir.File("l.dat"), dir.File("p.dat"));
    FileHeader header;
    plik.ReadStopHeader(header);
    EXPECT_TRUE(StopHeaderAccepted(header));
    const auto records = static_cast<int>((TPlik::kMaxFileSize - kHeaderSize + kStopRecordSize - 1) / kStopRecordSize);
    StopRecord stop;
    EXPECT_EQ(plik.ReadStopRecord(records, stop), TPlik::ResultFound);
    EXPECT_EQ(plik.ReadStopRecord(records + 1, stop), TPlik::ResultEnd);
    EXPECT_EQ(plik.FindStop(0, stop), TPlik::ResultFound);
    EXPECT_EQ(plik.FindStop(1, stop), TPlik::ResultMissing);
}

// A line file of a megabyte or more is opened on a thread of its own while
// the stop file is opened: the errors are still those of opening them in
// turn, the line file's first.
TEST(PlikOpenedAtOnce, OpenErrorsAreThoseOfOpeningTheFilesInTurn)
{
    constexpr std::uintmax_t kLarge = std::uintmax_t{3} << 20;  // a valid line file read aside
    constexpr std::uintmax_t kTooLarge = TPlik::kMaxFileSize + 1;
    struct Case {
        const char* name;
        std::uintmax_t lineSize;
        const char* stop;    // "good", "missing" or "directory"
        const char* blamed;  // the file the error names, or "" when both open
    };
    const Case cases[] = {
        {"both good", kLarge, "good", ""},
        {"stop file missing", kLarge, "missing", "p.dat"},
        {"stop file a directory", kLarge, "directory", "p.dat"},
        {"line file too large", kTooLarge, "good", "l.dat"},
        {"line file too large, stop file missing", kTooLarge, "missing", "l.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteSparse(dir.Path() / "l.dat", c.lineSize, true);
        if (std::string(c.stop) == "good")
            WriteBytes(dir.Path() / "p.dat", StopFileBytes(SampleNetwork()));
        else if (std::string(c.stop) == "directory")
            fs::create_directory(dir.Path() / "p.dat");
        try {
            TPlik plik(dir.File("l.dat"), dir.File("p.dat"));
            EXPECT_STREQ(c.blamed, "");
            const auto lines = static_cast<int>((c.lineSize - kHeaderSize + kLineRecordSize - 1) / kLineRecordSize);
            LineRecord line;
            EXPECT_EQ(plik.ReadLineRecord(lines, line), TPlik::ResultFound);
            EXPECT_EQ(plik.ReadLineRecord(lines + 1, line), TPlik::ResultEnd);
            std::vector<std::string> names;
            FillStopList(names, plik);
            EXPECT_FALSE(names.empty());
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.FileName(), dir.File(c.blamed)) << error.what();
        }
    }
}

// A data file cut short by another program while the accessor has it open
// (mapped): every operation still returns, none reads past what the file
// holds, and what is gone answers as no record at all. Reading the missing
// pages of a mapped file would otherwise end the process with SIGBUS.
struct TruncationCase {
    const char* name;
    bool lineFile;          // which file is cut
    std::uintmax_t length;  // its length afterwards
};

class PlikTruncatedTest : public ::testing::TestWithParam<TruncationCase> {};

// The names CopyStopNames gives, one string each.
std::vector<std::string> CopiedStopNames(const TPlik& plik)
{
    std::string joined;
    std::vector<std::uint32_t> ends;
    plik.CopyStopNames(joined, ends);
    std::vector<std::string> names;
    std::uint32_t start = 0;
    for (const std::uint32_t end : ends) {
        names.push_back(joined.substr(start, end - start));
        start = end;
    }
    EXPECT_EQ(start, joined.size());
    return names;
}

TEST_P(PlikTruncatedTest, EveryOperationAnswersWithoutFaulting)
{
    const TruncationCase& c = GetParam();
    TempDir dir;
    WriteNetwork(SampleNetwork(), dir.Path());
    TPlik plik(dir.File("l.dat"), dir.File("p.dat"));
    TLinia linia(plik);
    fs::resize_file(dir.Path() / (c.lineFile ? "l.dat" : "p.dat"), c.length);

    // The walk over the lines, first of all, ends where reading them in turn
    // ends, though the fields it reads may lie before the cut.
    int walked = 0;
    const int whole = plik.ForEachLineRecord([&walked](const LineRecordView& view) {
        (void)view.NameView();
        ++walked;
    });
    int readInTurn = 0;
    for (LineRecord record; plik.ReadLineRecord(readInTurn + 1, record) == TPlik::ResultFound;)
        ++readInTurn;
    EXPECT_EQ(whole, readInTurn);
    EXPECT_LE(whole, walked);

    LineRecord line;
    line.bytes.fill(0xAB);
    StopRecord stop;
    stop.bytes.fill(0xAB);
    // Every record read, in any order; the cut file's records past its new
    // end are missing, and a failed find leaves its buffer as it was.
    for (int round = 0; round < 2; ++round) {
        for (int n = 1; n <= 3; ++n) {
            plik.ReadLineRecord(n, line);
            plik.ReadStopRecord(n, stop);
        }
        FileHeader header;
        plik.ReadLineHeader(header);
        plik.ReadStopHeader(header);
        std::vector<std::string> names;
        FillStopList(names, plik);
        for (const std::int32_t number : {3, 12}) {
            LineRecord found = line;
            if (plik.FindLine(number, found) != TPlik::ResultFound) {
                EXPECT_EQ(found.bytes, line.bytes);
            }
            plik.ReadLineInPlace(number, [](const LineRecordView& view) { (void)view.NameView(); });
        }
        for (const std::int32_t number : {5, 6, 7, 8}) {
            StopRecord found = stop;
            if (plik.FindStop(number, found) != TPlik::ResultFound) {
                EXPECT_EQ(found.bytes, stop.bytes);
            }
            plik.ReadStopInPlace(number, [](const StopRecordView& view) { (void)view.NameView(); });
            plik.FindStopByName("Rynek", found);
            std::vector<ElementListyLinii> list;
            try {
                LinesAtStop(number, list, plik);
                linia.SetStop(number);
            } catch (const EBrakDanych&) {
            }
        }
        try {
            linia.LoadLine(12);
            int variant = -1;
            RouteListingInfo info;
            linia.RouteListing(variant, 1, info);
            linia.Departures(0);
        } catch (const EBrakDanych&) {
        }
    }
    // The records past the cut are gone for good.
    if (c.lineFile) {
        EXPECT_EQ(plik.FindLine(3, line), TPlik::ResultMissing);
        EXPECT_THROW(linia.LoadLine(3), EBrakDanych);
    } else {
        EXPECT_EQ(plik.FindStop(8, stop), TPlik::ResultMissing);
        EXPECT_EQ(plik.FindStopByName("Świerkowa", stop), TPlik::ResultMissing);
        // The stop list is the one read at opening, or empty once the cut
        // is seen; copied at once, the same.
        std::vector<std::string> names;
        FillStopList(names, plik);
        if (!names.empty()) {
            EXPECT_EQ(names.size(), 4U);
        }
        EXPECT_EQ(CopiedStopNames(plik), names);
    }
}

// What a read of many lines found, by index, without what its answer says
// to drop: the record of the line the count stops at, met by a cut.
std::vector<std::pair<std::size_t, std::string>> Answered(std::vector<std::pair<std::size_t, std::string>> found,
                                                          std::size_t answered)
{
    if (!found.empty() && found.back().first >= answered)
        found.pop_back();
    return found;
}

// The line names (with the first cell of the first variant row, on the
// record's second page) that one ReadLineInPlace per number finds, by index.
std::vector<std::pair<std::size_t, std::string>> LinesOneByOne(const TPlik& plik,
                                                               const std::vector<std::int32_t>& numbers)
{
    std::vector<std::pair<std::size_t, std::string>> found;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        std::string read;
        if (plik.ReadLineInPlace(numbers[i], [&read](const LineRecordView& line) {
                read = std::string(line.NameView()) + " " + std::to_string(line.Cell(0, 0));
            }) == TPlik::ResultFound)
            found.emplace_back(i, read);
    }
    return found;
}

// The same through one ReadLinesInPlace, dropping what its answer says to drop.
// With from < to, through the call told which bytes of the records are read
// (the route and the first variant row).
std::vector<std::pair<std::size_t, std::string>>
LinesTogether(const TPlik& plik, const std::vector<std::int32_t>& numbers, bool ranged = false)
{
    std::vector<std::pair<std::size_t, std::string>> found;
    const auto read = [&found](std::size_t i, const LineRecordView& line) {
        found.emplace_back(i, std::string(line.NameView()) + " " + std::to_string(line.Cell(0, 0)));
    };
    const std::size_t answered =
        ranged ? plik.ReadLinesInPlace(numbers, LineRecord::kRouteBegin, LineRecord::kFirstRowEnd, read)
               : plik.ReadLinesInPlace(numbers, read);
    return Answered(std::move(found), answered);
}

std::vector<std::pair<std::size_t, std::string>> NamesOneByOne(const TPlik& plik,
                                                               const std::vector<std::int32_t>& numbers)
{
    std::vector<std::pair<std::size_t, std::string>> found;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        std::string name;
        if (plik.FindStopName(numbers[i], name) == TPlik::ResultFound)
            found.emplace_back(i, name);
    }
    return found;
}

std::vector<std::pair<std::size_t, std::string>> NamesTogether(const TPlik& plik,
                                                               const std::vector<std::int32_t>& numbers)
{
    std::vector<std::pair<std::size_t, std::string>> found;
    plik.FindStopNames(numbers,
                       [&found](std::size_t i, std::string_view name) { found.emplace_back(i, std::string(name)); });
    return found;
}

TEST_P(PlikTruncatedTest, LookupsOfManyAnswerAsOneLookupEach)
{
    // Two accessors on the same file, cut under both: the lookups of many
    // lines or names at once on one answer what one lookup each answers on
    // the other, before the cut has been met and after.
    const TruncationCase& c = GetParam();
    TempDir dir;
    WriteNetwork(SampleNetwork(), dir.Path());
    const TPlik one(dir.File("l.dat"), dir.File("p.dat"));
    const TPlik many(dir.File("l.dat"), dir.File("p.dat"));
    const std::vector<std::int32_t> lines = {12, 99, 3, 12};
    const std::vector<std::int32_t> stops = {8, 5, 99, 6, 8};
    const auto allLines = LinesOneByOne(one, lines);
    EXPECT_EQ(allLines.size(), 3U);
    EXPECT_EQ(LinesTogether(many, lines), allLines);
    EXPECT_EQ(LinesTogether(many, lines, true), allLines);
    fs::resize_file(dir.Path() / (c.lineFile ? "l.dat" : "p.dat"), c.length);

    EXPECT_EQ(NamesTogether(many, stops), NamesOneByOne(one, stops));
    const auto cutLines = LinesOneByOne(one, lines);
    EXPECT_EQ(LinesTogether(many, lines, true), cutLines);
    EXPECT_EQ(LinesTogether(many, lines), cutLines);
    if (c.lineFile) {
        EXPECT_LT(cutLines.size(), allLines.size());
    }
    // The cut met in the stop file too (the last record's second page): the
    // names kept at opening are dropped.
    StopRecord stop;
    one.ReadStopRecord(4, stop);
    many.ReadStopRecord(4, stop);
    const auto names = NamesOneByOne(one, stops);
    EXPECT_EQ(NamesTogether(many, stops), names);
    EXPECT_EQ(names.size(), c.lineFile ? 4U : 0U);
    EXPECT_EQ(LinesTogether(many, lines), LinesOneByOne(one, lines));
}

// The listing fields of the lines, by index: through ReadLinesInPlace from the
// records, and through ReadLineListings (from the copy made at opening while
// the file is as it was), each dropping what its answer says to drop.
using Listings = std::vector<std::pair<std::size_t, std::string>>;

std::string ListingText(std::int32_t number, std::string_view name, std::string_view endStops,
                        std::string_view routeDescription)
{
    return std::to_string(number) + "|" + std::string(name) + "|" + std::string(endStops) + "|" +
           std::string(routeDescription);
}

Listings ListingsFromRecords(const TPlik& plik, const std::vector<std::int32_t>& numbers)
{
    Listings found;
    const std::size_t answered = plik.ReadLinesInPlace(numbers, [&found](std::size_t i, const LineRecordView& line) {
        found.emplace_back(
            i, ListingText(line.LineNumber(), line.NameView(), line.EndStopsView(), line.RouteDescriptionView()));
    });
    return Answered(std::move(found), answered);
}

Listings ListingsKept(const TPlik& plik, const std::vector<std::int32_t>& numbers)
{
    Listings found;
    const std::size_t answered = plik.ReadLineListings(numbers, [&found](std::size_t i, const LineListing& line) {
        found.emplace_back(i, ListingText(line.lineNumber, line.name, line.endStops, line.routeDescription));
    });
    return Answered(std::move(found), answered);
}

// Every line's listing fields in file order, by position, as text: through
// ForEachLineRecord from the records and through ForEachLineListing (from
// the copy made at opening while the file is as it was), each dropping what
// its count says to drop. The numbers are not looked at.
Listings WalkFromRecords(const TPlik& plik, const std::vector<std::int32_t>&)
{
    Listings found;
    const int whole = plik.ForEachLineRecord([&found](const LineRecordView& line) {
        found.emplace_back(found.size(), ListingText(line.LineNumber(), line.NameView(), line.EndStopsView(),
                                                     line.RouteDescriptionView()));
    });
    found.resize(std::min(found.size(), static_cast<std::size_t>(std::max(whole, 0))));
    return found;
}

Listings WalkKept(const TPlik& plik, const std::vector<std::int32_t>&)
{
    Listings found;
    const int whole = plik.ForEachLineListing([&found](const LineListing& line) {
        found.emplace_back(found.size(), ListingText(line.lineNumber, line.name, line.endStops, line.routeDescription));
    });
    found.resize(std::min(found.size(), static_cast<std::size_t>(std::max(whole, 0))));
    return found;
}

// The search's fields of the lines at two stops of the sample network (5,
// which line 12 passes twice, and 7), by index, as text: through
// ReadLinesInPlace from the records, read by their plain definition, and
// through ReadLinePassages (from the table made at opening while the file
// is as it was), each dropping what its answer says to drop.
constexpr std::int32_t kFirstStop = 5;
constexpr std::int32_t kSecondStop = 7;

std::string PassagesText(std::int32_t number, std::string_view name, std::string_view endStops,
                         const std::vector<std::string>& passages)
{
    std::string text = std::to_string(number) + "|" + std::string(name) + "|" + std::string(endStops);
    for (const std::string& passage : passages)
        text += "|" + passage;
    return text;
}

Listings PassagesFromRecords(const TPlik& plik, const std::vector<std::int32_t>& numbers)
{
    Listings found;
    const std::size_t answered = plik.ReadLinesInPlace(numbers, [&found](std::size_t i, const LineRecordView& line) {
        std::vector<std::string> passages;
        for (int p = 0; p < kMaxRouteStops && line.RouteStop(p) != kEndOfList; ++p) {
            const std::int32_t stop = line.RouteStop(p);
            if (stop != kFirstStop && stop != kSecondStop)
                continue;
            std::string passage = std::to_string(p) + (stop == kFirstStop ? " first " : " second ");
            // Every row's bit: those after the first absent row serve nothing.
            bool absent = false;
            for (int v = 0; v < kVariantRows; ++v) {
                absent = absent || line.Cell(v, 0) == kEndOfList;
                bool ended = false;
                for (int q = 0; q <= p; ++q)
                    ended = ended || line.Cell(v, q) == kEndOfList;
                passage += !absent && !ended && line.Cell(v, p) != kNotServed ? '1' : '0';
            }
            passages.push_back(passage);
        }
        found.emplace_back(i, PassagesText(line.LineNumber(), line.NameView(), line.EndStopsView(), passages));
    });
    return Answered(std::move(found), answered);
}

Listings PassagesKept(const TPlik& plik, const std::vector<std::int32_t>& numbers)
{
    Listings found;
    const std::size_t answered =
        plik.ReadLinePassages(numbers, kFirstStop, kSecondStop, [&found](std::size_t i, const LinePassages& line) {
            std::vector<std::string> passages;
            for (const RoutePassage& passage : line.passages) {
                std::string text = std::to_string(passage.position) + (passage.second ? " second " : " first ");
                for (int v = 0; v < kVariantRows; ++v)
                    text += (passage.rows >> v & 1U) != 0 ? '1' : '0';
                passages.push_back(text);
            }
            found.emplace_back(i, PassagesText(line.lineNumber, line.name, line.endStops, passages));
        });
    return Answered(std::move(found), answered);
}

TEST_P(PlikTruncatedTest, CopiesMadeAtOpeningAnswerAsTheRecordsDo)
{
    // Two accessors on the same file: the fields copied at opening (the
    // listing fields) and the table of passages made on the first search
    // on one answer what the records answer on the other, before the cut,
    // after it, and once it has been met; also when the first read of
    // them comes only after the cut.
    using Read = Listings (*)(const TPlik&, const std::vector<std::int32_t>&);
    const struct {
        const char* what;
        Read fromRecords;
        Read kept;
    } readers[] = {{"listings", ListingsFromRecords, ListingsKept},
                   {"passages", PassagesFromRecords, PassagesKept},
                   {"walk over the lines", WalkFromRecords, WalkKept}};
    const TruncationCase& c = GetParam();
    for (const auto& reader : readers)
        for (const bool readBeforeTheCut : {true, false}) {
            SCOPED_TRACE(std::string(reader.what) +
                         (readBeforeTheCut ? ", read before the cut" : ", first read after it"));
            TempDir dir;
            WriteNetwork(SampleNetwork(), dir.Path());
            const TPlik records(dir.File("l.dat"), dir.File("p.dat"));
            const TPlik kept(dir.File("l.dat"), dir.File("p.dat"));
            std::vector<std::int32_t> lines = {12, 99, 3, 12};
            // More than are looked up together, the same lines again.
            for (int k = 0; k < 300; ++k)
                lines.push_back(k % 3 == 0 ? 3 : 12);
            const Listings all = reader.fromRecords(records, lines);
            EXPECT_GE(all.size(), 2U);
            if (readBeforeTheCut) {
                EXPECT_EQ(reader.kept(kept, lines), all);
            }

            fs::resize_file(dir.Path() / (c.lineFile ? "l.dat" : "p.dat"), c.length);
            EXPECT_EQ(reader.kept(kept, lines), reader.fromRecords(records, lines));
            LineRecord line;
            records.ReadLineRecord(1, line);
            kept.ReadLineRecord(1, line);
            const Listings met = reader.fromRecords(records, lines);
            EXPECT_EQ(reader.kept(kept, lines), met);
            if (c.lineFile) {
                EXPECT_LT(met.size(), all.size());
            } else {
                EXPECT_EQ(met, all);
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Cuts, PlikTruncatedTest,
                         ::testing::Values(TruncationCase{"LineFileEmptied", true, 0},
                                           TruncationCase{"LineFileToItsFirstPage", true, 4096},
                                           TruncationCase{"StopFileEmptied", false, 0},
                                           TruncationCase{"StopFileToItsHeader", false, kHeaderSize}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PlikCutBetweenLines, NoLineIsReadOnceTheFileIsCut)
{
    // The line file cut at the page where its second record begins: the
    // first line's fields lie before the cut, but the file is no longer
    // the one opened, so neither line is read, many at once as one by one.
    TempDir dir;
    WriteNetwork(SampleNetwork(), dir.Path());
    const TPlik one(dir.File("l.dat"), dir.File("p.dat"));
    const TPlik many(dir.File("l.dat"), dir.File("p.dat"));
    LineRecord first, second;
    ASSERT_EQ(one.ReadLineRecord(1, first), TPlik::ResultFound);
    ASSERT_EQ(one.ReadLineRecord(2, second), TPlik::ResultFound);
    const std::vector<std::int32_t> lines = {first.LineNumber(), second.LineNumber()};
    ASSERT_EQ(LinesOneByOne(one, lines).size(), 2U);
    const std::uintmax_t secondPage = (kHeaderSize + kLineRecordSize) / 4096 * 4096;
    fs::resize_file(dir.Path() / "l.dat", secondPage);

    EXPECT_TRUE(LinesOneByOne(one, lines).empty());
    EXPECT_TRUE(LinesTogether(many, lines, true).empty());
    EXPECT_TRUE(LinesTogether(many, lines).empty());
}

// Writes bytes over the start of the file's first record, in place, at its
// length, and gives the file a later modification time, as a program that
// rewrites it some time after it was opened would (a write at once may
// fall within the clock's step).
void OverwriteInPlace(const fs::path& path)
{
    const auto written = fs::last_write_time(path);
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(kHeaderSize);
        file.write("\xff\xff\xff\x7fZmieniona", 13);
    }
    fs::last_write_time(path, written + std::chrono::seconds(2));
}

// A data file changed under the open accessor in a way no page fault shows:
// cut inside its last page (the bytes past the new end read as zeros up to
// the page's end) or written over in place. From then on the changed file
// holds no records, whatever the indexes and copies made at opening say,
// and the accessor says which file changed; the other file reads on.
struct QuietChange {
    const char* name;
    bool lineFile;
    bool overwrite;  // written over in place; else cut by a few bytes within its last page
};

class PlikQuietChangeTest : public ::testing::TestWithParam<QuietChange> {};

TEST_P(PlikQuietChangeTest, TheChangedFileHoldsNoRecords)
{
    const QuietChange& c = GetParam();
    TempDir dir;
    WriteNetwork(SampleNetwork(), dir.Path());
    const TPlik plik(dir.File("l.dat"), dir.File("p.dat"));
    TLinia linia(plik);
    const std::vector<std::int32_t> lines = {12, 3};
    ASSERT_EQ(ListingsKept(plik, lines).size(), 2U);
    EXPECT_FALSE(plik.LineFileChanged());
    EXPECT_FALSE(plik.StopFileChanged());

    const fs::path path = dir.Path() / (c.lineFile ? "l.dat" : "p.dat");
    if (c.overwrite) {
        OverwriteInPlace(path);
    } else {
        const std::uintmax_t size = fs::file_size(path);
        const std::uintmax_t intoPage = (size - 1) % 4096;
        ASSERT_GT(intoPage, 50U) << "the cut must stay within the last page";
        fs::resize_file(path, size - 50);
    }

    // The last record of each file: line 3, stop 8. Cut, its end would
    // read as zeros; written over, the first record would read as garbage.
    LineRecord line;
    line.bytes.fill(0xAB);
    StopRecord stop;
    stop.bytes.fill(0xAB);
    const LineRecord lineBefore = line;
    const StopRecord stopBefore = stop;
    if (c.lineFile) {
        EXPECT_EQ(plik.FindLine(3, line), TPlik::ResultMissing);
        EXPECT_EQ(line.bytes, lineBefore.bytes);
        EXPECT_EQ(plik.ReadLineRecord(2, line), TPlik::ResultEnd);
        EXPECT_EQ(plik.ReadLineRecord(1, line), TPlik::ResultEnd);
        EXPECT_EQ(plik.FindLine(12, line), TPlik::ResultMissing);
        EXPECT_THROW(linia.LoadLine(3), EBrakDanych);
        EXPECT_EQ(plik.ForEachLineRecord([](const LineRecordView&) {}), 0);
        EXPECT_EQ(plik.ForEachLineListing([](const LineListing&) {}), 0);
        EXPECT_TRUE(ListingsKept(plik, lines).empty());
        EXPECT_TRUE(PassagesKept(plik, lines).empty());
        EXPECT_TRUE(LinesOneByOne(plik, lines).empty());
        EXPECT_TRUE(plik.LineFileChanged());
        EXPECT_FALSE(plik.StopFileChanged());
        EXPECT_EQ(plik.FindStop(8, stop), TPlik::ResultFound);
    } else {
        EXPECT_EQ(plik.FindStop(8, stop), TPlik::ResultMissing);
        EXPECT_EQ(stop.bytes, stopBefore.bytes);
        EXPECT_EQ(plik.ReadStopRecord(4, stop), TPlik::ResultEnd);
        EXPECT_EQ(plik.FindStop(5, stop), TPlik::ResultMissing);
        EXPECT_EQ(plik.FindStopByName("Rynek", stop), TPlik::ResultMissing);
        std::vector<ElementListyLinii> list;
        EXPECT_THROW(LinesAtStop(8, list, plik), EBrakDanych);
        EXPECT_THROW(LinesAtStop(5, list, plik), EBrakDanych);
        EXPECT_THROW(linia.SetStop(5), EBrakDanych);
        std::string name;
        EXPECT_EQ(plik.FindStopName(5, name), TPlik::ResultMissing);
        EXPECT_TRUE(CopiedStopNames(plik).empty());
        EXPECT_TRUE(plik.StopFileChanged());
        EXPECT_FALSE(plik.LineFileChanged());
        EXPECT_EQ(plik.FindLine(3, line), TPlik::ResultFound);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, PlikQuietChangeTest,
                         ::testing::Values(QuietChange{"LineFileCutInItsLastPage", true, false},
                                           QuietChange{"LineFileWrittenOverInPlace", true, true},
                                           QuietChange{"StopFileCutInItsLastPage", false, false},
                                           QuietChange{"StopFileWrittenOverInPlace", false, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PlikChanged, AFileRenamedOverTheOpenOneIsNoChange)
{
    // A new timetable put in place by renaming it over the old file: the
    // open file is still the one read, whole.
    TempDir dir;
    WriteNetwork(SampleNetwork(), dir.Path());
    const TPlik plik(dir.File("l.dat"), dir.File("p.dat"));
    TempDir other;
    Network network = SampleNetwork();
    network.lines.pop_back();
    WriteNetwork(network, other.Path());
    fs::rename(other.Path() / "l.dat", dir.Path() / "l.dat");
    LineRecord line;
    EXPECT_EQ(plik.FindLine(3, line), TPlik::ResultFound);
    EXPECT_FALSE(plik.LineFileChanged());
}
