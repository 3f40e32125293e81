#pragma once
// Test support: a sample network with something of everything the files can
// hold (Polish letters, every table full, runs after midnight, a stop header
// of its own), a small valid description, and the bytes of a network's files.

#include <cstdint>
#include <string>
#include <vector>

#include "network/network.h"

// Stops 5 Łąkowa, 6 Rynek, 7 Rynek Główny, 8 Świerkowa (no line calls there).
// Line 12:
//   route:     5  6  7  6  5
//   variant a: 0  2  4           outbound; its row ends after stop 7
//   variant b: -  -  0  3  5     inbound
//   variant c: 0  -  3  -  -     does not stop at 6 and ends early
// every departure table full. Line 3: route 7 5, variant a 0 6, a few runs
// after midnight. Stop 7 lists its lines in an order of its own.
Network SampleNetwork();

// The journey window's network: stops 1 Rynek, 2 Łąkowa, 3 Dworzec Główny,
// 4 Zajezdnia (no line calls there), 9 Pętla.
//   line 12 route 1 2 9, A: 0 13 20; working days 7:32 (mark n), 7:50
//   line 7  route 2 3,   A: 0 20;    working days 7:49 (marks n, x), 8:05
// marks: bit 0 n "kurs wykonywany autobusem niskopodłogowym", bit 1 x "nie
// kursuje 24 i 31 grudnia"; no runs but on working days.
Network Network12And7();

// A small valid description (line 12 from Rynek to Łąkowa and back, two
// runs); tests of faults change one piece of it.
extern const std::string kSmallDescription;

// Both files of a network.
struct Files {
    std::vector<std::uint8_t> lines;
    std::vector<std::uint8_t> stops;
};
Files FilesOf(const Network& network);

std::string Repeat(const std::string& text, int times);
std::string ReadText(const std::string& file);
void WriteText(const std::string& file, const std::string& text);
