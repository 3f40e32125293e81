// trbdat: builds the timetable files l.dat and p.dat from their readable
// description (JSON) or from a GTFS feed, writes the description of existing
// files, and checks them.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "check/network_check.h"
#include "description/network_json.h"
#include "network/network.h"
#include "network/network_read.h"
#include "text/cp1250.h"
#include "tools/command_line.h"
#include "tools/journey_command.h"
#if TRB_WITH_GTFS
#include "tools/gtfs_command.h"
#endif
#if TRB_WITH_POSTER
#include "tools/poster_command.h"
#endif

namespace {

// Also the status of a check that ran well and found faults, so a script can't tell faults from
// unreadable files by the status alone.
constexpr int kFailed = 1;    // the data could not be read or written
constexpr int kBadUsage = 2;  // the command line is wrong

// Goes to standard output for help and to standard error after a usage error. The text is the same
// in every build, so it lists gtfs and poster even where Run can only refuse them. Its ranges and
// defaults are plain words, not taken from the code, so a changed option must be changed here by
// hand. A closing parenthesis followed directly by a double quote would end the literal.
constexpr const char* kUsage = R"(Usage:
  trbdat build FILE.json -o DIR        build DIR/l.dat and DIR/p.dat from the description
  trbdat dump DIR [-o FILE.json]       describe DIR/l.dat and DIR/p.dat
  trbdat dump L.DAT P.DAT [-o FILE.json]
                                       describe the given line and stop files
  trbdat format FILE.json [-o FILE.json]
                                       rewrite a description in its canonical form
  trbdat gtfs FEED -o DIR [--week DATE] [--holiday DATE] [--max-difference MINUTES]
                                       build DIR/l.dat and DIR/p.dat from a GTFS feed
                                       (a zip file or a folder) and report how
  trbdat check DIR                     list every fault of DIR/l.dat and DIR/p.dat
  trbdat check L.DAT P.DAT             the same for the given line and stop files
  trbdat poster DIR --stop NAME -o FILE.pdf [--paper A3]
                                       the poster of one stop of DIR as a PDF file
  trbdat poster DIR --all -o FOLDER [--paper A3]
                                       a PDF file in FOLDER for every stop that a
                                       line leaves from, and a summary
  trbdat journey DIR --from NAME --to NAME --day DAY (--at HH:MM | --by HH:MM | --between HH:MM-HH:MM)
         [--changes N] [--change-minutes M] [--json]
                                       journeys with changes from stop to stop
  trbdat departures DIR --stop NAME --day DAY --at HH:MM [--count N] [--json]
                                       the next departures from a stop, of every line
  trbdat --help                        show this text

A description is UTF-8 JSON; the files hold Windows-1250 texts. Without -o,
dump and format write to standard output. Faults in a description are reported
with their place, e.g. "lines[3] (line 12) route[5] (Rynek) variant b: ...",
and end trbdat with exit status 1; a wrong command line ends it with 2.

gtfs takes the day types from one week: working days from its Monday to
Friday, then its Saturday and Sunday, and holidays from the holiday date.
  --week DATE            any day of that week (YYYY-MM-DD); without it, the
                         week of the feed with the most runs
  --holiday DATE         the day whose runs are the holiday timetable; without
                         it, the week's Sunday
  --max-difference MIN   let runs of the same stops whose minutes differ by at
                         most MIN (0 to 30) share a variant, so that a route
                         needs fewer line records; 0 (exact) when not given
The report goes to standard output. check ends with exit status 1 when it
finds a fault.

journey and departures take DAY as robocze, soboty, niedziele or swieta, and
stop names exactly as the stop list holds them. HH:MM is a minute of the
service day: 24:00 to 29:59 are its runs after midnight, and 0:30 is the
start of the day, not the night after it.
  --at HH:MM             journey: the earliest arrival for each number of
                         changes, leaving at HH:MM or later; departures: the
                         next hour from HH:MM
  --by HH:MM             the latest departure for each number of changes,
                         arriving by HH:MM
  --between A-B          every journey leaving from A to B that no other beats
  --changes N            at most N changes, 0 to 5 (3)
  --change-minutes M     at least M minutes to change, 0 to 15 (2)
  --count N              departures: the next N, whenever they leave
  --json                 times in minutes from the service day's midnight,
                         stops and lines by their numbers, names beside
)";

