#pragma once
// What every command of trbdat shares: its command line taken apart, the
// error of a wrong one, and the writing of its output.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A wrong command line: trbdat shows the usage and ends with exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The words of the command line after the command, with "-o PATH" and the
// command's own options with their values taken out.
struct Arguments {
    std::vector<std::string> files;
    std::optional<std::string> output;
    std::map<std::string, std::string> options;  // option → its value
};

// `options` are the command's own options, each taking a value.
Arguments ParseArguments(const std::vector<std::string>& words, const std::vector<std::string>& options);

// The text to the file, or to standard output when there is none; throws when it cannot be written.
void Output(const std::string& text, const std::optional<std::string>& file);

// "1 line record", "2 line records".
std::string Count(std::size_t n, const std::string& what);
