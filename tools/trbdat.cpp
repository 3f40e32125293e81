// trbdat: builds the timetable files l.dat and p.dat from their readable
// description (JSON) and writes the description of existing files.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/network.h"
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
  trbdat --help                        show this text

A description is UTF-8 JSON; the files hold Windows-1250 texts. Without -o,
dump and format write to standard output. Faults in a description are reported
with their place, e.g. "lines[3] (line 12) route[5] (Rynek) variant b: ...",
and end trbdat with exit status 1; a wrong command line ends it with 2.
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

// The words of the command line after the command, with "-o PATH" taken out.
struct Arguments {
    std::vector<std::string> files;
    std::optional<std::string> output;
};

Arguments Parse(const std::vector<std::string>& words)
{
    Arguments arguments;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "-o") {
            if (i + 1 == words.size())
                throw UsageError("-o needs a path");
            if (arguments.output)
                throw UsageError("-o is given twice");
            arguments.output = words[++i];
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

int Run(const std::vector<std::string>& words)
{
    if (words.empty())
        throw UsageError("no command given");
    const std::string& command = words[0];
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const Arguments arguments = Parse({words.begin() + 1, words.end()});
    if (command == "build")
        Build(arguments);
    else if (command == "dump")
        Dump(arguments);
    else if (command == "format")
        Format(arguments);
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
