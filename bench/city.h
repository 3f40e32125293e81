#pragma once
// The generated cities the benchmark runs on, one per size, each written once
// into a temporary directory of its own and removed at the end of the run.

#include <filesystem>
#include <string>

#include "bench/big_network.h"

struct City : Landmarks {
    int stops = 0;
    std::filesystem::path dir;  // holds l.dat and p.dat

    std::string LineFile() const { return (dir / "l.dat").string(); }
    std::string StopFile() const { return (dir / "p.dat").string(); }
};

// The city of that many stops, generated and written on first use.
const City& CityOf(int stops);
// Removes the directories of every city written so far.
void RemoveCities();
