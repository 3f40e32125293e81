#pragma once
// The fixed layouts of the two timetable files, l.dat and p.dat.
//
// Both files are a 1888-byte header followed by fixed-size records with no
// separators, no count and no index. Every integer is little-endian two's
// complement; every text is a fixed-width field of Windows-1250 bytes ended by
// a NUL (a field without a NUL is taken whole). The record types below are the
// raw bytes of one record with accessors that decode or encode one field at a
// time, so that nothing is ever cast over file bytes and a record read short
// keeps the bytes it held before, as the file format requires.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

inline constexpr int kHeaderSize = 1888;
inline constexpr int kLineRecordSize = 6764;
inline constexpr int kStopRecordSize = 704;

inline constexpr std::int32_t kEndOfList = -1;  // ends routes, variant rows and line lists
inline constexpr std::int32_t kNotServed = -2;  // a variant passes a route position without serving it

inline constexpr int kRouteSlots = 100;       // slots of a route and of a variant row
inline constexpr int kMaxRouteStops = 99;     // only the first 99 route slots are ever stops
inline constexpr int kVariantRows = 10;       // variant indexes 0..9, letters a..j
inline constexpr int kStopLineSlots = 100;    // slots of a stop's line list
inline constexpr int kMaxStopLines = 99;      // only the first 99 are ever taken
inline constexpr int kMarkCount = 8;          // entries of the mark table, one per mark bit
inline constexpr std::uint8_t kHourEnd = 30;  // an hour of 30 ends a departure table

// The magic texts, as Windows-1250 bytes ("ó" is 0xF3).
inline constexpr std::string_view kLineMagic = "TRB Plik Linii     - Vostan 2001";
inline constexpr std::string_view kStopMagic = "TRB Plik Przystank\xF3w    - Vostan";
inline constexpr std::int32_t kFormatVersion = 2;

// One of a line's four departure tables: 0 working days, 1 Saturdays,
// 2 Sundays, 3 public holidays. Any other value names no table.
using DayType = int;
inline constexpr DayType kDayTypeCount = 4;

// Entries of the departure table of a day type; 0 for a value that names none.
int DayTableCapacity(DayType day);

// "a" to "j" for variant indexes 0 to 9, the empty text for any other.
std::string VariantLetter(int variantIndex);

// One departure: the run's time where its variant's offset is 0.
struct HourEntry {
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t variant = 0;  // variant index of the run
    std::uint8_t marks = 0;    // bit k set: the run carries mark k of the mark table

    friend bool operator==(const HourEntry&, const HourEntry&) = default;
};

// The raw bytes of a header or record, with little-endian field access.
template <std::size_t N>
class RecordBytes {
public:
    static constexpr std::size_t kSize = N;

    std::array<std::uint8_t, N> bytes{};

protected:
    // Decoded where it is used: the lookups along routes and variant rows
    // read it for every slot they pass.
    std::int32_t Int32At(std::size_t offset) const
    {
        assert(offset + 4 <= N);
        return static_cast<std::int32_t>(std::uint32_t{bytes[offset]} | std::uint32_t{bytes[offset + 1]} << 8 |
                                         std::uint32_t{bytes[offset + 2]} << 16 |
                                         std::uint32_t{bytes[offset + 3]} << 24);
    }
    void SetInt32At(std::size_t offset, std::int32_t value);
    std::int16_t Int16At(std::size_t offset) const;
    void SetInt16At(std::size_t offset, std::int16_t value);
    std::uint8_t ByteAt(std::size_t offset) const { return bytes[offset]; }
    void SetByteAt(std::size_t offset, std::uint8_t value) { bytes[offset] = value; }
    // The text of a field: up to its first NUL, or the whole field.
    std::string TextAt(std::size_t offset, std::size_t width) const { return std::string(TextViewAt(offset, width)); }
    // The same text as a view of the record's bytes, valid while the record is.
    std::string_view TextViewAt(std::size_t offset, std::size_t width) const;
    // Writes a text and, where it fits, its NUL; the rest of the field becomes 0.
    // A text longer than the field is cut at the field's width.
    void SetTextAt(std::size_t offset, std::size_t width, std::string_view value);
};

