#pragma once
// The check of a pair of timetable files against the rules that the program
// relies on: headers, records cut short, records that refer to records the
// other file lacks, routes and variant rows without their end, offsets that
// decrease, departures of variants that the line lacks, marks the mark table
// leaves empty, departures out of the order of their times, numbers and
// names given twice. Each fault is one line in plain words, naming the file,
// the record and the place in it.
//
// The faults are reported as they are found and nothing of them is kept,
// so that a pair of files broken throughout costs no more memory than a
// sound one. Of each kind of fault the first shownPerKind are reported one
// by one; the others are counted, and once the check is over a line for
// each such kind says how many: "… and 3,293,000 more faults of this kind
// (a variant's minutes that decrease along the route)".

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

// Receives each line of the report, a fault or a count of faults, in order.
using FaultReport = std::function<void(const std::string& line)>;

inline constexpr std::size_t kFaultsShownPerKind = 1000;

// Returns the number of faults, those counted included.
std::size_t CheckNetworkFiles(std::span<const std::uint8_t> lineFile, std::span<const std::uint8_t> stopFile,
                              const std::string& lineFileName, const std::string& stopFileName,
                              const FaultReport& report, std::size_t shownPerKind = kFaultsShownPerKind);
// Throws std::runtime_error when a file cannot be read, or changed while it was read.
std::size_t CheckNetworkFiles(const std::filesystem::path& lineFile, const std::filesystem::path& stopFile,
                              const FaultReport& report, std::size_t shownPerKind = kFaultsShownPerKind);

// The same, the lines of the report collected.
std::vector<std::string> CheckNetworkFiles(std::span<const std::uint8_t> lineFile,
                                           std::span<const std::uint8_t> stopFile, const std::string& lineFileName,
                                           const std::string& stopFileName);

// Throws std::runtime_error when a file cannot be read.
std::vector<std::string> CheckNetworkFiles(const std::filesystem::path& lineFile,
                                           const std::filesystem::path& stopFile);
