#pragma once
// Test support: file-system objects that stand where a data file is expected.

#include <cstdint>
#include <filesystem>

// A regular file of exactly that size whose bytes are a valid header (of the
// line file or of the stop file) followed by zeros; the rest of a large one
// takes no disk space.
void WriteSparse(const std::filesystem::path& file, std::uintmax_t size, bool lineFile);

// Makes a Unix socket at the path and gives its descriptor, which the caller
// closes; -1 when this system cannot make one there.
int MakeSocket(const std::filesystem::path& path);
