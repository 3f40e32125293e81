// Writing the pair of timetable files: both whole or neither, whatever stands
// in their place or however the disk fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>

#include "network/network.h"
#include "tests/support/fixture.h"
#include "timetable/plik.h"

namespace {

namespace fs = std::filesystem;

// A network of the given number of stops and one line, each named after
// that number.
Network Sized(int stops)
{
    Network network;
    // Stops are numbered from 1 up to the count. Only this list grows with the count, since there
    // is one line whatever the size.
    for (int i = 1; i <= stops; ++i)
        network.stops.push_back(MakeStop(i, "Przystanek " + std::to_string(i), {1}));
    network.lines = {MakeLine(1, {1, 2}, {{0, 3}})};
    // Without the count in its name, the line of Sized(2) would equal that of Sized(3), and an
    // l.dat left over from the earlier write could not be told from a new one.
    network.lines[0].name = std::to_string(stops);
    return network;
}

// A set, because directory_iterator gives entries in no fixed order. Every kind of entry counts,
// hidden ones too, so a temporary file left behind shows up in a comparison.
std::set<std::string> Names(const fs::path& directory)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

// One way for a write to fail. The test calls make once the old pair is on disk; an empty string
// means that the fault is in place, any other text becomes the skip message.
struct Fault {
    // Also ends the name of the test, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // Spoils the directory that holds the old pair; the reason to skip when
    // this system cannot.
    std::function<std::string(const fs::path& directory)> make;
    // The file that the fault puts in place of one of the pair, kept as it is.
    const char* standIn;
};

// GoogleTest finds this by argument lookup and prints the name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const Fault& f, std::ostream* out)
{
    *out << f.name;
}

class PairWriteTest : public ::testing::TestWithParam<Fault> {
protected:
    // The body of a destructor runs before the members are destroyed, so a disk mounted by
    // FullDisk is off the path before dir ends. For the other faults nothing is mounted, the call
    // fails and its result is ignored.
    ~PairWriteTest() override { ::umount(dir.Path().c_str()); }

    TempDir dir;
};

}  // namespace