// The 1888-byte header of both files.
class FileHeader : public RecordBytes<kHeaderSize> {
public:
    static constexpr std::size_t kMagicWidth = 36;
    static constexpr std::size_t kNotesWidth = 1024;
    static constexpr std::size_t kMarkDescriptionWidth = 100;

    std::string Magic() const { return TextAt(0, kMagicWidth); }
    std::int32_t FormatVersion() const { return Int32At(36); }
    std::uint8_t IssueDay() const { return ByteAt(40); }
    std::uint8_t IssueMonth() const { return ByteAt(41); }
    std::int32_t IssueYear() const { return Int32At(44); }
    std::int16_t VersionMajor() const { return Int16At(48); }
    std::int16_t VersionMinor() const { return Int16At(50); }
    std::string Notes() const { return TextAt(56, kNotesWidth); }
    // Entry k of the mark table: the letter printed beside a marked departure
    // and its explanation.
    char MarkLetter(int k) const;
    std::string MarkDescription(int k) const;

    void SetMagic(std::string_view value) { SetTextAt(0, kMagicWidth, value); }
    void SetFormatVersion(std::int32_t value) { SetInt32At(36, value); }
    void SetIssueDate(std::uint8_t day, std::uint8_t month, std::int32_t year);
    void SetVersion(std::int16_t major, std::int16_t minor);
    void SetNotes(std::string_view value) { SetTextAt(56, kNotesWidth, value); }
    void SetMark(int k, char letter, std::string_view description);
};

// Whether a header carries the magic text expected of its file (compared byte
// for byte up to the magic's NUL) and format version 2.
bool LineHeaderAccepted(const FileHeader& header);
bool StopHeaderAccepted(const FileHeader& header);

// One line record of l.dat (6764 bytes).
class LineRecord : public RecordBytes<kLineRecordSize> {
public:
    static constexpr std::size_t kNameWidth = 200;
    static constexpr std::size_t kNotesWidth = 500;
    // Where the route begins and the first variant row (after it) ends.
    static constexpr std::size_t kRouteBegin = 1864;
    static constexpr std::size_t kFirstRowEnd = 2264 + 400;

    std::int32_t LineNumber() const { return Int32At(0); }
    std::string Name() const { return TextAt(4, kNameWidth); }
    std::string EndStops() const { return TextAt(204, kNameWidth); }
    std::string RouteDescription() const { return TextAt(404, kNameWidth); }
    std::string Notes() const { return TextAt(6264, kNotesWidth); }
    // Entry i of the departure table of a day type; i below DayTableCapacity.
    HourEntry Hour(DayType day, int i) const;
    // Route position p (0..99): a stop number, or -1 after the last stop.
    std::int32_t RouteStop(int p) const { return Int32At(RouteSlotOffset(p)); }
    // Cell p (0..99) of variant row v (0..9).
    std::int32_t Cell(int v, int p) const { return Int32At(CellOffset(v, p)); }
    // All 100 route slots, and all 100 cells of variant row v, decoded at once.
    void RouteStops(std::span<std::int32_t, kRouteSlots> stops) const;
    void CellRow(int v, std::span<std::int32_t, kRouteSlots> cells) const;

    void SetLineNumber(std::int32_t value) { SetInt32At(0, value); }
    void SetName(std::string_view value) { SetTextAt(4, kNameWidth, value); }
    void SetEndStops(std::string_view value) { SetTextAt(204, kNameWidth, value); }
    void SetRouteDescription(std::string_view value) { SetTextAt(404, kNameWidth, value); }
    void SetNotes(std::string_view value) { SetTextAt(6264, kNotesWidth, value); }
    void SetHour(DayType day, int i, const HourEntry& entry);
    void SetRouteStop(int p, std::int32_t stop) { SetInt32At(RouteSlotOffset(p), stop); }
    void SetCell(int v, int p, std::int32_t value);

private:
    friend class LineRecordView;
    static constexpr std::size_t kRouteOffset = kRouteBegin;
    static constexpr std::size_t kVariantOffset = 2264;

