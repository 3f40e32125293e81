#pragma once
// Reading the two timetable files back into a Network: the inverse of the
// encoders of network.h for every file they write. Used by trbdat dump and by
// the tests that check that nothing is lost on the way.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "network/network.h"
#include "timetable/mapping.h"
#include "timetable/plik.h"

// One record's content. Lists are taken up to their end marker: the route and
// each variant row up to -1 (at most 100 slots), the variant rows up to the
// first row whose first cell is -1, each departure table up to hour 30, a
// stop's lines up to -1.
NetworkHeader DecodeHeader(const FileHeader& header);
LineData DecodeLine(const LineRecord& record);
StopData DecodeStop(const StopRecord& record);

// Both files whole. Throws std::runtime_error naming the file when a header
// is not the one its file must carry, or a file is not a header followed by
// whole records. The stop file's header becomes Network::stopHeader only when
// it differs from the line file's.
Network DecodeNetwork(std::span<const std::uint8_t> lineFile, std::span<const std::uint8_t> stopFile,
                      const std::string& lineFileName = "l.dat", const std::string& stopFileName = "p.dat");
Network ReadNetwork(const std::filesystem::path& lineFile, const std::filesystem::path& stopFile);

// The whole of a regular file of at most `limit` bytes (the program's limit
// on a data file unless told); an error naming it when it cannot be read, is
// not a regular file or is larger.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file, std::uintmax_t limit = TPlik::kMaxFileSize);

// The same bytes with the same checks and errors, mapped read-only rather
// than copied where the file can be mapped: the tools read files of 80 MB,
// and their copy cost more than decoding them.
class MappedFileBytes {
public:
    explicit MappedFileBytes(const std::filesystem::path& file, std::uintmax_t limit = TPlik::kMaxFileSize);

    std::span<const std::uint8_t> Bytes() const { return m_bytes; }
    // Throws the error naming the file when it has been cut or has grown
    // since it was opened: what was read of it may not be its content.
    // Asked after reading.
    void CheckUnchanged() const;

private:
    std::filesystem::path m_file;
    MappedFile m_mapping;
    std::vector<std::uint8_t> m_copy;  // where the file cannot be mapped
    std::span<const std::uint8_t> m_bytes;
};