TEST(PairWrite, ReplacesBothFilesAndLeavesNothingElse)
{
    TempDir dir;
    // The first write meets an empty directory, the second an existing pair, so both creating and
    // replacing are run.
    WriteNetwork(Sized(2), dir.Path());
    WriteNetwork(Sized(3), dir.Path());
    EXPECT_EQ(ReadBytes(dir.Path() / "l.dat"), LineFileBytes(Sized(3)));
    EXPECT_EQ(ReadBytes(dir.Path() / "p.dat"), StopFileBytes(Sized(3)));
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"l.dat", "p.dat"}));
    // Readable by others as a file made by the user: rw-r--r-- under the usual umask.
    const mode_t mask = ::umask(022);
    // With the mask at 022, a file created with 0666 ends as 0644, while one left private at 0600
    // would fail the check below. The mask belongs to the whole process, so the old one is put
    // back straight after.
    WriteNetwork(Sized(1), dir.Path());
    ::umask(mask);
    struct stat status {};
    ASSERT_EQ(::stat((dir.Path() / "p.dat").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST_P(PairWriteTest, AFailureLeavesTheOldPairAsItWas)
{
    WriteNetwork(Sized(2), dir.Path());
    std::string reason = GetParam().make(dir.Path());
    if (!reason.empty())
        GTEST_SKIP() << reason;
    // Taken after the fault, which itself changes the directory: what must survive is the state
    // that the failing write finds.
    const std::set<std::string> before = Names(dir.Path());
    const std::vector<std::uint8_t> lines = ReadBytes(dir.Path() / "l.dat");
    // p.dat may now be a directory or a FIFO, and reading a FIFO without a writer would block. Its
    // contents are therefore read only when it is a regular file.
    const std::vector<std::uint8_t> stops =
        fs::is_regular_file(dir.Path() / "p.dat") ? ReadBytes(dir.Path() / "p.dat") : std::vector<std::uint8_t>{};

    // Large enough not to fit on the small disk.
    EXPECT_THROW(WriteNetwork(Sized(2000), dir.Path()), std::runtime_error);
    EXPECT_EQ(Names(dir.Path()), before);
    EXPECT_EQ(ReadBytes(dir.Path() / "l.dat"), lines);
    if (fs::is_regular_file(dir.Path() / "p.dat")) {
        EXPECT_EQ(ReadBytes(dir.Path() / "p.dat"), stops);
    }
    // Comparing names cannot show that a directory or FIFO was replaced by a file also called
    // p.dat; this check does.
    if (GetParam().standIn) {
        EXPECT_FALSE(fs::is_regular_file(dir.Path() / GetParam().standIn));
    }
}

INSTANTIATE_TEST_SUITE_P(Network, PairWriteTest,
                         ::testing::Values(Fault{"StopFileIsADirectory",
                                                 [](const fs::path& d) {
                                                     // The file has to go first, as a directory cannot be
                                                     // created under a name that a file holds.
                                                     fs::remove(d / "p.dat");
                                                     fs::create_directory(d / "p.dat");
                                                     return std::string();
                                                 },
                                                 "p.dat"},
                                           Fault{"StopFileIsAFifo",
                                                 [](const fs::path& d) {
                                                     // No reader: an open for writing would wait for ever.
                                                     fs::remove(d / "p.dat");
                                                     return ::mkfifo((d / "p.dat").c_str(), 0644) == 0
                                                                ? std::string()
                                                                : std::string("no FIFO here");
                                                 },
                                                 "p.dat"},
                                           Fault{"FullDisk",
                                                 [](const fs::path& d) -> std::string {
                                                     // This fault needs the superuser and
                                                     // ReadOnlyDirectory needs an ordinary user, so one
                                                     // of the two is skipped in any run.
                                                     if (::geteuid() != 0)
                                                         return "only the superuser can mount a small file system";
                                                     // The old pair on a disk of 64 KB, where the new one does not fit.
                                                     const std::vector<std::uint8_t> lines = ReadBytes(d / "l.dat");
                                                     const std::vector<std::uint8_t> stops = ReadBytes(d / "p.dat");
                                                     // The mount hides the files beneath it and starts
                                                     // empty, which is why the pair is read before it and
                                                     // written back after. It can fail even for the
                                                     // superuser, as in a container without that
                                                     // privilege.
                                                     if (::mount("tmpfs", d.c_str(), "tmpfs", 0, "size=64k") != 0)
                                                         return "no tmpfs here";
                                                     WriteBytes(d / "l.dat", lines);
                                                     WriteBytes(d / "p.dat", stops);
                                                     return {};
                                                 },
                                                 nullptr},
                                           Fault{"ReadOnlyDirectory",
                                                 [](const fs::path& d) -> std::string {
                                                     if (::geteuid() == 0)
                                                         return "the superuser writes in any directory";
                                                     // Reading and searching stay allowed, so the test
                                                     // can still list the directory and read the old
                                                     // pair, but no entry can be created, renamed or
                                                     // removed in it.
                                                     fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
                                                     return {};
                                                 },
                                                 nullptr}),
                         [](const ::testing::TestParamInfo<Fault>& p) { return std::string(p.param.name); });

TEST(PairWrite, FilesThatTheProgramWouldRefuseAreNotWritten)
{
    TempDir dir;
    WriteNetwork(Sized(2), dir.Path());
    // Enough stops for a stop file past the program's limit on a data file.
    Network huge = Sized(1);
    // The division rounds down, so one more record is the smallest count whose records alone pass
    // the limit. With a limit of 100 and records of 30, it would be 100 / 30 + 1 = 4, taking 120.
    huge.stops.resize(TPlik::kMaxFileSize / kStopRecordSize + 1, huge.stops[0]);
    // Caught by hand rather than with EXPECT_THROW because the wording of the message is checked
    // as well.
    try {
        WriteNetwork(huge, dir.Path());
        ADD_FAILURE() << "written";
    } catch (const std::runtime_error& error) {
        const std::string size = std::to_string(kHeaderSize + huge.stops.size() * kStopRecordSize);
        EXPECT_EQ(std::string(error.what()), (dir.Path() / "p.dat").string() + " is not written: its " +
                                                 std::to_string(huge.stops.size()) + " stop records would take " +
                                                 size +
                                                 " bytes, more than the 128 MiB of a data file that the "
                                                 "program opens");
    }
    // The refusal must come before the old pair is touched.
    EXPECT_EQ(ReadBytes(dir.Path() / "p.dat"), StopFileBytes(Sized(2)));
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"l.dat", "p.dat"}));
}