    static int CheckedSlot(int p)
    {
        assert(p >= 0 && p < kRouteSlots);
        return p;
    }
    static std::size_t RouteSlotOffset(int p) { return kRouteOffset + 4 * static_cast<std::size_t>(CheckedSlot(p)); }
    static std::size_t HourOffset(DayType day, int i);
    static std::size_t CellOffset(int v, int p)
    {
        assert(v >= 0 && v < kVariantRows);
        return kVariantOffset + 400 * static_cast<std::size_t>(v) + 4 * static_cast<std::size_t>(CheckedSlot(p));
    }
};

// One stop record of p.dat (704 bytes).
class StopRecord : public RecordBytes<kStopRecordSize> {
public:
    static constexpr std::size_t kNameWidth = 300;

    std::int32_t StopNumber() const { return Int32At(0); }
    std::string Name() const { return TextAt(4, kNameWidth); }
    std::string_view NameView() const { return TextViewAt(4, kNameWidth); }
    // Slot i (0..99) of the stop's line list: a line number, or -1 after the last.
    std::int32_t Line(int i) const
    {
        assert(i >= 0 && i < kStopLineSlots);
        return Int32At(kLinesOffset + 4 * static_cast<std::size_t>(i));
    }

    void SetStopNumber(std::int32_t value) { SetInt32At(0, value); }
    void SetName(std::string_view value) { SetTextAt(4, kNameWidth, value); }
    void SetLine(int i, std::int32_t lineNumber);

private:
    friend class StopRecordView;
    static constexpr std::size_t kLinesOffset = 304;
};

// The fields of a record read in place, from bytes that are not the
// record's own (a mapped file), for the operations that read a few fields of
// many records. Same layouts as LineRecord and StopRecord; valid while the
// bytes are.
class RecordView {
public:
    explicit RecordView(const std::uint8_t* bytes) : m_bytes(bytes) {}

protected:
    std::int32_t Int32At(std::size_t offset) const
    {
        const std::uint8_t* b = m_bytes + offset;
        return static_cast<std::int32_t>(std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                                         std::uint32_t{b[3]} << 24);
    }
    std::string_view TextViewAt(std::size_t offset, std::size_t width) const;
    const std::uint8_t* Bytes() const { return m_bytes; }

private:
    const std::uint8_t* m_bytes;
};

class LineRecordView : public RecordView {
public:
    using RecordView::RecordView;

    std::int32_t LineNumber() const { return Int32At(0); }
    std::string_view NameView() const { return TextViewAt(4, LineRecord::kNameWidth); }
    std::string_view EndStopsView() const { return TextViewAt(204, LineRecord::kNameWidth); }
    std::string_view RouteDescriptionView() const { return TextViewAt(404, LineRecord::kNameWidth); }
    std::int32_t RouteStop(int p) const
    {
        assert(p >= 0 && p < kRouteSlots);
        return Int32At(LineRecord::kRouteOffset + 4 * static_cast<std::size_t>(p));
    }
    std::int32_t Cell(int v, int p) const
    {
        assert(v >= 0 && v < kVariantRows && p >= 0 && p < kRouteSlots);
        return Int32At(LineRecord::kVariantOffset + 400 * static_cast<std::size_t>(v) +
                       4 * static_cast<std::size_t>(p));
    }
    // All 100 route slots, and all 100 cells of variant row v, decoded at once.
    void RouteStops(std::span<std::int32_t, kRouteSlots> stops) const;
    void CellRow(int v, std::span<std::int32_t, kRouteSlots> cells) const;
    // The whole record copied out.
    void CopyTo(LineRecord& record) const { std::memcpy(record.bytes.data(), Bytes(), kLineRecordSize); }
};

class StopRecordView : public RecordView {
public:
    using RecordView::RecordView;

    std::int32_t StopNumber() const { return Int32At(0); }
    std::string_view NameView() const { return TextViewAt(4, StopRecord::kNameWidth); }
    std::int32_t Line(int i) const
    {
        assert(i >= 0 && i < kStopLineSlots);
        return Int32At(StopRecord::kLinesOffset + 4 * static_cast<std::size_t>(i));
    }
};
