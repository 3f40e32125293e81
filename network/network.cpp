#include "network/network.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "timetable/plik.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#endif

namespace {

// The checks build their messages only for a fault: made for each of
// 100,000 stops, they took longer than encoding the stops.
template <typename What>
void CheckText(const std::string& text, std::size_t width, const What& what)
{
    if (text.size() > width)
        throw std::invalid_argument(what() + " is " + std::to_string(text.size()) + " bytes long; its field holds " +
                                    std::to_string(width));
}

template <typename What>
void CheckCount(std::size_t count, std::size_t capacity, const What& what)
{
    if (count > capacity)
        throw std::invalid_argument(what() + " has " + std::to_string(count) + " entries; the record holds " +
                                    std::to_string(capacity));
}

std::string LineName(const LineData& line)
{
    return "line " + std::to_string(line.number);
}

// Every check of EncodeLine, in its order.
void CheckLine(const LineData& line)
{
    CheckText(line.name, LineRecord::kNameWidth, [&] { return "the name of " + LineName(line); });
    CheckText(line.endStops, LineRecord::kNameWidth, [&] { return "the end stops of " + LineName(line); });
    CheckText(line.routeDescription, LineRecord::kNameWidth,
              [&] { return "the route description of " + LineName(line); });
    CheckText(line.notes, LineRecord::kNotesWidth, [&] { return "the notes of " + LineName(line); });
    CheckCount(line.route.size(), kRouteSlots, [&] { return "the route of " + LineName(line); });
    CheckCount(line.variants.size(), kVariantRows, [&] { return "the variant table of " + LineName(line); });
    for (DayType day = 0; day < kDayTypeCount; ++day)
        CheckCount(line.departures[static_cast<std::size_t>(day)].size(),
                   static_cast<std::size_t>(DayTableCapacity(day)),
                   [&] { return "the departures of day type " + std::to_string(day) + " of " + LineName(line); });
    for (std::size_t v = 0; v < line.variants.size(); ++v)
        CheckCount(line.variants[v].size(), kRouteSlots,
                   [&] { return "variant " + VariantLetter(static_cast<int>(v)) + " of " + LineName(line); });
}

// Every check of EncodeStop, in its order.
void CheckStop(const StopData& stop)
{
    const auto what = [&](const char* field) { return field + std::string("stop ") + std::to_string(stop.number); };
    CheckText(stop.name, StopRecord::kNameWidth, [&] { return what("the name of "); });
    CheckCount(stop.lines.size(), kStopLineSlots, [&] { return what("the line list of "); });
}

template <typename Record>
void Append(std::vector<std::uint8_t>& bytes, const Record& record)
{
    bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
}

}  // namespace

FileHeader EncodeHeader(const NetworkHeader& header, bool lineFile)
{
    CheckText(header.notes, FileHeader::kNotesWidth, [] { return std::string("the timetable notes"); });
    FileHeader result;
    result.SetMagic(lineFile ? kLineMagic : kStopMagic);
    result.SetFormatVersion(kFormatVersion);
    result.SetIssueDate(header.issueDay, header.issueMonth, header.issueYear);
    result.SetVersion(header.versionMajor, header.versionMinor);
    result.SetNotes(header.notes);
    for (int k = 0; k < kMarkCount; ++k) {
        const MarkData& mark = header.marks[static_cast<std::size_t>(k)];
        CheckText(mark.description, FileHeader::kMarkDescriptionWidth,
                  [&] { return "the description of mark " + std::to_string(k); });
        result.SetMark(k, mark.letter, mark.description);
    }
    return result;
}

