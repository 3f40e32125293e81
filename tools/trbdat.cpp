// trbdat: builds the timetable files l.dat and p.dat from their readable
// description (JSON) or from a GTFS feed, writes the description of existing
// files, and checks them.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/cp1250.h"
#include "tools/gtfs_calendar.h"
#include "tools/gtfs_convert.h"
#include "tools/gtfs_feed.h"
#include "tools/gtfs_source.h"
#include "tools/network.h"
#include "tools/network_check.h"
#include "tools/network_json.h"
#include "tools/network_read.h"

namespace {

constexpr int kFailed = 1;    // the data could not be read or written
constexpr int kBadUsage = 2;  // the command line is wrong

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
)";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot be opened");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Output(const std::string& text, const std::optional<std::string>& file)
{
    if (!file) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (std::fflush(stdout) != 0)
            throw std::runtime_error("cannot write to standard output");
        return;
    }
    std::ofstream out(*file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush())
        throw std::runtime_error(*file + ": cannot be written");
}

Network ReadDescription(const std::string& file)
{
    try {
        return NetworkFromJsonText(ReadText(file));
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(file + ": " + error.what());
    }
}

// The words of the command line after the command, with "-o PATH" and the
// command's own options with their values taken out.
struct Arguments {
    std::vector<std::string> files;
    std::optional<std::string> output;
    std::map<std::string, std::string> options;  // option → its value
};

Arguments Parse(const std::vector<std::string>& words, const std::vector<std::string>& options)
{
    Arguments arguments;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "-o") {
            if (i + 1 == words.size())
                throw UsageError("-o needs a path");
            if (arguments.output)
                throw UsageError("-o is given twice");
            arguments.output = words[++i];
        } else if (std::find(options.begin(), options.end(), words[i]) != options.end()) {
            if (i + 1 == words.size())
                throw UsageError(words[i] + " needs a value");
            if (!arguments.options.emplace(words[i], words[i + 1]).second)
                throw UsageError(words[i] + " is given twice");
            ++i;
        } else if (words[i].size() > 1 && words[i][0] == '-') {
            throw UsageError("unknown option " + words[i]);
        } else {
            arguments.files.push_back(words[i]);
        }
    }
    return arguments;
}

void Build(const Arguments& arguments)
{
    if (arguments.files.size() != 1 || !arguments.output)
        throw UsageError("build takes one description and -o DIR");
    const Network network = ReadDescription(arguments.files[0]);
    // Encode both files before writing either, so that a fault leaves nothing half written.
    const std::vector<std::uint8_t> lineFile = LineFileBytes(network);
    const std::vector<std::uint8_t> stopFile = StopFileBytes(network);
    const std::filesystem::path directory = *arguments.output;
    std::filesystem::create_directories(directory);
    WriteBytes(directory / "l.dat", lineFile);
    WriteBytes(directory / "p.dat", stopFile);
}

void Dump(const Arguments& arguments)
{
    std::filesystem::path lineFile, stopFile;
    if (arguments.files.size() == 1) {
        lineFile = std::filesystem::path(arguments.files[0]) / "l.dat";
        stopFile = std::filesystem::path(arguments.files[0]) / "p.dat";
    } else if (arguments.files.size() == 2) {
        lineFile = arguments.files[0];
        stopFile = arguments.files[1];
    } else {
        throw UsageError("dump takes a directory, or the line file and the stop file");
    }
    Output(NetworkToJsonText(ReadNetwork(lineFile, stopFile)), arguments.output);
}

void Format(const Arguments& arguments)
{
    if (arguments.files.size() != 1)
        throw UsageError("format takes one description");
    const Network network = ReadDescription(arguments.files[0]);
    Output(NetworkToJsonText(network), arguments.output);
}

std::optional<int> DateOption(const Arguments& arguments, const std::string& option)
{
    const auto it = arguments.options.find(option);
    if (it == arguments.options.end())
        return std::nullopt;
    const std::optional<int> day = ParseDate(it->second);
    if (!day)
        throw UsageError(option + ": \"" + it->second + "\" is not a date of the form YYYY-MM-DD");
    return day;
}

void Gtfs(const Arguments& arguments)
{
    if (arguments.files.size() != 1 || !arguments.output)
        throw UsageError("gtfs takes one feed and -o DIR");
    GtfsOptions options;
    options.week = DateOption(arguments, "--week");
    options.holiday = DateOption(arguments, "--holiday");
    if (const auto it = arguments.options.find("--max-difference"); it != arguments.options.end()) {
        const std::string& text = it->second;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), options.toleranceMinutes);
        if (error != std::errc() || end != text.data() + text.size() || options.toleranceMinutes < 0 ||
            options.toleranceMinutes > 30)
            throw UsageError("--max-difference: \"" + text + "\" is not a number of minutes from 0 to 30");
    }
    RequireWindows1250();
    const GtfsSource source(arguments.files[0]);
    const GtfsConversion conversion = ConvertGtfs(ReadGtfsFeed(source), options);
    // Encode both files before writing either, so that a fault leaves nothing half written.
    const std::vector<std::uint8_t> lineFile = LineFileBytes(conversion.network);
    const std::vector<std::uint8_t> stopFile = StopFileBytes(conversion.network);
    const std::filesystem::path directory = *arguments.output;
    std::filesystem::create_directories(directory);
    WriteBytes(directory / "l.dat", lineFile);
    WriteBytes(directory / "p.dat", stopFile);
    const auto count = [](std::size_t n, const char* what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    Output("GTFS feed " + source.Name() + " written as " + (directory / "l.dat").string() + " (" +
               count(conversion.network.lines.size(), "line record") + ") and " + (directory / "p.dat").string() +
               " (" + count(conversion.network.stops.size(), "stop record") + ").\n" + conversion.report.Text(),
           std::nullopt);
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
    if (arguments.output)
        throw UsageError("check writes no file; it takes no -o");
    RequireWindows1250();
    const std::vector<std::string> faults = CheckNetworkFiles(lineFile, stopFile);
    std::string text;
    for (const std::string& fault : faults)
        text += fault + "\n";
    text += faults.empty() ? lineFile.string() + " and " + stopFile.string() + ": no faults found\n"
                           : std::to_string(faults.size()) + (faults.size() == 1 ? " fault" : " faults") + " found\n";
    Output(text, std::nullopt);
    return faults.size();
}

int Run(const std::vector<std::string>& words)
{
    if (words.empty())
        throw UsageError("no command given");
    const std::string& command = words[0];
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const std::vector<std::string> options = command == "gtfs"
                                                 ? std::vector<std::string>{"--week", "--holiday", "--max-difference"}
                                                 : std::vector<std::string>{};
    const Arguments arguments = Parse({words.begin() + 1, words.end()}, options);
    if (command == "build")
        Build(arguments);
    else if (command == "dump")
        Dump(arguments);
    else if (command == "format")
        Format(arguments);
    else if (command == "gtfs")
        Gtfs(arguments);
    else if (command == "check")
        return Check(arguments) == 0 ? 0 : kFailed;
    else
        throw UsageError("unknown command " + command);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return Run({argv + 1, argv + argc});
    } catch (const UsageError& error) {
        std::fprintf(stderr, "trbdat: %s\n\n%s", error.what(), kUsage);
        return kBadUsage;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "trbdat: %s\n", error.what());
        return kFailed;
    }
}
