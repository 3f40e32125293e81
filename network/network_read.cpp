/*
 * Turns the bytes of a line file and a stop file back into a Network, and loads those bytes from
 * disk. ReadNetwork opens both files and hands their bytes to DecodeNetwork, which checks the
 * headers and body lengths before it decodes record after record in file order. The decoders only
 * look at the bytes through spans, so these must stay alive during the call, while the resulting
 * Network owns its content. A file's kind and size are checked before it is opened, and a mapped
 * file is checked again after decoding, since its bytes are read only then.
 */
#include "network/network_read.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

// Copies Record::kSize bytes without a bounds check: the caller must know that offset + kSize lies
// within the bytes. CheckedHeader makes sure of it for the header, RecordCount for the records.
template <typename Record>
Record RecordAt(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    Record record;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), Record::kSize, record.bytes.begin());
    return record;
}

// A text of unknown bytes as it can be shown in a message: bytes outside
// printable ASCII as \xNN.
std::string Printable(const std::string& text)
{
    std::string result;
    for (const char c : text) {
        // A char may be signed; without the cast a byte from 0x80 up could be negative and index
        // kHex out of range. Byte 0xB9 gives the digits at 11 and 9, so \xB9.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            result += c;
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            result += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        }
    }
    return result;
}

// The header of a file, checked against the magic text and format version it must carry.
FileHeader CheckedHeader(std::span<const std::uint8_t> bytes, bool lineFile, const std::string& name)
{
    // Must come first: RecordAt would read past the end of a shorter file, and RecordCount relies
    // on this check for its subtraction.
    if (bytes.size() < static_cast<std::size_t>(kHeaderSize))
        throw std::runtime_error(name + ": " + std::to_string(bytes.size()) + " bytes, shorter than the " +
                                 std::to_string(kHeaderSize) + "-byte header");
    const auto header = RecordAt<FileHeader>(bytes, 0);
    if (header.Magic() != (lineFile ? kLineMagic : kStopMagic))
        throw std::runtime_error(name + ": not a " + (lineFile ? "line" : "stop") + " file (its magic text is \"" +
                                 Printable(header.Magic()) + "\")");
    if (header.FormatVersion() != kFormatVersion)
        throw std::runtime_error(name + ": format version " + std::to_string(header.FormatVersion()) + ", expected " +
                                 std::to_string(kFormatVersion));
    return header;
}

// The number of records after the header; a trailing piece shorter than a record is refused.
template <typename Record>
std::size_t RecordCount(std::span<const std::uint8_t> bytes, const std::string& name)
{
    // Cannot wrap below zero once CheckedHeader has accepted the bytes. A file of just a header
    // gives 0 records; a body of two records and 5 bytes is refused, naming the 5.
    const std::size_t body = bytes.size() - static_cast<std::size_t>(kHeaderSize);
    if (body % Record::kSize != 0)
        throw std::runtime_error(name + ": " + std::to_string(body % Record::kSize) +
                                 " bytes after the last whole record of " + std::to_string(Record::kSize) + " bytes");
    return body / Record::kSize;
}

}  // namespace

NetworkHeader DecodeHeader(const FileHeader& header)
{
    NetworkHeader result;
    result.versionMajor = header.VersionMajor();
    result.versionMinor = header.VersionMinor();
    result.issueDay = header.IssueDay();
    result.issueMonth = header.IssueMonth();
    result.issueYear = header.IssueYear();
    result.notes = header.Notes();
    for (int k = 0; k < kMarkCount; ++k)
        result.marks[static_cast<std::size_t>(k)] = {header.MarkLetter(k), header.MarkDescription(k)};
    return result;
}

// Slots after the first end marker are ignored. A list that fills its slots has no end marker, so
// each loop also stops at the capacity, and tests the index before it reads the slot.
LineData DecodeLine(const LineRecord& record)
{
    LineData line;
    line.number = record.LineNumber();
    line.name = record.Name();
    line.endStops = record.EndStops();
    line.routeDescription = record.RouteDescription();
    line.notes = record.Notes();

    for (DayType day = 0; day < kDayTypeCount; ++day) {
        std::vector<HourEntry>& entries = line.departures[static_cast<std::size_t>(day)];
        // The capacity depends on the day type. Hours 5, 6, 30 give two entries.
        for (int i = 0; i < DayTableCapacity(day) && record.Hour(day, i).hour != kHourEnd; ++i)
            entries.push_back(record.Hour(day, i));
    }

    for (int p = 0; p < kRouteSlots && record.RouteStop(p) != kEndOfList; ++p)
        line.route.push_back(record.RouteStop(p));

    // A row that starts with the end marker ends the whole table. The -2 of a stop not served is
    // an ordinary cell: a row of -2, 0, 3, -1 keeps three cells.
    for (int v = 0; v < kVariantRows && record.Cell(v, 0) != kEndOfList; ++v) {
        std::vector<std::int32_t>& cells = line.variants.emplace_back();
        for (int p = 0; p < kRouteSlots && record.Cell(v, p) != kEndOfList; ++p)
            cells.push_back(record.Cell(v, p));
    }
    return line;
}

