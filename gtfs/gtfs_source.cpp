/*
 * Gives one way to ask for and read a feed's files, whether the feed is a folder or a zip file.
 * The constructor settles which: a null m_archive means that m_folder is the feed, otherwise names
 * are looked up in the archive behind m_prefix. Has and Read branch on that same pointer, and Read
 * streams through one reused buffer while counting the bytes against the bound. Failures come out
 * as std::runtime_error that starts with the feed's name.
 */
#include "gtfs/gtfs_source.h"

#include <zip.h>

#include <fstream>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::size_t kPiece = 1 << 16;

// What stands at a path that is not a regular file, as a message names it.
std::string WhatItIs(std::filesystem::file_type type)
{
    switch (type) {
    case std::filesystem::file_type::directory: return "a folder";
    case std::filesystem::file_type::fifo: return "a FIFO (named pipe)";
    case std::filesystem::file_type::socket: return "a socket";
    case std::filesystem::file_type::character: return "a character device";
    case std::filesystem::file_type::block: return "a block device";
    // Read gets here for a dangling link: its status call follows links, while the symlink_status
    // in Has does not and so counts the link as present.
    case std::filesystem::file_type::not_found: return "a link to nothing";
    default: return "not a regular file";
    }
}

}  // namespace

struct GtfsSource::Archive {
    zip_t* zip = nullptr;

    ~Archive()
    {
        // Discarding closes the archive without writing anything back to it.
        if (zip)
            zip_discard(zip);
    }
};

GtfsSource::GtfsSource(const std::filesystem::path& feed, std::uint64_t maxFileBytes)
    : m_name(feed.string()), m_maxFileBytes(maxFileBytes)
{
    std::error_code error;
    if (std::filesystem::is_directory(feed, error)) {
        m_folder = feed;
        return;
    }
    if (!std::filesystem::exists(feed, error))
        throw std::runtime_error(m_name + ": there is no such file or folder");
    // Never opened otherwise: a FIFO would block the open.
    if (!std::filesystem::is_regular_file(feed, error))
        throw std::runtime_error(m_name + ": neither a folder nor a regular file");

    int code = 0;
    zip_t* zip = zip_open(feed.string().c_str(), ZIP_RDONLY, &code);
    if (!zip) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, code);
        // Copied before zip_error_fini, which frees the text that zip_error_strerror returns.
        const std::string why = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        throw std::runtime_error(m_name + ": not a zip file that can be read (" + why + ")");
    }
    m_archive = std::make_unique<Archive>();
    m_archive->zip = zip;

    // A feed zipped together with its folder: the files sit in the folder
    // that holds stops.txt (the one nearest the top, if there are several).
    if (zip_name_locate(zip, "stops.txt", 0) >= 0)
        return;
    std::optional<std::string> folder;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entry = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
        const std::string name = entry ? entry : "";
        if (name == "stops.txt" || !name.ends_with("/stops.txt"))
            continue;
        // Keeps the trailing slash, so that m_prefix + name is a full entry name: "feed/stops.txt"
        // has 14 characters, less 9 leaves "feed/".
        const std::string candidate = name.substr(0, name.size() - std::string_view("stops.txt").size());
        // Equal lengths fall back to alphabetical order, so the choice does not depend on the
        // order of the zip's entries: of "b/" and "a/", "a/" wins.
        if (!folder || candidate.size() < folder->size() || (candidate.size() == folder->size() && candidate < *folder))
            folder = candidate;
    }
    // Without any stops.txt the prefix is empty and construction still succeeds; Has then answers
    // false for it.
    m_prefix = folder.value_or("");
}

// Defined here because unique_ptr can delete an Archive only where the type is complete.
GtfsSource::~GtfsSource() = default;

bool GtfsSource::Has(const std::string& name) const
{
    if (m_archive)
        return zip_name_locate(m_archive->zip, (m_prefix + name).c_str(), 0) >= 0;
    // Whatever stands there: a file of the feed that is not a regular file
    // is there, and its reading says what it is.
    std::error_code error;
    return std::filesystem::symlink_status(m_folder / name, error).type() != std::filesystem::file_type::not_found;
}

void GtfsSource::Read(const std::string& name, const std::function<void(std::string_view)>& consumer) const
{
    std::vector<char> piece(kPiece);
    std::uint64_t total = 0;
    const auto hand = [&](std::size_t length) {
        total += length;
        // Checked before the piece is handed on, so the consumer never gets more than the bound.
        // With a bound of 100000, a first piece of 65536 passes; a second full one makes 131072
        // and throws. A file of exactly the bound is accepted.
        if (total > m_maxFileBytes)
            throw std::runtime_error(m_name + ": " + name + " holds more than " + std::to_string(m_maxFileBytes) +
                                     " bytes, the most that trbdat reads of one file of a feed");
        // The view points into the buffer that the next read overwrites, so a consumer must copy
        // what it wants to keep.
        consumer({piece.data(), length});
    };
    if (!m_archive) {
        // Looked at before it is opened: a FIFO would block the open.
        const std::filesystem::path file = m_folder / name;
        std::error_code error;
        const std::filesystem::file_type type = std::filesystem::status(file, error).type();
        if (type != std::filesystem::file_type::regular)
            throw std::runtime_error(m_name + ": " + name + " cannot be read: it is " + WhatItIs(type) +
                                     ", not a regular file");
        std::ifstream in(file, std::ios::binary);
        if (!in)
            throw std::runtime_error(m_name + ": " + name + " cannot be opened");
        while (in) {
            in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
            // The last read usually falls short and fails the stream, yet gcount still tells how
            // many bytes arrived.
            if (in.gcount() > 0)
                hand(static_cast<std::size_t>(in.gcount()));
        }
        // Reaching the end sets the fail bit as well, so only bad() tells a read error from a
        // normal finish.
        if (in.bad())
            throw std::runtime_error(m_name + ": " + name + " cannot be read");
        return;
    }

    zip_file_t* file = zip_fopen(m_archive->zip, (m_prefix + name).c_str(), 0);
    if (!file)
        throw std::runtime_error(m_name + ": " + name + " cannot be opened (" +
                                 zip_error_strerror(zip_get_error(m_archive->zip)) + ")");
    // Closes the entry on every way out, including an exception from the bound check or the
    // consumer.
    struct Closer {
        zip_file_t* file;
        ~Closer() { zip_fclose(file); }
    } closer{file};
    for (;;) {
        const zip_int64_t read = zip_fread(file, piece.data(), piece.size());
        // This can happen after pieces were handed over, so the consumer may hold part of a file
        // when Read throws.
        if (read < 0)
            throw std::runtime_error(m_name + ": " + name + " cannot be read (" +
                                     zip_error_strerror(zip_file_get_error(file)) + ")");
        if (read == 0)
            break;
        hand(static_cast<std::size_t>(read));
    }
}
