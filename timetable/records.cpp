/*
 * Turns fixed byte offsets in timetable headers and records into numbers, texts and departures,
 * and back again. Each accessor works out an offset from its indexes and passes it to the
 * little-endian primitives of RecordBytes, so the layout arithmetic stays apart from the byte
 * handling. The in-place views repeat the read side over bytes they do not own, and share the slot
 * decoder with the owning records. Setters change only the bytes of their own field, and no
 * terminator is added to a route, a departure table or a line list.
 */
#include "timetable/records.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

namespace {

// Offsets and sizes of the four departure tables of a line record.
struct DayTable {
    std::size_t offset;
    int capacity;
};
// The tables lie back to back at four bytes an entry: 704 + 4 * 100 = 1104, and the last ends at
// 1664 + 4 * 50 = 1864, where the route begins. Changing one capacity therefore moves everything
// behind it.
constexpr std::array<DayTable, kDayTypeCount> kDayTables{{{704, 100}, {1104, 70}, {1384, 70}, {1664, 50}}};

// Eight entries of 101 bytes, a letter and then 100 bytes of description, fill the header exactly:
// 1080 + 8 * 101 = 1888.
constexpr std::size_t kMarkTableOffset = 1080;
constexpr std::size_t kMarkEntrySize = 101;

}  // namespace

int DayTableCapacity(DayType day)
{
    // DayType is a plain int, so the range is tested before the cast; a negative value would
    // otherwise become a huge index.
    return day >= 0 && day < kDayTypeCount ? kDayTables[static_cast<std::size_t>(day)].capacity : 0;
}

std::string VariantLetter(int variantIndex)
{
    if (variantIndex < 0 || variantIndex >= kVariantRows)
        return {};
    return std::string(1, static_cast<char>('a' + variantIndex));
}

template <std::size_t N>
void RecordBytes<N>::SetInt32At(std::size_t offset, std::int32_t value)
{
    assert(offset + 4 <= N);
    // Shifting the unsigned form gives the two's complement bytes, lowest first: -2 is stored as
    // FE FF FF FF.
    const auto v = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

template <std::size_t N>
std::int16_t RecordBytes<N>::Int16At(std::size_t offset) const
{
    assert(offset + 2 <= N);
    // The bytes are joined as unsigned and reinterpreted last, so FE FF gives 65534 and then -2.
    const auto v = static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
    return static_cast<std::int16_t>(v);
}

template <std::size_t N>
void RecordBytes<N>::SetInt16At(std::size_t offset, std::int16_t value)
{
    assert(offset + 2 <= N);
    const auto v = static_cast<std::uint16_t>(value);
    bytes[offset] = static_cast<std::uint8_t>(v);
    bytes[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}

template <std::size_t N>
std::string_view RecordBytes<N>::TextViewAt(std::size_t offset, std::size_t width) const
{
    assert(offset + width <= N);
    const char* start = reinterpret_cast<const char*>(bytes.data() + offset);
    // The search stops at the field's width, so a field filled to its last byte never runs into
    // the next one.
    const void* nul = std::memchr(start, 0, width);
    const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - start) : width;
    return {start, length};
}

template <std::size_t N>
void RecordBytes<N>::SetTextAt(std::size_t offset, std::size_t width, std::string_view value)
{
    assert(offset + width <= N);
    const std::size_t length = std::min(value.size(), width);
    // The value must not be a view into the field being written, since memcpy does not allow
    // overlap.
    std::memcpy(bytes.data() + offset, value.data(), length);
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(offset + length),
              bytes.begin() + static_cast<std::ptrdiff_t>(offset + width), std::uint8_t{0});
}

// The member templates are defined here, not in the header, so each record size needs its
// instantiation in this list; a new size without one fails to link.
template class RecordBytes<kHeaderSize>;
template class RecordBytes<kLineRecordSize>;
template class RecordBytes<kStopRecordSize>;

char FileHeader::MarkLetter(int k) const
{
    assert(k >= 0 && k < kMarkCount);
    return static_cast<char>(ByteAt(kMarkTableOffset + kMarkEntrySize * static_cast<std::size_t>(k)));
}

std::string FileHeader::MarkDescription(int k) const
{
    assert(k >= 0 && k < kMarkCount);
    return TextAt(kMarkTableOffset + kMarkEntrySize * static_cast<std::size_t>(k) + 1, kMarkDescriptionWidth);
}

void FileHeader::SetIssueDate(std::uint8_t day, std::uint8_t month, std::int32_t year)
{
    // Bytes 42 and 43, between the month and the year, keep what they held.
    SetByteAt(40, day);
    SetByteAt(41, month);
    SetInt32At(44, year);
}

