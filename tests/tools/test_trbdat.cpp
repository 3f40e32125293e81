// trbdat as a user runs it: build, dump and their refusals, what dump and
// check refuse to read, and the command line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>

#include "description/network_json.h"
#include "tests/support/fixture.h"
#include "tests/support/hostile_files.h"
#include "tests/support/sample_network.h"
#include "tests/support/tool_run.h"

using namespace Qt::StringLiterals;

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

TEST(TrbdatTool, BuildsDumpsAndRefuses)
{
    TempDir dir;
    WriteText(dir.File("good.json"), kSmallDescription);
    const ToolRun build = Trbdat({u"build"_s, Q(dir.File("good.json")), u"-o"_s, Q(dir.File("out"))});
    ASSERT_EQ(build.exitCode, 0) << build.err;
    const Network network = NetworkFromJsonText(kSmallDescription);
    EXPECT_EQ(ReadBytes(dir.Path() / "out" / "l.dat"), LineFileBytes(network));
    EXPECT_EQ(ReadBytes(dir.Path() / "out" / "p.dat"), StopFileBytes(network));

    // dump of a directory and of the two files give the canonical description.
    const ToolRun dump = Trbdat({u"dump"_s, Q(dir.File("out"))});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out, NetworkToJsonText(network));
    const ToolRun dumpFiles =
        Trbdat({u"dump"_s, Q(dir.File("out/l.dat")), Q(dir.File("out/p.dat")), u"-o"_s, Q(dir.File("dumped.json"))});
    EXPECT_EQ(dumpFiles.exitCode, 0) << dumpFiles.err;
    EXPECT_EQ(ReadText(dir.File("dumped.json")), dump.out);

    // A fault: exit status 1, the place named, nothing written.
    std::string bad = kSmallDescription;
    bad.replace(bad.find("\"7:05\""), 6, "\"7:65\"");
    WriteText(dir.File("bad.json"), bad);
    const ToolRun refused = Trbdat({u"build"_s, Q(dir.File("bad.json")), u"-o"_s, Q(dir.File("none"))});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "trbdat: " + dir.File("bad.json") + ": lines[0] (line 12) " +
                               "departures.workdays[0] \"7:65\": the minute must be 00 to 59\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "none"));

    // Files that are not timetable files.
    const ToolRun notFiles = Trbdat({u"dump"_s, Q(dir.File("good.json")), Q(dir.File("bad.json"))});
    EXPECT_EQ(notFiles.exitCode, 1);
    EXPECT_NE(notFiles.err.find("shorter than the 1888-byte header"), std::string::npos) << notFiles.err;
}

TEST(TrbdatTool, CommandLine)
{
    const ToolRun help = Trbdat({u"--help"_s});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("trbdat build FILE.json -o DIR"), std::string::npos);
    for (const QStringList& wrong : {QStringList{}, QStringList{u"bulid"_s}, QStringList{u"build"_s, u"x.json"_s},
                                     QStringList{u"dump"_s, u"-x"_s}, QStringList{u"dump"_s, u"a"_s, u"b"_s, u"c"_s}}) {
        const ToolRun run = Trbdat(wrong);
        EXPECT_EQ(run.exitCode, 2) << wrong.join(u' ').toStdString();
        EXPECT_NE(run.err.find("Usage:"), std::string::npos);
    }
}

TEST(TrbdatTool, DumpAndCheckReadOnlyRegularFilesThatTheProgramOpens)
{
    TempDir dir;
    WriteText(dir.File("good.json"), kSmallDescription);
    ASSERT_EQ(Trbdat({u"build"_s, Q(dir.File("good.json")), u"-o"_s, Q(dir.File("out"))}).exitCode, 0);
    const std::string stops = dir.File("out/p.dat");

    struct Case {
        const char* name;
        std::function<bool(const std::filesystem::path&)> make;  // false when this system cannot
        std::string dumpSays;                                    // what dump's error says of it
        std::string checkSays;                                   // what check says of it
    };
    const std::string notRegular = ": cannot be read: it is not a regular file";
    const std::vector<Case> cases{
        // No writer: an open for reading would wait for ever.
        {"NamedPipe", [](const std::filesystem::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, notRegular,
         notRegular},
        {"Directory", [](const std::filesystem::path& p) { return std::filesystem::create_directory(p); }, notRegular,
         notRegular},
        // A device of the test's own, with the numbers of /dev/zero.
        {"Device",
         [](const std::filesystem::path& p) {
             return ::geteuid() == 0 && ::mknod(p.c_str(), S_IFCHR | 0644, makedev(1, 5)) == 0;
         },
         notRegular, notRegular},
        // 10 GB that take no disk space: the program refuses it unread.
        {"SparseTenGigabytes",
         [](const std::filesystem::path& p) {
             WriteSparse(p, std::uintmax_t{10} << 30, true);
             return true;
         },
         ": cannot be read: it holds 10737418240 bytes, more than the 128 MiB read at most",
         ": 10737418240 bytes, more than the 128 MiB of a data file that the program opens; it refuses the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string lines = dir.File(std::string("l-") + c.name + ".dat");
        if (!c.make(lines))
            continue;
        const ToolRun dump = Trbdat({u"dump"_s, Q(lines), Q(stops)});
        EXPECT_EQ(dump.exitCode, 1);
        EXPECT_EQ(dump.err, "trbdat: " + lines + c.dumpSays + "\n");
        const ToolRun check = Trbdat({u"check"_s, Q(lines), Q(stops)});
        EXPECT_EQ(check.exitCode, 1);
        EXPECT_NE((check.out + check.err).find(lines + c.checkSays), std::string::npos) << check.out << check.err;
    }
    // The description that build reads, too.
    ASSERT_EQ(::mkfifo(dir.File("opis.json").c_str(), 0644), 0);
    const ToolRun build = Trbdat({u"build"_s, Q(dir.File("opis.json")), u"-o"_s, Q(dir.File("nowe"))});
    EXPECT_EQ(build.exitCode, 1);
    EXPECT_EQ(build.err, "trbdat: " + dir.File("opis.json") + notRegular + "\n");
}
