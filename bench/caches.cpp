/*
 * Adds one to every 64th byte of a 64 MiB buffer allocated on the first call, so that later calls
 * only sweep it.
 */
#include "bench/caches.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

volatile std::uint8_t g_sink = 0;  // keeps the sweep from being optimised away

}  // namespace

void EvictCaches()
{
    static std::vector<std::uint8_t> sweep(std::size_t{64} << 20, 1);
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < sweep.size(); i += 64) {
        sweep[i] = static_cast<std::uint8_t>(sweep[i] + 1);
        sum = static_cast<std::uint8_t>(sum + sweep[i]);
    }
    g_sink = sum;
}
