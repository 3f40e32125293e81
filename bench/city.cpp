/*
 * Generates a city on the first request for its stop count, writes it to a temporary directory and
 * keeps it in a map, so references stay valid until RemoveCities clears it.
 */
#include "bench/city.h"

#include <map>
#include <memory>
#include <random>

namespace {

std::map<int, std::unique_ptr<City>>& Cities()
{
    static std::map<int, std::unique_ptr<City>> cities;  // stop count -> its city
    return cities;
}

std::filesystem::path NewTempDir()
{
    std::random_device random;
    for (;;) {
        auto path = std::filesystem::temp_directory_path() / ("trb-bench-" + std::to_string(random()));
        // False means the name is taken, so another is drawn.
        if (std::filesystem::create_directory(path))
            return path;
    }
}

}  // namespace

const City& CityOf(int stops)
{
    // An entry left null by a failed generation is tried again on the next call, and RemoveCities
    // skips it.
    std::unique_ptr<City>& city = Cities()[stops];
    if (city)
        return *city;
    auto made = std::make_unique<City>();
    made->stops = stops;
    made->dir = NewTempDir();
    {
        // The network's data goes as soon as its files are written.
        const BigNetwork big = MakeBigNetwork(stops);
        WriteNetwork(big.network, made->dir);
        static_cast<Landmarks&>(*made) = big.landmarks;
    }
    city = std::move(made);
    return *city;
}

void RemoveCities()
{
    for (auto& [stops, city] : Cities()) {
        std::error_code ignored;
        if (city)
            std::filesystem::remove_all(city->dir, ignored);
    }
    Cities().clear();
}
