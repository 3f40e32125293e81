#pragma once
// The networks the benchmark measures on, generated in code: a city of N
// stops with a line for every 50 stops (at least 99), as full as the files
// allow, each line with variant rows and tables of its own.
//
//   line L belongs to group g = (L - 1) / 99; each group has two hubs, its
//   terminus H_g and its far end D_g;
//   route (99 positions, out and back): H_g r0 r1 .. r47 D_g r47 .. r1 r0 H_g
//   where r0..r47 are 48 ordinary stops taken in turn from the rest of the
//   city, so neighbouring lines share no stretch and the ordinary stops are
//   shared as evenly as the city's size allows;
//   variant A serves every position, 2 to 4 minutes apart; B..J skip stops
//   (-2), start late or turn short, where and how far depending on the line;
//   full departure tables (100, 70, 70, 50) from a start and at a step of the
//   line's own, variants and marks in turn.
//
// So H_0 and D_0 are each served by 99 lines (the most a stop's list takes),
// every route passes H_g twice (the reverse-direction button), and a search
// from H_0 to D_0 finds 99 connections. Stop and line numbers are 1.. in
// generation order; the files hold the records in a shuffled order, the hubs
// in the middle of the stop file, so that a scan for them reads half of it.

#include <cstdint>
#include <filesystem>
#include <string>

#include "network/network.h"

// The stops and lines of a generated city that the measurements look at.
struct Landmarks {
    std::int32_t hubStart = 0;      // H_0: 99 lines, passed twice by each
    std::int32_t hubEnd = 0;        // D_0: 99 lines, the turning point of each
    std::int32_t ordinaryStop = 0;  // a stop of line 1 that few lines serve
    std::int32_t firstLine = 0;     // two lines of group 0
    std::int32_t secondLine = 0;
    std::string hubStartName;  // Windows-1250, as in the file
    std::string hubEndName;
};

struct BigNetwork {
    Network network;
    Landmarks landmarks;
};

// The city of that many stops (at least 100).
BigNetwork MakeBigNetwork(int stopCount);

// Writes the largest pair of files that the program opens into dir: l.dat
// and p.dat of TPlik::kMaxFileSize bytes each, 19,843 line records (each
// with two variants whose minutes decrease along the whole route, 196
// faults a record for trbdat check) and 190,649 sound stop records.
void WriteLargestPair(const std::filesystem::path& dir);