// A description is a regular file, and larger than the data files only by
// its keys and its spaces.
constexpr std::uintmax_t kMaxDescriptionBytes = std::uintmax_t{256} << 20;

// Shared by build and format. Only a std::runtime_error from the parse gets the file name put in
// front; other exceptions, such as std::bad_alloc, pass through as they are.
Network ReadDescription(const std::string& file)
{
    // A file that cannot be read names itself. The bytes are read where
    // they are mapped, not copied.
    const MappedFileBytes bytes(file, kMaxDescriptionBytes);
    try {
        // The text is handed over as pointer and length, so nothing here depends on a terminating
        // zero after the file's last byte.
        Network network =
            NetworkFromJsonText({reinterpret_cast<const char*>(bytes.Bytes().data()), bytes.Bytes().size()});
        // Comes after the parse because the parser reads straight from the mapping: the check has
        // to cover the whole time the bytes were in use.
        bytes.CheckUnchanged();
        return network;
    } catch (const std::runtime_error& error) {
        // Repeated for a failed parse, before its message is built. If this throws, its exception
        // replaces the parse error, which then would describe a text that was changing under the
        // parser.
        bytes.CheckUnchanged();
        throw std::runtime_error(file + ": " + error.what());
    }
}

void Build(const Arguments& arguments)
{
    // Two files are written, so there is no falling back to standard output: unlike dump and
    // format, build insists on -o.
    if (arguments.files.size() != 1 || !arguments.output)
        throw UsageError("build takes one description and -o DIR");
    // The description is read in full before WriteNetwork is called, so a faulty one throws before
    // any data file is touched.
    WriteNetwork(ReadDescription(arguments.files[0]), *arguments.output);
}

void Dump(const Arguments& arguments)
{
    std::filesystem::path lineFile, stopFile;
    if (arguments.files.size() == 1) {
        // One argument is a folder with fixed file names inside: "dump net" reads net/l.dat and
        // net/p.dat.
        lineFile = std::filesystem::path(arguments.files[0]) / "l.dat";
        stopFile = std::filesystem::path(arguments.files[0]) / "p.dat";
    } else if (arguments.files.size() == 2) {
        lineFile = arguments.files[0];
        stopFile = arguments.files[1];
    } else {
        throw UsageError("dump takes a directory, or the line file and the stop file");
    }
    // Reading and conversion both finish before Output starts, so a network that can't be read
    // leaves no partial description behind.
    Output(NetworkToJsonText(ReadNetwork(lineFile, stopFile)), arguments.output);
}

void Format(const Arguments& arguments)
{
    if (arguments.files.size() != 1)
        throw UsageError("format takes one description");
    // The network is held in memory and the mapping object is gone once this returns, so the input
    // is no longer in use when -o names the same file.
    const Network network = ReadDescription(arguments.files[0]);
    Output(NetworkToJsonText(network), arguments.output);
}

