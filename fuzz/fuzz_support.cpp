/*
 * Ends the process on a finding, and lends out one scratch directory that lives as long as the
 * process.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

void ReportFinding(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "FINDING: %s:%d: %s does not hold\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

namespace {

std::filesystem::path MakeScratchDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "trb-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
    // path made.
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

struct Scratch {
    std::filesystem::path path = MakeScratchDirectory();

    ~Scratch()
    {
        // With an error code remove_all reports a failed removal instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::filesystem::path& ScratchDirectory()
{
    static const Scratch scratch;
    return scratch.path;
}
