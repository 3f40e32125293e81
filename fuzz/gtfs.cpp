// Fuzzer of the GTFS import that `trbdat gtfs` runs: a feed's CSV files, in a
// folder or a zip file (see fuzz/gtfs_input.h), read and converted whole.
// Whatever the input, the reading and the conversion either give a network
// or refuse the feed with a clear error (a std::runtime_error with a text);
// nothing else may escape, and nothing may crash or run away. A network that
// they give must encode into both files, which read back to it.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz/fuzz_support.h"
#include "fuzz/gtfs_input.h"
#include "gtfs/gtfs_convert.h"
#include "gtfs/gtfs_feed.h"
#include "gtfs/gtfs_source.h"
#include "network/network.h"
#include "network/network_read.h"

namespace {

namespace fs = std::filesystem;

// Writes the input as a feed in the scratch directory; gives its path.
fs::path WriteFeed(std::string_view input)
{
    const fs::path feed = ScratchDirectory() / (IsZipInput(input) ? "feed.zip" : "feed");
    std::error_code ignored;
    fs::remove_all(feed, ignored);
    if (IsZipInput(input)) {
        std::ofstream(feed, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));
        return feed;
    }
    fs::create_directories(feed);
    for (const auto& [name, text] : FolderInputFiles(input))
        std::ofstream(feed / name, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    return feed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path feed = WriteFeed({reinterpret_cast<const char*>(data), size});
    GtfsConversion conversion;
    try {
        const GtfsSource source(feed);
        conversion = ConvertGtfsFeed(source, GtfsOptions{});
    } catch (const std::runtime_error& error) {
        FUZZ_CHECK(std::string_view(error.what()).size() > 0);
        return 0;
    }
    const Network& network = conversion.network;
    const std::vector<std::uint8_t> lineFile = LineFileBytes(network);
    const std::vector<std::uint8_t> stopFile = StopFileBytes(network);
    FUZZ_CHECK(DecodeNetwork(lineFile, stopFile) == network);
    return 0;
}