LineRecord EncodeLine(const LineData& line)
{
    CheckLine(line);
    LineRecord record;
    record.SetLineNumber(line.number);
    record.SetName(line.name);
    record.SetEndStops(line.endStops);
    record.SetRouteDescription(line.routeDescription);
    record.SetNotes(line.notes);

    for (DayType day = 0; day < kDayTypeCount; ++day) {
        const std::vector<HourEntry>& entries = line.departures[static_cast<std::size_t>(day)];
        const int capacity = DayTableCapacity(day);
        for (int i = 0; i < capacity; ++i) {
            const auto index = static_cast<std::size_t>(i);
            record.SetHour(day, i, index < entries.size() ? entries[index] : HourEntry{kHourEnd, 0, 0, 0});
        }
    }

    for (int p = 0; p < kRouteSlots; ++p) {
        const auto index = static_cast<std::size_t>(p);
        record.SetRouteStop(p, index < line.route.size() ? line.route[index] : kEndOfList);
    }

    for (int v = 0; v < kVariantRows; ++v) {
        const auto row = static_cast<std::size_t>(v);
        const std::vector<std::int32_t> none;
        const std::vector<std::int32_t>& cells = row < line.variants.size() ? line.variants[row] : none;
        for (int p = 0; p < kRouteSlots; ++p) {
            const auto index = static_cast<std::size_t>(p);
            record.SetCell(v, p, index < cells.size() ? cells[index] : kEndOfList);
        }
    }
    return record;
}

StopRecord EncodeStop(const StopData& stop)
{
    CheckStop(stop);
    StopRecord record;
    record.SetStopNumber(stop.number);
    record.SetName(stop.name);
    for (int i = 0; i < kStopLineSlots; ++i) {
        const auto index = static_cast<std::size_t>(i);
        record.SetLine(i, index < stop.lines.size() ? stop.lines[index] : kEndOfList);
    }
    return record;
}

std::vector<std::uint8_t> LineFileBytes(const Network& network)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kHeaderSize + network.lines.size() * kLineRecordSize);
    Append(bytes, EncodeHeader(network.header, true));
    for (const LineData& line : network.lines)
        Append(bytes, EncodeLine(line));
    return bytes;
}

std::vector<std::uint8_t> StopFileBytes(const Network& network)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kHeaderSize + network.stops.size() * kStopRecordSize);
    Append(bytes, EncodeHeader(network.stopHeader.value_or(network.header), false));
    for (const StopData& stop : network.stops)
        Append(bytes, EncodeStop(stop));
    return bytes;
}

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

namespace {

[[noreturn]] void FailWriting(const std::filesystem::path& file, int error)
{
    throw std::runtime_error("cannot write " + file.string() + ": " + std::generic_category().message(error));
}

#ifndef _WIN32
// A new file of its own in the directory of the file that it is to replace,
// removed unless it is renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) : m_target(target)
    {
        std::string name = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
        const int descriptor = ::mkstemp(name.data());
        if (descriptor < 0)
            FailWriting(target, errno);
        m_path = name;
        m_descriptor = descriptor;
    }
    ~TemporaryFile()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Appends the bytes, written a piece at a time.
    void Append(const std::uint8_t* data, std::size_t size)
    {
        if (m_buffer.size() + size > kPiece)
            Flush();
        if (size >= kPiece)
            WriteAll(data, size);
        else
            m_buffer.insert(m_buffer.end(), data, data + size);
    }

    // Writes the rest, makes the file readable as a new file of the user's,
    // and makes it durable: a full disk fails here, not later.
    void Finish(mode_t mode)
    {
        Flush();
        if (::fchmod(m_descriptor, mode) != 0 || ::fsync(m_descriptor) != 0)
            FailWriting(m_target, errno);
        const int descriptor = m_descriptor;
        m_descriptor = -1;
        if (::close(descriptor) != 0)
            FailWriting(m_target, errno);
    }

    // Puts the file in the target's place.
    void Commit()
    {
        if (::rename(m_path.c_str(), m_target.c_str()) != 0)
            FailWriting(m_target, errno);
        m_path.clear();
    }

private:
    // The bytes go out in pieces of this size, not gathered whole first: the
    // files of a large city take 84 MB.
    static constexpr std::size_t kPiece = std::size_t{1} << 20;

