#pragma once
// The files of a GTFS feed: a zip file (through libzip) or a folder. In a zip
// file without stops.txt at its top (a feed zipped together with its folder),
// the folder that holds stops.txt is taken as the feed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class GtfsSource {
public:
    // 1 GiB of one file: the stop times of the largest cities' timetables,
    // some twenty million of them. Measured: 535 MB of stop times (10 million)
    // converted in 390 MB of memory, and a file refused at this bound has
    // taken less than 1 GB by then, so that no feed takes 1 GB, and a zip file
    // that unpacks without end is stopped here.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

    // Throws std::runtime_error when the path is neither a folder nor a zip
    // file that can be read. No file of the feed is read past `maxFileBytes`.
    explicit GtfsSource(const std::filesystem::path& feed, std::uint64_t maxFileBytes = kMaxFileBytes);
    ~GtfsSource();
    GtfsSource(const GtfsSource&) = delete;
    GtfsSource& operator=(const GtfsSource&) = delete;

    // Whether the feed has a file of that name, of whatever kind: one that is
    // not a regular file is there, and Read says what it is.
    bool Has(const std::string& name) const;
    // Hands the bytes of the named file to `consumer` piece by piece. Throws
    // std::runtime_error naming the file when it cannot be read, is not a
    // regular file (saying what it is) or holds more than the bound, counted as it is read
    // (whatever size a zip file claims for it).
    void Read(const std::string& name, const std::function<void(std::string_view)>& consumer) const;
    // The feed as messages name it.
    const std::string& Name() const { return m_name; }

private:
    struct Archive;

    std::filesystem::path m_folder;      // the feed's folder, when it is one
    std::unique_ptr<Archive> m_archive;  // the zip file, when it is one
    std::string m_prefix;                // the folder inside the zip file that holds the feed
    std::string m_name;
    std::uint64_t m_maxFileBytes;  // the bound on each file's bytes
};