StopData DecodeStop(const StopRecord& record)
{
    StopData stop;
    stop.number = record.StopNumber();
    stop.name = record.Name();
    for (int i = 0; i < kStopLineSlots && record.Line(i) != kEndOfList; ++i)
        stop.lines.push_back(record.Line(i));
    return stop;
}

Network DecodeNetwork(std::span<const std::uint8_t> lineFile, std::span<const std::uint8_t> stopFile,
                      const std::string& lineFileName, const std::string& stopFileName)
{
    Network network;
    network.header = DecodeHeader(CheckedHeader(lineFile, true, lineFileName));
    const NetworkHeader stopHeader = DecodeHeader(CheckedHeader(stopFile, false, stopFileName));
    // The comparison covers notes and marks too, not just version and date. Left empty, stopHeader
    // makes the writers use the line file's header for both files.
    if (stopHeader != network.header)
        network.stopHeader = stopHeader;
    // Each record decoded where it stands, without a copy of all of them.
    const std::size_t lines = RecordCount<LineRecord>(lineFile, lineFileName);
    // Both counts are taken before a record is decoded, so a stop file with a torn end fails
    // before the work on the lines.
    const std::size_t stops = RecordCount<StopRecord>(stopFile, stopFileName);
    network.lines.reserve(lines);
    for (std::size_t i = 0; i < lines; ++i)
        network.lines.push_back(DecodeLine(RecordAt<LineRecord>(lineFile, kHeaderSize + i * LineRecord::kSize)));
    network.stops.reserve(stops);
    for (std::size_t i = 0; i < stops; ++i)
        network.stops.push_back(DecodeStop(RecordAt<StopRecord>(stopFile, kHeaderSize + i * StopRecord::kSize)));
    return network;
}

Network ReadNetwork(const std::filesystem::path& lineFile, const std::filesystem::path& stopFile)
{
    const MappedFileBytes lines(lineFile);
    const MappedFileBytes stops(stopFile);
    try {
        Network network = DecodeNetwork(lines.Bytes(), stops.Bytes(), lineFile.string(), stopFile.string());
        // Decoding can succeed on bytes that changed meanwhile, so the result is handed out only
        // after both files pass.
        lines.CheckUnchanged();
        stops.CheckUnchanged();
        return network;
    } catch (const std::runtime_error&) {
        // A file cut while it was read is named as such, not by what the cut left.
        lines.CheckUnchanged();
        stops.CheckUnchanged();
        // Reached when both files are unchanged: the decoding error then describes their real
        // content.
        throw;
    }
}

namespace {

// The size of a regular file of at most `limit` bytes.
std::uintmax_t ReadableSize(const std::filesystem::path& file, std::uintmax_t limit)
{
    // Looked at before it is opened: a FIFO would block the open, and a
    // device or a sparse file of many gigabytes would be read without end.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status))
        throw std::runtime_error(file.string() + ": cannot be opened (there is no such file)");
    if (!std::filesystem::is_regular_file(status))
        throw std::runtime_error(file.string() + ": cannot be read: it is not a regular file");
    // On failure this returns the largest possible value, so the error is tested before the limit;
    // otherwise the file would be reported as too large.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        throw std::runtime_error(file.string() + ": cannot be read (" + error.message() + ")");
    if (size > limit)
        throw std::runtime_error(file.string() + ": cannot be read: it holds " + std::to_string(size) +
                                 " bytes, more than the " + std::to_string(limit >> 20) + " MiB read at most");
    return size;
}

[[noreturn]] void FailGrown(const std::filesystem::path& file)
{
    throw std::runtime_error(file.string() + ": cannot be read: it grew while it was read");
}

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file, std::uintmax_t limit)
{
    const std::uintmax_t size = ReadableSize(file, limit);
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot be opened");
    // No more than the limit, even of a file that grows while it is read.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        throw std::runtime_error(file.string() + ": cannot be read");
    // Reading exactly the expected bytes does not reach the end of file, so peek tries for one
    // more; getting it means that the file has grown since it was sized.
    if (in.peek() != std::ifstream::traits_type::eof())
        FailGrown(file);
    return bytes;
}

MappedFileBytes::MappedFileBytes(const std::filesystem::path& file, std::uintmax_t limit) : m_file(file)
{
    const std::uintmax_t size = ReadableSize(file, limit);
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot be opened");
    // A file that cannot be mapped is no error: it is read into m_copy instead, with the size
    // check made anew. Either way m_bytes views storage that this object holds.
    if (m_mapping.Open(file.string().c_str(), in, static_cast<std::size_t>(size))) {
        m_bytes = {m_mapping.Data(), m_mapping.Size()};
    } else {
        m_copy = ReadFileBytes(file, limit);
        m_bytes = m_copy;
    }
}

void MappedFileBytes::CheckUnchanged() const
{
    if (!m_copy.empty() || m_bytes.empty())
        return;  // a copy is read whole, checked as it is read
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(m_file, error);
    // A size that cannot be asked for counts as a cut, and is tested before the growth check,
    // which its huge error value would pass. With 1000 bytes mapped, 900 now is a cut and 1100 is
    // growth.
    if (!m_mapping.Intact() || error || size < m_bytes.size())
        throw std::runtime_error(m_file.string() + ": cannot be read: it was cut while it was read");
    if (size > m_bytes.size())
        FailGrown(m_file);
}