    void Flush()
    {
        WriteAll(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }

    void WriteAll(const std::uint8_t* data, std::size_t size)
    {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(m_descriptor, data + done, size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                FailWriting(m_target, n < 0 ? errno : ENOSPC);
            done += static_cast<std::size_t>(n);
        }
    }

    std::filesystem::path m_target;  // the file to replace
    std::string m_path;              // the temporary file; empty once renamed
    int m_descriptor = -1;
    std::vector<std::uint8_t> m_buffer;  // what Append has not written yet
};

template <typename Record>
void Append(TemporaryFile& file, const Record& record)
{
    file.Append(record.bytes.data(), record.bytes.size());
}

// The mode of a new file: what the user's umask leaves of rw-rw-rw-.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A file to be replaced must be a regular file or missing: a FIFO, a device
// or a directory there is refused, and nothing is written.
void CheckReplaceable(const std::filesystem::path& file)
{
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) {
        if (errno != ENOENT)
            FailWriting(file, errno);
        return;
    }
    if (!S_ISREG(status.st_mode))
        throw std::runtime_error("cannot write " + file.string() + ": it is not a regular file");
}
#endif

void CheckOpenable(const std::filesystem::path& file, std::uintmax_t size, std::size_t records, const char* kind)
{
    if (size > TPlik::kMaxFileSize)
        throw std::runtime_error(file.string() + " is not written: its " + std::to_string(records) + " " + kind +
                                 " records would take " + std::to_string(size) + " bytes, more than the " +
                                 std::to_string(TPlik::kMaxFileSize >> 20) +
                                 " MiB of a data file that the program opens");
}

}  // namespace

void WriteNetwork(const Network& network, const std::filesystem::path& directory)
{
    // Files that the program would refuse to open are not written, nor
    // encoded: a million stops would take 704 MB.
    const std::uintmax_t lineSize = kHeaderSize + std::uintmax_t{network.lines.size()} * kLineRecordSize;
    const std::uintmax_t stopSize = kHeaderSize + std::uintmax_t{network.stops.size()} * kStopRecordSize;
    CheckOpenable(directory / "l.dat", lineSize, network.lines.size(), "line");
    CheckOpenable(directory / "p.dat", stopSize, network.stops.size(), "stop");
    // Every record is checked before either file is written, so that a
    // network the files cannot hold leaves nothing half written.
    const FileHeader lineHeader = EncodeHeader(network.header, true);
    for (const LineData& line : network.lines)
        CheckLine(line);
    const FileHeader stopHeader = EncodeHeader(network.stopHeader.value_or(network.header), false);
    for (const StopData& stop : network.stops)
        CheckStop(stop);
    std::filesystem::create_directories(directory);
    const std::filesystem::path linePath = directory / "l.dat";
    const std::filesystem::path stopPath = directory / "p.dat";
#ifdef _WIN32
    WriteBytes(linePath, LineFileBytes(network));
    WriteBytes(stopPath, StopFileBytes(network));
#else
    // Both are written whole beside the old pair before either replaces its
    // file, so that a failure leaves the old pair as it was and no new file
    // beside an old one. The records are encoded as they are written.
    CheckReplaceable(linePath);
    CheckReplaceable(stopPath);
    const mode_t mode = NewFileMode();
    TemporaryFile newLines(linePath);
    TemporaryFile newStops(stopPath);
    Append(newLines, lineHeader);
    for (const LineData& line : network.lines)
        Append(newLines, EncodeLine(line));
    newLines.Finish(mode);
    Append(newStops, stopHeader);
    for (const StopData& stop : network.stops)
        Append(newStops, EncodeStop(stop));
    newStops.Finish(mode);
    // The old line file is kept under a second name (a hard link, where the
    // file system has them) until the new stop file is in place, to be put
    // back if that fails.
    std::string kept = (directory / ".l.dat.old.XXXXXX").string();
    bool keeping = false;
    if (std::filesystem::exists(linePath)) {
        const int descriptor = ::mkstemp(kept.data());
        if (descriptor < 0)
            FailWriting(linePath, errno);
        ::close(descriptor);
        ::unlink(kept.c_str());
        keeping = ::link(linePath.c_str(), kept.c_str()) == 0;
    }
    try {
        newLines.Commit();
        newStops.Commit();
    } catch (...) {
        if (keeping)
            ::rename(kept.c_str(), linePath.c_str());
        throw;
    }
    if (keeping)
        ::unlink(kept.c_str());
#endif
}
