#pragma once
// The generated cities the benchmark runs on, one per size, each written once
// into a temporary directory of its own and removed at the end of the run.

#include <cstdint>
#include <filesystem>
#include <string>

struct City {
    int stops = 0;
    std::filesystem::path dir;  // holds l.dat and p.dat
    std::int32_t hubStart = 0;  // 99 lines, passed twice by each
    std::int32_t hubEnd = 0;    // 99 lines, the turning point of each
    std::int32_t ordinaryStop = 0;
    std::int32_t firstLine = 0;
    std::int32_t secondLine = 0;
    std::string hubStartName;  // Windows-1250
    std::string hubEndName;

    std::string LineFile() const { return (dir / "l.dat").string(); }
    std::string StopFile() const { return (dir / "p.dat").string(); }
};

// The city of that many stops, generated and written on first use.
const City& CityOf(int stops);
// Removes the directories of every city written so far.
void RemoveCities();