// The number of faults found.
std::size_t Check(const Arguments& arguments)
{
    std::filesystem::path lineFile, stopFile;
    if (arguments.files.size() == 1) {
        lineFile = std::filesystem::path(arguments.files[0]) / "l.dat";
        stopFile = std::filesystem::path(arguments.files[0]) / "p.dat";
    } else if (arguments.files.size() == 2 && !arguments.output) {
        lineFile = arguments.files[0];
        stopFile = arguments.files[1];
    } else {
        throw UsageError("check takes a directory, or the line file and the stop file");
    }
    // Reached with -o only in the folder form; two files with -o have already been refused above.
    if (arguments.output)
        throw UsageError("check writes no file; it takes no -o");
    // Comes before the first fault is printed, so a failure here can't cut a report short.
    RequireCp1250();
    // Each fault is written as it is found, none kept.
    const std::size_t faults = CheckNetworkFiles(lineFile, stopFile, [](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    });
    // The stream's error flag stays set once raised, so one test after the run stands for a test
    // of every write in the callback.
    if (std::ferror(stdout))
        throw std::runtime_error("cannot write to standard output");
    // A count of 0 names both files, 1 gives "1 fault found" and 3 gives "3 faults found".
    Output(faults == 0 ? lineFile.string() + " and " + stopFile.string() + ": no faults found\n"
                       : std::to_string(faults) + (faults == 1 ? " fault" : " faults") + " found\n",
           std::nullopt);
    return faults;
}

// Returns the exit status for commands that finish; failures leave as exceptions, which main turns
// into a status. Flags without a value are taken out first, then the rest is parsed, then the
// command is chosen.
int Run(const std::vector<std::string>& words)
{
    if (words.empty())
        throw UsageError("no command given");
    const std::string& command = words[0];
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Stays empty for build, dump, format, check and unknown commands. An unknown command is still
    // parsed before it is refused, so a parse error is reported first.
    std::vector<std::string> options;
#if TRB_WITH_GTFS
    if (command == "gtfs")
        options = GtfsCommandOptions();
#endif
#if TRB_WITH_POSTER
    if (command == "poster")
        options = PosterCommandOptions();
#endif
    if (command == "journey")
        options = JourneyCommandOptions();
    if (command == "departures")
        options = DeparturesCommandOptions();
    // A copy, since flags are erased from it. The test for empty words above makes begin() + 1
    // valid.
    std::vector<std::string> rest(words.begin() + 1, words.end());
    // journey's and departures' --json takes no value.
    const auto jsonFlag = std::find(rest.begin(), rest.end(), "--json");
    // For other commands the word stays in the list and is left to ParseArguments.
    const bool json = (command == "journey" || command == "departures") && jsonFlag != rest.end();
    // Erasing invalidates iterators from that place on, so the search for --all must come after
    // this.
    if (json)
        rest.erase(jsonFlag);
    // poster's --all takes no value.
    const auto all = std::find(rest.begin(), rest.end(), "--all");
    const bool allStops = command == "poster" && all != rest.end();
    // "poster DIR --all -o F" is parsed as "DIR -o F", with allStops true.
    if (allStops)
        rest.erase(all);
    const Arguments arguments = ParseArguments(rest, options);
    if (command == "build")
        Build(arguments);
    else if (command == "dump")
        Dump(arguments);
    else if (command == "format")
        Format(arguments);
#if TRB_WITH_GTFS
    else if (command == "gtfs")
        RunGtfsCommand(arguments);
#else
    else if (command == "gtfs")
        throw std::runtime_error("this trbdat was built without the GTFS import (TRB_BUILD_GTFS=OFF)");
#endif
#if TRB_WITH_POSTER
    else if (command == "poster")
        RunPosterCommand(arguments, allStops);
#else
    else if (command == "poster")
        throw std::runtime_error("this trbdat was built without the windows' drawing (TRB_BUILD_GUI=OFF)");
#endif
    else if (command == "journey")
        return RunJourneyCommand(arguments, json);
    else if (command == "departures")
        return RunDeparturesCommand(arguments, json);
    else if (command == "check")
        return Check(arguments) == 0 ? 0 : kFailed;
    else
        throw UsageError("unknown command " + command);
    // Reached by the commands that report failure only by throwing; journey, departures and check
    // return their own status above.
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        // Leaves out the program name: "trbdat dump net" gives the words "dump" and "net".
        return Run({argv + 1, argv + argc});
    } catch (const UsageError& error) {
        std::fprintf(stderr, "trbdat: %s\n\n%s", error.what(), kUsage);
        return kBadUsage;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "trbdat: %s\n", error.what());
        return kFailed;
    }
}