void FileHeader::SetVersion(std::int16_t major, std::int16_t minor)
{
    SetInt16At(48, major);
    SetInt16At(50, minor);
}

void FileHeader::SetMark(int k, char letter, std::string_view description)
{
    assert(k >= 0 && k < kMarkCount);
    const std::size_t offset = kMarkTableOffset + kMarkEntrySize * static_cast<std::size_t>(k);
    SetByteAt(offset, static_cast<std::uint8_t>(letter));
    SetTextAt(offset + 1, kMarkDescriptionWidth, description);
}

bool LineHeaderAccepted(const FileHeader& header)
{
    // Magic() stops at the first NUL, so whatever follows it within the 36 bytes does not affect
    // the answer.
    return header.Magic() == kLineMagic && header.FormatVersion() == kFormatVersion;
}

bool StopHeaderAccepted(const FileHeader& header)
{
    return header.Magic() == kStopMagic && header.FormatVersion() == kFormatVersion;
}

std::size_t LineRecord::HourOffset(DayType day, int i)
{
    assert(day >= 0 && day < kDayTypeCount);
    const DayTable& table = kDayTables[static_cast<std::size_t>(day)];
    assert(i >= 0 && i < table.capacity);
    // Entry 5 of the Saturday table is at 1104 + 4 * 5 = 1124. An index at or past the capacity
    // would land in the next table or the route.
    return table.offset + 4 * static_cast<std::size_t>(i);
}

HourEntry LineRecord::Hour(DayType day, int i) const
{
    const std::size_t offset = HourOffset(day, i);
    return {ByteAt(offset), ByteAt(offset + 1), ByteAt(offset + 2), ByteAt(offset + 3)};
}

void LineRecord::SetHour(DayType day, int i, const HourEntry& entry)
{
    const std::size_t offset = HourOffset(day, i);
    SetByteAt(offset, entry.hour);
    SetByteAt(offset + 1, entry.minute);
    SetByteAt(offset + 2, entry.variant);
    SetByteAt(offset + 3, entry.marks);
}

namespace {

// The 100 consecutive little-endian 32-bit integers of a route or a variant
// row, as Int32At reads each. Sixteen bytes at a time rather than in one copy
// of a constant size, which the compiler makes a string instruction several
// times slower at this size.
void DecodeSlots(const std::uint8_t* from, std::span<std::int32_t, kRouteSlots> to)
{
    if constexpr (std::endian::native == std::endian::little) {
        // Each copy fills four slots, so 25 copies cover the 100; with a count not divisible by
        // four the last would write past the span.
        static_assert(kRouteSlots % 4 == 0);
        for (std::size_t i = 0; i < to.size(); i += 4)
            std::memcpy(&to[i], from + 4 * i, 16);
    } else {
        for (std::size_t i = 0; i < to.size(); ++i, from += 4)
            to[i] = static_cast<std::int32_t>(std::uint32_t{from[0]} | std::uint32_t{from[1]} << 8 |
                                              std::uint32_t{from[2]} << 16 | std::uint32_t{from[3]} << 24);
    }
}

}  // namespace

void LineRecord::RouteStops(std::span<std::int32_t, kRouteSlots> stops) const
{
    DecodeSlots(bytes.data() + RouteSlotOffset(0), stops);
}

void LineRecord::CellRow(int v, std::span<std::int32_t, kRouteSlots> cells) const
{
    DecodeSlots(bytes.data() + CellOffset(v, 0), cells);
}

void LineRecordView::RouteStops(std::span<std::int32_t, kRouteSlots> stops) const
{
    DecodeSlots(Bytes() + LineRecord::kRouteOffset, stops);
}

void LineRecordView::CellRow(int v, std::span<std::int32_t, kRouteSlots> cells) const
{
    assert(v >= 0 && v < kVariantRows);
    // Row 2 starts at 2264 + 400 * 2 = 3064, and row 9 ends at 6264, where the notes begin.
    DecodeSlots(Bytes() + LineRecord::kVariantOffset + 400 * static_cast<std::size_t>(v), cells);
}

void LineRecord::SetCell(int v, int p, std::int32_t value)
{
    SetInt32At(CellOffset(v, p), value);
}

void StopRecord::SetLine(int i, std::int32_t lineNumber)
{
    assert(i >= 0 && i < kStopLineSlots);
    SetInt32At(kLinesOffset + 4 * static_cast<std::size_t>(i), lineNumber);
}

std::string_view RecordView::TextViewAt(std::size_t offset, std::size_t width) const
{
    // A view knows no record size, so the whole field must lie within the bytes it was given.
    const char* start = reinterpret_cast<const char*>(m_bytes + offset);
    const void* nul = std::memchr(start, 0, width);
    return {start, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - start) : width};
}
