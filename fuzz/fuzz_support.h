#pragma once
// What every fuzzer of the project shares: a check that reports a finding,
// and a scratch directory of the process for the files a fuzzer writes.

#include <filesystem>

// A broken promise of the code under test: printed, then the process aborts,
// which libFuzzer records as a crash with the input that caused it.
[[noreturn]] void ReportFinding(const char* condition, const char* file, int line);

#define FUZZ_CHECK(condition) ((condition) ? static_cast<void>(0) : ReportFinding(#condition, __FILE__, __LINE__))

// A directory of this process's own under the system's temporary directory,
// made on first use and removed when the process exits normally.
const std::filesystem::path& ScratchDirectory();
