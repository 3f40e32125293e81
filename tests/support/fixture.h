#pragma once
// Test support: a temporary directory that is removed afterwards, and small
// fixture networks written into it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "network/network.h"

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// A line with the given route and variant rows, numbered and named after its number.
LineData MakeLine(std::int32_t number, std::vector<std::int32_t> route,
                  std::vector<std::vector<std::int32_t>> variants);
// A stop with the given name and lines.
StopData MakeStop(std::int32_t number, std::string name, std::vector<std::int32_t> lines = {});

// "7:05" with variant and marks, for departure tables.
HourEntry At(int hour, int minute, int variant = 0, int marks = 0);

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);

// A data file changed under a running program, as another program does it:
// written over in place after its header (and dated later, whatever the
// clock's step), or else cut by a few bytes within its last page, where a
// read meets zeros rather than a fault.
void ChangeDataFile(const std::filesystem::path& path, bool overwrite);

// Narrows the calling thread to the first processor it may run on, as
// `taskset -c N` would give a program; false where the system refuses (or
// is not Linux). The caller puts back the set it saved.
bool NarrowToOneProcessor();
