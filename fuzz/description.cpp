// Fuzzer of the readable description that `trbdat build` reads: whatever the
// text, the reader either gives a network or refuses it with a clear error
// (a std::runtime_error whose text names the fault); nothing else may escape,
// and nothing may crash or run away. A network that it accepts must encode
// into both files without any error, read back from them unchanged (as
// `trbdat dump` does) and write a canonical description that reads back to
// the same network (as `trbdat format` does). The reading straight from the
// text gives the network of the reader of the JSON value, or gives the text up
// where that reader refuses it.

#include <cstdint>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "description/network_json.h"
#include "fuzz/fuzz_support.h"
#include "network/network.h"
#include "network/network_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Read straight from the text where it can be, the network of the JSON
    // value's reader; given up where that reader refuses the text.
    const std::optional<Network> direct = NetworkFromJsonTextDirect(text);
    Network network;
    try {
        network = NetworkFromJsonText(text);
        if (direct) {
            nlohmann::ordered_json value = nlohmann::ordered_json::parse(text);
            FUZZ_CHECK(NetworkFromJson(value) == *direct);
        }
    } catch (const std::regex_error& error) {
        // A runtime_error too, but the library's, not the reader's.
        ReportFinding(error.what(), __FILE__, __LINE__);
    } catch (const std::runtime_error& error) {
        const std::string_view message = error.what();
        FUZZ_CHECK(!message.empty());
        FUZZ_CHECK(!direct);
        return 0;
    }

    const std::vector<std::uint8_t> lineFile = LineFileBytes(network);
    const std::vector<std::uint8_t> stopFile = StopFileBytes(network);
    FUZZ_CHECK(DecodeNetwork(lineFile, stopFile) == network);
    FUZZ_CHECK(NetworkFromJsonText(NetworkToJsonText(network)) == network);
    return 0;
}
