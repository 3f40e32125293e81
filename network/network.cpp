#include "network/network.h"

#include <fstream>
#include <stdexcept>

namespace {

void CheckText(const std::string& text, std::size_t width, const std::string& what)
{
    if (text.size() > width)
        throw std::invalid_argument(what + " is " + std::to_string(text.size()) + " bytes long; its field holds " +
                                    std::to_string(width));
}

void CheckCount(std::size_t count, std::size_t capacity, const std::string& what)
{
    if (count > capacity)
        throw std::invalid_argument(what + " has " + std::to_string(count) + " entries; the record holds " +
                                    std::to_string(capacity));
}

template <typename Record>
void Append(std::vector<std::uint8_t>& bytes, const Record& record)
{
    bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
}

}  // namespace

FileHeader EncodeHeader(const NetworkHeader& header, bool lineFile)
{
    CheckText(header.notes, FileHeader::kNotesWidth, "the timetable notes");
    FileHeader result;
    result.SetMagic(lineFile ? kLineMagic : kStopMagic);
    result.SetFormatVersion(kFormatVersion);
    result.SetIssueDate(header.issueDay, header.issueMonth, header.issueYear);
    result.SetVersion(header.versionMajor, header.versionMinor);
    result.SetNotes(header.notes);
    for (int k = 0; k < kMarkCount; ++k) {
        const MarkData& mark = header.marks[static_cast<std::size_t>(k)];
        CheckText(mark.description, FileHeader::kMarkDescriptionWidth, "the description of mark " + std::to_string(k));
        result.SetMark(k, mark.letter, mark.description);
    }
    return result;
}

LineRecord EncodeLine(const LineData& line)
{
    const std::string what = "line " + std::to_string(line.number);
    CheckText(line.name, LineRecord::kNameWidth, "the name of " + what);
    CheckText(line.endStops, LineRecord::kNameWidth, "the end stops of " + what);
    CheckText(line.routeDescription, LineRecord::kNameWidth, "the route description of " + what);
    CheckText(line.notes, LineRecord::kNotesWidth, "the notes of " + what);
    CheckCount(line.route.size(), kRouteSlots, "the route of " + what);
    CheckCount(line.variants.size(), kVariantRows, "the variant table of " + what);

    LineRecord record;
    record.SetLineNumber(line.number);
    record.SetName(line.name);
    record.SetEndStops(line.endStops);
    record.SetRouteDescription(line.routeDescription);
    record.SetNotes(line.notes);

    for (DayType day = 0; day < kDayTypeCount; ++day) {
        const std::vector<HourEntry>& entries = line.departures[static_cast<std::size_t>(day)];
        const int capacity = DayTableCapacity(day);
        CheckCount(entries.size(), static_cast<std::size_t>(capacity),
                   "the departures of day type " + std::to_string(day) + " of " + what);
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
        CheckCount(cells.size(), kRouteSlots, "variant " + VariantLetter(v) + " of " + what);
        for (int p = 0; p < kRouteSlots; ++p) {
            const auto index = static_cast<std::size_t>(p);
            record.SetCell(v, p, index < cells.size() ? cells[index] : kEndOfList);
        }
    }
    return record;
}

StopRecord EncodeStop(const StopData& stop)
{
    const std::string what = "stop " + std::to_string(stop.number);
    CheckText(stop.name, StopRecord::kNameWidth, "the name of " + what);
    CheckCount(stop.lines.size(), kStopLineSlots, "the line list of " + what);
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

void WriteNetwork(const Network& network, const std::filesystem::path& directory)
{
    // Both files are encoded before either is written, so that a network the
    // files cannot hold leaves nothing half written.
    const std::vector<std::uint8_t> lineFile = LineFileBytes(network);
    const std::vector<std::uint8_t> stopFile = StopFileBytes(network);
    std::filesystem::create_directories(directory);
    WriteBytes(directory / "l.dat", lineFile);
    WriteBytes(directory / "p.dat", stopFile);
}
