#pragma once
// The check of a pair of timetable files against the rules that the program
// relies on: headers, records cut short, records that refer to records the
// other file lacks, routes and variant rows without their end, offsets that
// decrease, departures of variants that the line lacks, marks the mark table
// leaves empty, departures out of the order of their times, numbers and
// names given twice. Each fault is one line in plain words, naming the file,
// the record and the place in it.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

std::vector<std::string> CheckNetworkFiles(std::span<const std::uint8_t> lineFile,
                                           std::span<const std::uint8_t> stopFile, const std::string& lineFileName,
                                           const std::string& stopFileName);

// Throws std::runtime_error when a file cannot be read.
std::vector<std::string> CheckNetworkFiles(const std::filesystem::path& lineFile,
                                           const std::filesystem::path& stopFile);
