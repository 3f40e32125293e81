#pragma once
// A timetable network as plain data, and its encoding into the two timetable
// files. Used by trbdat to build l.dat and p.dat from a readable description,
// and by the tests to build each fixture network in a few lines.
//
// Texts are Windows-1250 bytes, as in the files.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "timetable/records.h"

struct MarkData {
    char letter = ' ';
    std::string description;

    friend bool operator==(const MarkData&, const MarkData&) = default;
};

struct NetworkHeader {
    std::int16_t versionMajor = 1;
    std::int16_t versionMinor = 0;
    std::uint8_t issueDay = 1;
    std::uint8_t issueMonth = 1;
    std::int32_t issueYear = 2002;
    std::string notes;                         // shown from the line file only
    std::array<MarkData, kMarkCount> marks{};  // entry k explains mark bit k

    friend bool operator==(const NetworkHeader&, const NetworkHeader&) = default;
};

struct StopData {
    std::int32_t number = 0;
    std::string name;
    std::vector<std::int32_t> lines;  // line numbers, in the order shown; at most 100

    friend bool operator==(const StopData&, const StopData&) = default;
};

struct LineData {
    std::int32_t number = 0;
    std::string name;
    std::string endStops;
    std::string routeDescription;
    std::string notes;
    std::vector<std::int32_t> route;  // stop numbers in travel order; at most 100
    std::vector<std::vector<std::int32_t>>
        variants;  // per variant row: offsets, -2 where not served; at most 10 rows of 100
    std::array<std::vector<HourEntry>, kDayTypeCount> departures;  // per day type, at most its table's capacity

    friend bool operator==(const LineData&, const LineData&) = default;
};

struct Network {
    NetworkHeader header;
    // The stop file's header where it differs from the line file's (the about
    // box shows the version and date of each file); otherwise both carry header.
    std::optional<NetworkHeader> stopHeader;
    std::vector<StopData> stops;  // in file order
    std::vector<LineData> lines;  // in file order

    friend bool operator==(const Network&, const Network&) = default;
};

// The encoders end every list that is shorter than its slots (route, variant
// row, line list with -1, departure table with hour 30) and fill the slots
// after the end marker with it too. A list longer than its slots, or a text
// longer than its field, throws std::invalid_argument naming it.
FileHeader EncodeHeader(const NetworkHeader& header, bool lineFile);
LineRecord EncodeLine(const LineData& line);
StopRecord EncodeStop(const StopData& stop);

// The whole files, header and records.
std::vector<std::uint8_t> LineFileBytes(const Network& network);
std::vector<std::uint8_t> StopFileBytes(const Network& network);

// Writes the bytes as the whole file; throws std::runtime_error naming it when it cannot.
void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
// Writes l.dat and p.dat into the directory, made when missing: both whole
// or neither. On any failure the files there are as they were and no file is
// left behind; an l.dat or p.dat that is not a regular file is refused.
void WriteNetwork(const Network& network, const std::filesystem::path& directory);
