/*
 * Gives tests a directory of their own, records to fill a network with, and ways to disturb what a
 * program relies on. Tests write the records into the TempDir, then read or alter the files there.
 * Names are Windows-1250 bytes.
 */
#include "tests/support/fixture.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

TempDir::TempDir()
{
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        m_path = base / ("trb-test-" + std::to_string(random()));
        // False means that the name is taken, so another number is drawn; other errors throw.
        if (std::filesystem::create_directory(m_path))
            break;
    }
}

TempDir::~TempDir()
{
    // A destructor must not throw, so errors are dropped. Owner rights come back first, since a
    // test may have removed them and deletion needs them.
    std::error_code ignored;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(m_path, ignored);
}

LineData MakeLine(std::int32_t number, std::vector<std::int32_t> route, std::vector<std::vector<std::int32_t>> variants)
{
    LineData line;
    line.number = number;
    line.name = std::to_string(number);
    line.endStops = "Pocz\xB9tek - Koniec";
    line.routeDescription = "Trasa " + std::to_string(number);
    line.route = std::move(route);
    line.variants = std::move(variants);
    return line;
}

StopData MakeStop(std::int32_t number, std::string name, std::vector<std::int32_t> lines)
{
    return {number, std::move(name), std::move(lines)};
}

HourEntry At(int hour, int minute, int variant, int marks)
{
    return {static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute), static_cast<std::uint8_t>(variant),
            static_cast<std::uint8_t>(marks)};
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ChangeDataFile(const std::filesystem::path& path, bool overwrite)
{
    namespace fs = std::filesystem;
    if (!overwrite) {
        const std::uintmax_t size = fs::file_size(path);
        // With 8292 bytes the remainder is 99 and the cut leaves 8242, still in the third page;
        // with 8222 it is 29 and the call throws.
        if ((size - 1) % 4096 <= 50)
            throw std::logic_error("the cut must stay within the last page");
        fs::resize_file(path, size - 50);
        return;
    }
    const auto written = fs::last_write_time(path);
    {
        // Opening for both reading and writing keeps the existing contents. The block closes the
        // stream before the date is set, as a later flush would change it again.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(kHeaderSize);
        const std::string garbage(200, '\x7f');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    fs::last_write_time(path, written + std::chrono::seconds(2));
}

bool NarrowToOneProcessor()
{
#if defined(__linux__)
    cpu_set_t all;
    // Process id 0 means the calling thread.
    if (sched_getaffinity(0, sizeof(all), &all) != 0)
        return false;
    int first = 0;
    while (first < CPU_SETSIZE && !CPU_ISSET(first, &all))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    return sched_setaffinity(0, sizeof(one), &one) == 0;
#else
    return false;
#endif
}
