#include "timetable/plik.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <exception>
#include <filesystem>
#include <future>
#include <system_error>
#include <thread>

#include "timetable/errors.h"
#include "timetable/mapping.h"
#include "timetable/processors.h"

EFOpenError::EFOpenError(const std::string& fileName, const std::string& reason)
    : std::runtime_error("Nie można otworzyć pliku \"" + fileName + "\": " + reason + "."), m_fileName(fileName)
{
}

namespace {

// From this many bytes of line file on, its walk is not waited for at
// opening: a thread costs more than reading a small file.
constexpr std::uintmax_t kReadAsideFrom = std::uintmax_t{1} << 20;
// From this many processors on, that walk starts at opening: one for the
// window, the others for it and for the stop file. With fewer it would
// slow both the window's start and the stop list.
constexpr unsigned kLinesAsideProcessors = 4;

// From this many stop records on, the stop file is walked in parts at once,
// on up to this many processors.
constexpr std::int64_t kStopsWalkedInPartsFrom = 20000;
constexpr unsigned kMostWalkParts = 4;

// A hint that the bytes at the address are about to be read: the processor
// starts fetching their cache line without waiting for it. It reads nothing
// that the program sees, and never faults.
inline void PrefetchRead(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address, 0, 3);
#else
    (void)address;
#endif
}

// Record number -> position of the first record with that number. Where the
// numbers lie close together (as a city numbers its stops and lines, 1, 2,
// ...) a plain table indexed by the number; otherwise an open addressing
// table of (number, position) pairs. Either way a lookup costs one or two
// reads of one array instead of a walk through scattered nodes, and the
// dense table is also filled without a jump per record.
class NumberIndex {
public:
    // From the number of every record, in file order (position i + 1).
    void Build(const std::vector<std::int32_t>& numbers)
    {
        m_dense.clear();
        m_slots.clear();
        if (numbers.empty())
            return;
        const auto [low, high] = std::minmax_element(numbers.begin(), numbers.end());
        const std::int64_t range = std::int64_t{*high} - *low + 1;
        if (range <= 2 * static_cast<std::int64_t>(numbers.size()) + 16) {
            m_low = *low;
            m_dense.assign(static_cast<std::size_t>(range), 0);
            for (std::size_t i = 0; i < numbers.size(); ++i) {
                std::int32_t& position = m_dense[static_cast<std::size_t>(std::int64_t{numbers[i]} - m_low)];
                if (position == 0)
                    position = static_cast<std::int32_t>(i + 1);
            }
            return;
        }
        std::size_t capacity = 16;
        while (capacity < 2 * numbers.size())
            capacity *= 2;
        m_slots.assign(capacity, Slot{});
        m_mask = capacity - 1;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            add(numbers[i], static_cast<std::int32_t>(i + 1));
    }

    // Starts fetching the entry where a lookup of the number begins.
    void Prefetch(std::int32_t number) const
    {
        if (!m_dense.empty()) {
            const std::int64_t at = std::int64_t{number} - m_low;
            if (at >= 0 && at < static_cast<std::int64_t>(m_dense.size()))
                PrefetchRead(&m_dense[static_cast<std::size_t>(at)]);
        } else if (!m_slots.empty()) {
            PrefetchRead(&m_slots[Home(number)]);
        }
    }

    // 0 when no record has the number.
    std::int64_t Find(std::int32_t number) const
    {
        if (!m_dense.empty()) {
            const std::int64_t at = std::int64_t{number} - m_low;
            return at >= 0 && at < static_cast<std::int64_t>(m_dense.size()) ? m_dense[static_cast<std::size_t>(at)]
                                                                             : 0;
        }
        if (m_slots.empty())
            return 0;
        for (std::size_t i = Home(number);; i = (i + 1) & m_mask) {
            const Slot& slot = m_slots[i];
            if (slot.position == 0 || slot.number == number)
                return slot.position;
        }
    }

private:
    struct Slot {
        std::int32_t number = 0;
        std::int32_t position = 0;  // from 1; 0: an empty slot (a file holds under 2^31 records)
    };

    // Keeps the first position given for a number.
    void add(std::int32_t number, std::int32_t position)
    {
        for (std::size_t i = Home(number);; i = (i + 1) & m_mask) {
            Slot& slot = m_slots[i];
            if (slot.position == 0) {
                slot = {number, position};
                return;
            }
            if (slot.number == number)
                return;
        }
    }

    std::size_t Home(std::int32_t number) const
    {
        return static_cast<std::size_t>(
                   (static_cast<std::uint64_t>(static_cast<std::uint32_t>(number)) * 0x9E3779B97F4A7C15ULL) >> 32) &
               m_mask;
    }

    std::vector<std::int32_t> m_dense;  // number - m_low -> position from 1; 0: none
    std::int32_t m_low = 0;
    std::vector<Slot> m_slots;  // at most half full
    std::size_t m_mask = 0;     // capacity - 1, a power of two less one
};

// Sorts the entries by their upper 32 bits, stably: entries made in the
// order of their lower halves end sorted as numbers. A radix sort, a byte at
// a time, some times faster than comparisons for a file of many records.
void SortByUpperHalf(std::vector<std::uint64_t>& entries)
{
    std::vector<std::uint64_t> spare(entries.size());
    for (int shift = 32; shift < 64; shift += 8) {
        std::array<std::size_t, 257> starts{};
        for (const std::uint64_t entry : entries)
            ++starts[((entry >> shift) & 0xFFU) + 1];
        for (std::size_t b = 1; b < starts.size(); ++b)
            starts[b] += starts[b - 1];
        for (const std::uint64_t entry : entries)
            spare[starts[(entry >> shift) & 0xFFU]++] = entry;
        entries.swap(spare);
    }
}

// A line's route as the search reads it: the stops before the first -1 of
// the first 99 slots, and the rows that serve each (RoutePassage::rows).
struct ServedRoute {
    int stops = 0;
    std::array<std::int32_t, kRouteSlots> stop;
    std::array<std::uint16_t, kMaxRouteStops> rows;
};

void ReadServedRoute(const LineRecordView& line, ServedRoute& route)
{
    line.RouteStops(route.stop);
    route.stops = 0;
    while (route.stops < kMaxRouteStops && route.stop[static_cast<std::size_t>(route.stops)] != kEndOfList)
        ++route.stops;
    std::fill(route.rows.begin(), route.rows.end(), std::uint16_t{0});
    std::array<std::int32_t, kRouteSlots> cells;
    for (int v = 0; v < kVariantRows && line.Cell(v, 0) != kEndOfList; ++v) {
        line.CellRow(v, cells);
        for (int p = 0; p < route.stops; ++p) {
            const std::int32_t cell = cells[static_cast<std::size_t>(p)];
            if (cell == kEndOfList)
                break;
            if (cell != kNotServed)
                route.rows[static_cast<std::size_t>(p)] |= static_cast<std::uint16_t>(1U << v);
        }
    }
}

// The passages of the route at the two stops, in route order, into the
// buffer; returns how many. A stop that is both is the first.
std::size_t PassagesOf(const ServedRoute& route, std::int32_t first, std::int32_t second,
                       std::array<RoutePassage, kMaxRouteStops>& passages)
{
    std::size_t count = 0;
    for (int p = 0; p < route.stops; ++p) {
        const std::int32_t stop = route.stop[static_cast<std::size_t>(p)];
        if (stop == first || stop == second)
            passages[count++] = {static_cast<std::uint8_t>(p), stop != first, route.rows[static_cast<std::size_t>(p)]};
    }
    return count;
}

// An entry of the table of passages: the record's position (under 2^15, as
// a file of at most kMaxFileSize bytes holds fewer line records), the route
// position (under 2^7) and the rows serving it (10 bits).
constexpr int kPassagePositionShift = 17;
constexpr int kPassageRouteShift = 10;
constexpr std::uint32_t kPassageRows = (1U << kPassageRouteShift) - 1;
constexpr std::uint32_t kPassageRoutePositions = (1U << (kPassagePositionShift - kPassageRouteShift)) - 1;
static_assert(TPlik::kMaxFileSize / kLineRecordSize < (std::uintmax_t{1} << (32 - kPassagePositionShift)));
static_assert(kMaxRouteStops < (1 << (kPassagePositionShift - kPassageRouteShift)));
static_assert(kVariantRows <= kPassageRouteShift);

constexpr std::uint32_t PassageEntry(std::int64_t position, int routePosition, std::uint16_t rows)
{
    return static_cast<std::uint32_t>(position) << kPassagePositionShift |
           static_cast<std::uint32_t>(routePosition) << kPassageRouteShift | rows;
}

// The listing fields of a line record, in place.
LineListing ListingOf(const LineRecordView& line)
{
    return {line.LineNumber(), line.NameView(), line.EndStopsView(), line.RouteDescriptionView()};
}

}  // namespace

// One open data file: its bytes, and the indexes of its records by number and
// (for stops) by name, built when it is opened.
class TPlik::DataFile {
public:
    // When the walk over every record for the indexes is made: in the
    // constructor; on a thread of its own, started by it; or on the first
    // call of IndexAside or WaitForIndexes.
    enum class Indexing { Now, Aside, Later };

    DataFile(const std::string& name, std::size_t recordSize, Indexing indexing = Indexing::Now)
        : m_recordSize(recordSize)
    {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::file_status status = fs::status(name, error);
        if (!fs::exists(status))
            throw EFOpenError(name, "plik nie istnieje");
        if (!fs::is_regular_file(status))
            throw EFOpenError(name, "to nie jest zwykły plik");
        m_stream.open(name, std::ios::in | std::ios::binary);
        if (!m_stream)
            throw EFOpenError(name, "brak prawa odczytu");
        m_size = fs::file_size(name, error);
        if (error)
            throw EFOpenError(name, "nie można ustalić długości pliku");
        // Before anything is read: a sparse file of many gigabytes costs
        // nothing on disk but would cost its size in memory.
        if (m_size > kMaxFileSize)
            throw EFOpenError(name, "plik ma ponad 128 MB, więcej niż rozkład jazdy dowolnego miasta");
        if (!m_bytes.Open(name.c_str(), m_stream, static_cast<std::size_t>(m_size)))
            throw EFOpenError(name, "błąd odczytu");
        const std::uintmax_t body = m_size > kHeaderSize ? m_size - kHeaderSize : 0;
        m_recordCount = static_cast<std::int64_t>((body + m_recordSize - 1) / m_recordSize);
        m_lastLength = body == 0 ? 0 : static_cast<std::size_t>(body - (body - 1) / m_recordSize * m_recordSize);
        prepareReads();
        // Built at opening rather than on the first lookup, so that the first
        // click after start-up costs what every other click costs; only the
        // search's table of passages waits for the search (passagesKept).
        if (indexing == Indexing::Now)
            buildIndexes();
        else if (indexing == Indexing::Aside)
            IndexAside();
        m_indexed = indexing == Indexing::Now;
    }

    // Starts the walk for the indexes on a thread of its own, unless it has
    // been made or started; where no thread is to be had, it waits for
    // WaitForIndexes.
    void IndexAside()
    {
        if (m_indexed || m_indexing.valid())
            return;
        try {
            m_indexing = std::async(std::launch::async, [this] { buildIndexes(); });
        } catch (const std::system_error&) {
        }
    }

    // Returns once the indexes are made, making them here when they were
    // not started. Every read but those of Read and Changed comes after it.
    void WaitForIndexes()
    {
        if (m_indexed)
            return;
        if (m_indexing.valid())
            m_indexing.get();
        else
            buildIndexes();
        m_indexed = true;
    }

    // Copies up to n bytes from the file offset; returns how many there were.
    // A file that has shrunk since it was opened holds nothing: 0.
    std::size_t Read(std::uintmax_t offset, std::uint8_t* destination, std::size_t n) const
    {
        if (offset >= m_size)
            return 0;
        const std::size_t count = static_cast<std::size_t>(std::min<std::uintmax_t>(n, m_size - offset));
        return copyOut(m_bytes.Data() + offset, destination, count) ? count : 0;
    }

    // Reads record n (from 1) into the buffer; returns the number of bytes read.
    std::size_t ReadRecord(std::int64_t n, std::uint8_t* buffer) const
    {
        if (n < 1 || n > m_recordCount)
            return 0;
        return Read(recordOffset(n), buffer, m_recordSize);
    }

    // Copies the first record whose number field equals the number into the
    // destination, as a scan would have it in its reused working buffer;
    // false, leaving the destination untouched, when there is none.
    bool FindByNumber(std::int32_t number, std::uint8_t* destination) const
    {
        const std::uint8_t* found = firstWithNumber(number);
        return found && copyOut(found, destination, m_recordSize);
    }

    // Calls read with that record in place; false when there is none, or
    // when the file shrank under the read.
    template <class Read>
    bool ReadInPlace(std::int32_t number, Read&& read) const
    {
        const std::uint8_t* found = firstWithNumber(number);
        if (!found)
            return false;
        read(found);
        return unchanged();
    }

    // ReadInPlace for each of the numbers in turn, their lookups in the
    // number index overlapping. Returns the count of numbers answered: all,
    // or the index of the one whose read met a damaged file.
    // The pages that the bytes from..to of each record lie on are found
    // for the whole batch before its first record is read (none when from
    // is not below to).
    template <class Read>
    std::size_t ReadManyInPlace(std::span<const std::int32_t> numbers, Read&& read, std::size_t from = 0,
                                std::size_t to = 0) const
    {
        std::array<std::int64_t, kBatch> positions;
        // Not past the end of a file that has shrunk: there the touch would
        // meet the cut before the records ahead of it were read.
        const bool touch = from < to && to <= m_recordSize && unchanged();
        for (std::size_t start = 0; start < numbers.size(); start += kBatch) {
            const std::size_t count = std::min(kBatch, numbers.size() - start);
            const std::int32_t* batch = numbers.data() + start;
            lookUp(batch, count, positions);
            if (touch)
                touchRecords(positions, count, from, to);
            for (std::size_t i = 0; i < count; ++i) {
                if (positions[i] == 0)
                    continue;
                // As firstWithNumber and ReadInPlace have it.
                const std::uint8_t* found = scannedRecord(positions[i]);
                const bool same = numberOf(found) == batch[i];
                if (!intact())
                    return start + i;
                if (!same)
                    continue;
                read(start + i, found);
                if (!unchanged())
                    return start + i;
            }
        }
        return numbers.size();
    }

    // ReadManyInPlace for the listing fields of line records: from the copy
    // of them made at opening while the file is unchanged, the lookups of a
    // batch overlapping in three rounds (the slots of the number index, the
    // ends of the fields, the fields); otherwise from the records.
    template <class Found>
    std::size_t ListingsOfNumbers(std::span<const std::int32_t> numbers, Found&& found) const
    {
        if (!unchanged() || m_listingEnd.empty()) {
            return ReadManyInPlace(numbers, [&found](std::size_t i, const std::uint8_t* record) {
                found(i, ListingOf(LineRecordView(record)));
            });
        }
        std::array<std::int64_t, kBatch> positions;
        for (std::size_t start = 0; start < numbers.size(); start += kBatch) {
            const std::size_t count = std::min(kBatch, numbers.size() - start);
            lookUp(numbers.data() + start, count, positions);
            for (std::size_t i = 0; i < count; ++i)
                if (positions[i] != 0)
                    PrefetchRead(listingEnds(positions[i]));
            std::uint8_t touched = 0;
            for (std::size_t i = 0; i < count; ++i)
                if (positions[i] != 0)
                    touched |= touchFields(positions[i], 3);
            m_touched = touched;
            for (std::size_t i = 0; i < count; ++i) {
                if (positions[i] == 0)
                    continue;
                found(start + i, listingAt(positions[i], numbers[start + i]));
            }
        }
        return numbers.size();
    }

    // ReadManyInPlace for where the routes of line records pass the two
    // stops: from the table of passages made at opening while the file is
    // unchanged, the lookups of a batch overlapping in rounds (the slots of
    // the number index; each line's entries among the two stops' with the
    // ends of its fields; the fields); otherwise from the records.
    template <class Found>
    std::size_t PassagesOfNumbers(std::span<const std::int32_t> numbers, std::int32_t first, std::int32_t second,
                                  Found&& found) const
    {
        if (!unchanged() || m_lineNumbers.empty() || !passagesKept()) {
            std::array<RoutePassage, kMaxRouteStops> passages;
            ServedRoute route;
            return ReadManyInPlace(
                numbers,
                [&](std::size_t i, const std::uint8_t* record) {
                    const LineRecordView line(record);
                    ReadServedRoute(line, route);
                    const std::size_t count = PassagesOf(route, first, second, passages);
                    found(i, LinePassages{line.LineNumber(), std::span(passages).first(count), line.NameView(),
                                          line.EndStopsView()});
                },
                LineRecord::kRouteBegin, LineRecord::kFirstRowEnd);
        }
        const std::span<const std::uint32_t> atFirst = passagesAt(first);
        const std::span<const std::uint32_t> atSecond =
            second == first ? std::span<const std::uint32_t>() : passagesAt(second);
        std::array<std::int64_t, kBatch> positions;
        // Of each position in the batch, where its entries begin among the
        // first stop's and the second's, and how many there are.
        std::array<std::uint32_t, kBatch> firstBegin, firstCount, secondBegin, secondCount;
        for (std::size_t start = 0; start < numbers.size(); start += kBatch) {
            const std::size_t count = std::min(kBatch, numbers.size() - start);
            lookUp(numbers.data() + start, count, positions);
            // Each position's entries found in one walk over each stop's
            // entries, through a table of the batch by position, rather than
            // searched for line by line.
            for (std::size_t i = 0; i < count; ++i) {
                firstBegin[i] = firstCount[i] = secondBegin[i] = secondCount[i] = 0;
                if (positions[i] != 0 && m_inBatch[static_cast<std::size_t>(positions[i])] == 0)
                    m_inBatch[static_cast<std::size_t>(positions[i])] = static_cast<std::uint8_t>(i + 1);
            }
            const auto walk = [this](std::span<const std::uint32_t> entries, std::array<std::uint32_t, kBatch>& begin,
                                     std::array<std::uint32_t, kBatch>& counts) {
                for (std::size_t e = 0; e < entries.size(); ++e) {
                    const std::uint8_t slot = m_inBatch[entries[e] >> kPassagePositionShift];
                    if (slot == 0)
                        continue;
                    if (counts[slot - 1U]++ == 0)
                        begin[slot - 1U] = static_cast<std::uint32_t>(e);
                }
            };
            walk(atFirst, firstBegin, firstCount);
            walk(atSecond, secondBegin, secondCount);
            std::uint8_t touched = 0;
            for (std::size_t i = 0; i < count; ++i) {
                if (positions[i] == 0)
                    continue;
                // A line that comes twice has the entries of its first time.
                const std::size_t slot = m_inBatch[static_cast<std::size_t>(positions[i])] - 1U;
                firstBegin[i] = firstBegin[slot];
                firstCount[i] = firstCount[slot];
                secondBegin[i] = secondBegin[slot];
                secondCount[i] = secondCount[slot];
                // Only a line that passes both can be a result, and have its fields read.
                if (firstCount[i] != 0 && secondCount[i] != 0)
                    PrefetchRead(listingEnds(positions[i]));
            }
            for (std::size_t i = 0; i < count; ++i) {
                if (positions[i] == 0)
                    continue;
                m_inBatch[static_cast<std::size_t>(positions[i])] = 0;
                if (firstCount[i] != 0 && secondCount[i] != 0)
                    touched |= touchFields(positions[i], 2);
            }
            m_touched = touched;
            std::array<RoutePassage, kMaxRouteStops> merged;
            for (std::size_t i = 0; i < count; ++i) {
                if (positions[i] == 0)
                    continue;
                // The two stops' entries, both in route order, merged.
                const std::span<const std::uint32_t> a = atFirst.subspan(firstBegin[i], firstCount[i]);
                const std::span<const std::uint32_t> b = atSecond.subspan(secondBegin[i], secondCount[i]);
                std::size_t n = 0;
                for (std::size_t j = 0, k = 0; j < a.size() || k < b.size();) {
                    const bool fromSecond = j == a.size() || (k < b.size() && b[k] < a[j]);
                    const std::uint32_t entry = fromSecond ? b[k++] : a[j++];
                    merged[n++] = {static_cast<std::uint8_t>((entry >> kPassageRouteShift) & kPassageRoutePositions),
                                   fromSecond, static_cast<std::uint16_t>(entry & kPassageRows)};
                }
                const LineListing fields = listingAt(positions[i], numbers[start + i]);
                found(start + i,
                      LinePassages{fields.lineNumber, std::span(merged).first(n), fields.name, fields.endStops});
            }
        }
        return numbers.size();
    }

    // NameOfNumber for each of the numbers: found(i, name) for each one that
    // has a name, the lookups of a batch overlapping in three rounds (the
    // slots of the number index, the ends of the names, the names).
    template <class Found>
    void NamesOfNumbers(std::span<const std::int32_t> numbers, Found&& found) const
    {
        if (!m_nameOfNumber.empty()) {
            namesByNumber(numbers, found);
            return;
        }
        std::array<std::int64_t, kBatch> positions;
        for (std::size_t start = 0; start < numbers.size(); start += kBatch) {
            const std::size_t count = std::min(kBatch, numbers.size() - start);
            lookUp(numbers.data() + start, count, positions);
            for (std::size_t i = 0; i < count; ++i)
                if (positions[i] != 0)
                    PrefetchRead(&m_nameEnd[static_cast<std::size_t>(positions[i]) - 1]);
            for (std::size_t i = 0; i < count; ++i)
                if (positions[i] != 0)
                    PrefetchRead(m_names.data() + m_nameEnd[static_cast<std::size_t>(positions[i]) - 1]);
            for (std::size_t i = 0; i < count; ++i) {
                if (positions[i] == 0)
                    continue;
                if (!intact())
                    return;
                found(start + i, nameAt(positions[i]));
            }
        }
    }

    // NamesOfNumbers through the table of names by number, in two rounds
    // (the table's entries, the names).
    template <class Found>
    void namesByNumber(std::span<const std::int32_t> numbers, Found&& found) const
    {
        std::array<std::uint64_t, kBatch> spans;
        for (std::size_t start = 0; start < numbers.size(); start += kBatch) {
            const std::size_t count = std::min(kBatch, numbers.size() - start);
            for (std::size_t i = 0; i < count; ++i) {
                const std::int64_t at = std::int64_t{numbers[start + i]} - m_nameLow;
                if (at >= 0 && at < static_cast<std::int64_t>(m_nameOfNumber.size()))
                    PrefetchRead(&m_nameOfNumber[static_cast<std::size_t>(at)]);
            }
            for (std::size_t i = 0; i < count; ++i) {
                const std::int64_t at = std::int64_t{numbers[start + i]} - m_nameLow;
                spans[i] = at >= 0 && at < static_cast<std::int64_t>(m_nameOfNumber.size())
                               ? m_nameOfNumber[static_cast<std::size_t>(at)]
                               : kNoName;
                if (spans[i] != kNoName)
                    PrefetchRead(m_names.data() + (spans[i] >> 32));
            }
            for (std::size_t i = 0; i < count; ++i) {
                if (spans[i] == kNoName)
                    continue;
                if (!intact())
                    return;
                const std::size_t begin = spans[i] >> 32;
                found(start + i, std::string_view(m_names).substr(begin, (spans[i] & 0xFFFFFFFFU) - begin));
            }
        }
    }

    // FindByNumber for the stop name (the text at offset 4, 300 bytes wide),
    // the candidates of its hash checked against the names kept at opening.
    bool FindByName(std::string_view name, std::uint8_t* destination) const
    {
        const std::uint64_t hash = hashOf(name);
        auto it = std::lower_bound(m_byName.begin(), m_byName.end(), hash << 32);
        for (; it != m_byName.end() && *it >> 32 == hash; ++it) {
            const auto position = static_cast<std::int64_t>(*it & 0xFFFFFFFFU);
            if (nameAt(position) == name)
                return copyOut(scannedRecord(position), destination, m_recordSize);
        }
        return false;
    }

    // The stop name of the first record with that number, as the file was
    // read when it was opened; false when there is none or the file has
    // shrunk since.
    bool NameOfNumber(std::int32_t number, std::string& name) const
    {
        const std::int64_t position = m_byNumber.Find(number);
        if (position == 0 || !intact())
            return false;
        name = nameAt(position);
        return true;
    }

    // Calls visit(record) for every record as a scan sees it, in place, as
    // long as the file holds it whole (as a copy of it would find); returns
    // how many records that was.
    template <class Visit>
    std::int64_t ForEachRecordInPlace(Visit&& visit) const
    {
        std::int64_t whole = 0;
        if (!unchanged())
            return 0;
        forEachRecord([&](std::int64_t n, const std::uint8_t* record) {
            if (whole + 1 != n)
                return;
            // A byte of every page of the record: a page cut off is met here.
            std::uint8_t touched = 0;
            for (std::size_t at = 0; at < m_recordSize; at += 4096)
                touched |= static_cast<const volatile std::uint8_t*>(record)[at];
            touched |= static_cast<const volatile std::uint8_t*>(record)[m_recordSize - 1];
            (void)touched;
            if (!intact())
                return;
            visit(record);
            if (intact())
                whole = n;
        });
        // A cut inside a page reads as zeros without a fault, and bytes
        // written over in place read as they are: neither is met above.
        return unchanged() ? whole : 0;
    }

    // ForEachRecordInPlace for the listing fields of line records: from the
    // copy of them made at opening while the file is unchanged, where every
    // record is whole; otherwise from the records.
    template <class Visit>
    std::int64_t ForEachListing(Visit&& visit) const
    {
        if (!unchanged() || m_lineNumbers.empty())
            return ForEachRecordInPlace(
                [&visit](const std::uint8_t* record) { visit(ListingOf(LineRecordView(record))); });
        for (std::size_t i = 0; i < m_lineNumbers.size(); ++i)
            visit(listingAt(static_cast<std::int64_t>(i) + 1, m_lineNumbers[i]));
        return m_recordCount;
    }

    // Calls visit(name) for the stop name of every record in file order,
    // from the names read when the file was opened; none when it has shrunk since.
    template <class Visit>
    void ForEachName(Visit&& visit) const
    {
        if (!intact())
            return;
        for (std::int64_t n = 1; n < static_cast<std::int64_t>(m_nameEnd.size()); ++n)
            visit(nameAt(n));
    }

    // The names ForEachName visits, one after another, and where each ends.
    void CopyNames(std::string& joined, std::vector<std::uint32_t>& ends) const
    {
        joined.clear();
        ends.clear();
        if (!intact() || m_nameEnd.empty())
            return;
        joined = m_names;
        ends.assign(m_nameEnd.begin() + 1, m_nameEnd.end());
    }

    // Whether the file has been seen to differ from what was opened (see
    // unchanged); looks now.
    bool Changed() const { return !unchanged(); }

private:
    static constexpr std::size_t kBatch = 128;  // numbers looked up together

    // Whether the bytes may still be read: no change has been seen and no
    // page of the mapping has gone. No system call, for the reads that
    // come many to an operation; unchanged() is the full look.
    bool intact() const { return !m_changed.load(std::memory_order_relaxed) && m_bytes.Intact(); }

    // intact(), and the file still has the length and the modification
    // time it had when it was opened. Asked after every read of the
    // mapping: a file cut inside a page reads as zeros up to the page's end
    // without a fault, and one written over in place reads as its new
    // bytes, so that only the file's state tells either from the records
    // that were opened. Once it differs, the file holds no records for
    // good: what the indexes say of it no longer holds.
    bool unchanged() const
    {
        if (!intact())
            return false;
        if (m_bytes.Unchanged())
            return true;
        m_changed.store(true, std::memory_order_relaxed);
        return false;
    }
    static_assert(kBatch < 256, "m_inBatch holds an index of the batch in a byte");

    // The first positions of the numbers (0 for none), the slots of all of
    // them fetched before the first is read.
    void lookUp(const std::int32_t* numbers, std::size_t count, std::array<std::int64_t, kBatch>& positions) const
    {
        for (std::size_t i = 0; i < count; ++i)
            m_byNumber.Prefetch(numbers[i]);
        for (std::size_t i = 0; i < count; ++i)
            positions[i] = m_byNumber.Find(numbers[i]);
    }

    // Reads a byte of every page of bytes from..to of each of the records, each read
    // independent of the others, so that the processor finds the pages of
    // all of them at once rather than one after another as the records are
    // read in turn (a prefetch would be dropped where the page is not yet
    // known to the processor).
    void touchRecords(const std::array<std::int64_t, kBatch>& positions, std::size_t count, std::size_t from,
                      std::size_t to) const
    {
        std::uint8_t touched = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (positions[i] == 0)
                continue;
            const std::uint8_t* record = scannedRecord(positions[i]);
            for (std::size_t at = from; at < to; at += 4096)
                touched |= record[at];
            touched |= record[to - 1];
        }
        m_touched = touched;
    }

    static std::int32_t numberOf(const std::uint8_t* r)
    {
        return static_cast<std::int32_t>(std::uint32_t{r[0]} | std::uint32_t{r[1]} << 8 | std::uint32_t{r[2]} << 16 |
                                         std::uint32_t{r[3]} << 24);
    }

    static std::string_view nameOf(const std::uint8_t* r)
    {
        const char* start = reinterpret_cast<const char*>(r + 4);
        const void* nul = std::memchr(start, 0, StopRecord::kNameWidth);
        return {start, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - start) : StopRecord::kNameWidth};
    }

    // The first record with that number, in place; nullptr when there is none
    // or the file has shrunk.
    const std::uint8_t* firstWithNumber(std::int32_t number) const
    {
        const std::int64_t position = m_byNumber.Find(number);
        if (position == 0)
            return nullptr;
        const std::uint8_t* found = scannedRecord(position);
        // A file rewritten in place since it was indexed may hold another record there.
        return numberOf(found) == number && intact() ? found : nullptr;
    }

    // Where the listing fields of position n begin, one after another, and
    // where the last ends.
    const std::uint32_t* listingEnds(std::int64_t n) const
    {
        return &m_listingEnd[3 * (static_cast<std::size_t>(n) - 1)];
    }

    // Reads a byte of every cache line of the first `fields` listing fields
    // of position n, each read independent of the others, so that the
    // fields of a batch come in at once rather than one line's after
    // another's as they are used; a prefetch, whose address waits on the
    // ends, was measured to come in later. As many reads for every line, as
    // the longest such fields of the file take, so that the loop need not
    // wait for the ends to know where to stop.
    std::uint8_t touchFields(std::int64_t n, int fields) const
    {
        const std::uint32_t* end = listingEnds(n);
        const std::size_t longest = fields == 3 ? m_listingSpan : m_namesSpan;
        const std::size_t begin = end[0];
        const std::size_t last = begin + std::max<std::uint32_t>(end[fields] - end[0], 1) - 1;
        std::uint8_t touched = 0;
        for (std::size_t at = 0; at < longest + 64; at += 64)
            touched |= static_cast<std::uint8_t>(m_listings[std::min(begin + at, last)]);
        return touched;
    }

    // The entries of the table of passages at the stop: of every line
    // record that passes it, by position, each in route order.
    std::span<const std::uint32_t> passagesAt(std::int32_t stop) const
    {
        const std::int64_t group = m_passageStops.Find(stop);
        if (group == 0)
            return {};
        const auto g = static_cast<std::size_t>(group);
        return std::span(m_passages).subspan(m_passageBegin[g - 1], m_passageBegin[g] - m_passageBegin[g - 1]);
    }

    // The listing fields of position n from the copy made at opening, with the line number given.
    LineListing listingAt(std::int64_t n, std::int32_t lineNumber) const
    {
        const std::uint32_t* end = listingEnds(n);
        const std::string_view all(m_listings);
        return {lineNumber, all.substr(end[0], end[1] - end[0]), all.substr(end[1], end[2] - end[1]),
                all.substr(end[2], end[3] - end[2])};
    }

    std::string_view nameAt(std::int64_t n) const
    {
        const auto i = static_cast<std::size_t>(n);
        return std::string_view(m_names).substr(m_nameEnd[i - 1], m_nameEnd[i] - m_nameEnd[i - 1]);
    }

    // 32 bits: an entry of the name index is the hash above a record's position.
    static std::uint64_t hashOf(std::string_view name) { return std::hash<std::string_view>{}(name)&0xFFFFFFFFU; }

    std::uintmax_t recordOffset(std::int64_t n) const
    {
        return kHeaderSize + static_cast<std::uintmax_t>(n - 1) * m_recordSize;
    }

    // Record n as a scan sees it: a short last record lies over the tail of
    // the record before it (over zeros when it is the first).
    const std::uint8_t* scannedRecord(std::int64_t n) const
    {
        if (n == m_recordCount && m_lastLength < m_recordSize)
            return m_shortLast.data();
        return m_bytes.Data() + recordOffset(n);
    }

    // Copies bytes of the mapping through a working copy, so that a file that
    // shrinks under the read leaves the destination untouched. The record
    // size is only known at run time here, so the copy is the library's own,
    // which moves a record several times faster than the string instructions
    // that a copy of a constant size compiles to.
    bool copyOut(const std::uint8_t* found, std::uint8_t* destination, std::size_t n) const
    {
        if (!intact())
            return false;
        std::memcpy(m_scratch.data(), found, n);
        if (!unchanged())
            return false;
        std::memcpy(destination, m_scratch.data(), n);
        return true;
    }

    // Calls visit(n, record) for every record as a scan sees it, in place in
    // the mapping. The pages read are given back a few at a time, so that a
    // walk over a file of many megabytes costs the memory of a few of them;
    // a file cut under the walk leaves the mapping damaged, which holds nothing.
    template <class Visit>
    void forEachRecord(Visit&& visit) const
    {
        forEachRecord(1, m_recordCount, visit);
    }

    // The same for records first..last. Only the pages that lie wholly among
    // them (the header's too, for the first record) are given back, so that
    // walks of neighbouring ranges at once never give back each other's.
    template <class Visit>
    void forEachRecord(std::int64_t first, std::int64_t last, Visit&& visit) const
    {
        constexpr std::size_t kReleaseEvery = std::size_t{1} << 20;
        std::size_t released = first == 1 ? 0 : static_cast<std::size_t>(recordOffset(first));
        std::size_t read = released;
        for (std::int64_t n = first; n <= last; ++n) {
            visit(n, scannedRecord(n));
            read = static_cast<std::size_t>(recordOffset(n)) + m_recordSize;
            if (read - released >= kReleaseEvery) {
                m_bytes.Release(released, std::min<std::size_t>(read, m_bytes.Size()));
                released = read;
            }
        }
        m_bytes.Release(released, last == m_recordCount ? m_bytes.Size() : std::min<std::size_t>(read, m_bytes.Size()));
    }

    // What opening reads of stop records first..last: their numbers and the
    // name index's entries into their places in the arrays for every record
    // (from `at`), and their names one after another, with where each ends.
    struct StopNamesRead {
        std::string names;
        std::vector<std::uint32_t> ends;
    };

    void walkStops(std::int64_t first, std::int64_t last, std::int32_t* numbers, std::uint64_t* byName,
                   StopNamesRead& read) const
    {
        read.ends.reserve(static_cast<std::size_t>(std::max<std::int64_t>(last - first + 1, 0)));
        forEachRecord(first, last, [&](std::int64_t n, const std::uint8_t* record) {
            const auto at = static_cast<std::size_t>(n - first);
            numbers[at] = numberOf(record);
            const std::string_view name = nameOf(record);
            byName[at] = hashOf(name) << 32 | static_cast<std::uint64_t>(n);
            read.names.append(name);
            read.ends.push_back(static_cast<std::uint32_t>(read.names.size()));
        });
    }

    // walkStops over every record, in parts at once on several processors
    // for a large file (most of its opening is the walk), the names joined
    // in order.
    void walkAllStops(std::vector<std::int32_t>& numbers)
    {
        const unsigned hardware = UsableProcessors();
        const unsigned parts =
            m_recordCount >= kStopsWalkedInPartsFrom && hardware >= 2 ? std::min(hardware, kMostWalkParts) : 1;
        const auto records = static_cast<std::size_t>(m_recordCount);
        numbers.resize(records);
        m_byName.resize(records);
        std::vector<StopNamesRead> read(parts);
        const auto firstOf = [this, parts](unsigned part) { return 1 + m_recordCount * part / parts; };
        const auto walkPart = [&](unsigned part) {
            const std::int64_t first = firstOf(part);
            const auto at = static_cast<std::size_t>(first - 1);
            walkStops(first, firstOf(part + 1) - 1, numbers.data() + at, m_byName.data() + at, read[part]);
        };
        std::vector<std::future<void>> others;
        for (unsigned part = 1; part < parts; ++part) {
            try {
                others.push_back(std::async(std::launch::async, walkPart, part));
            } catch (const std::system_error&) {
                others.push_back(std::async(std::launch::deferred, walkPart, part));  // no thread to be had
            }
        }
        walkPart(0);
        for (std::future<void>& other : others)
            other.get();
        std::size_t total = 0;
        for (const StopNamesRead& part : read)
            total += part.names.size();
        m_names.reserve(total);
        m_nameEnd.resize(records + 1);
        m_nameEnd[0] = 0;
        std::size_t at = 1;
        for (const StopNamesRead& part : read) {
            const auto offset = static_cast<std::uint32_t>(m_names.size());
            m_names.append(part.names);
            for (const std::uint32_t end : part.ends)
                m_nameEnd[at++] = offset + end;
        }
    }

    // Where the stop numbers lie close together (as the number index's plain
    // table has them), the name of the first record with each, by number.
    void buildNameOfNumber(const std::vector<std::int32_t>& numbers)
    {
        if (numbers.empty())
            return;
        const auto [low, high] = std::minmax_element(numbers.begin(), numbers.end());
        const std::int64_t range = std::int64_t{*high} - *low + 1;
        if (range > 2 * static_cast<std::int64_t>(numbers.size()) + 16)
            return;
        m_nameLow = *low;
        m_nameOfNumber.assign(static_cast<std::size_t>(range), kNoName);
        for (std::size_t i = numbers.size(); i-- > 0;) {
            // From the last record to the first, so that the first with a number is kept.
            const auto at = static_cast<std::size_t>(std::int64_t{numbers[i]} - m_nameLow);
            m_nameOfNumber[at] = std::uint64_t{m_nameEnd[i]} << 32 | m_nameEnd[i + 1];
        }
    }

    // What every read needs, the header's too: the working copy, and a short
    // last record as a scan reads it.
    void prepareReads()
    {
        m_scratch.resize(std::max<std::size_t>(m_recordSize, kHeaderSize));
        if (m_recordCount > 0 && m_lastLength < m_recordSize) {
            m_shortLast.assign(m_recordSize, 0);
            if (m_recordCount > 1)
                std::memcpy(m_shortLast.data(), m_bytes.Data() + recordOffset(m_recordCount - 1), m_recordSize);
            std::memcpy(m_shortLast.data(), m_bytes.Data() + recordOffset(m_recordCount), m_lastLength);
        }
    }

    void buildIndexes()
    {
        const bool stops = m_recordSize == kStopRecordSize;
        const bool lines = m_recordSize == kLineRecordSize;
        std::vector<std::int32_t> numbers;
        numbers.reserve(static_cast<std::size_t>(m_recordCount));
        if (stops) {
            walkAllStops(numbers);
        } else {
            forEachRecord([&](std::int64_t, const std::uint8_t* record) {
                numbers.push_back(numberOf(record));
                if (!lines)
                    return;
                const LineRecordView line(record);
                const std::size_t nameBegin = m_listings.size();
                for (const std::string_view field :
                     {line.NameView(), line.EndStopsView(), line.RouteDescriptionView()}) {
                    m_listingEnd.push_back(static_cast<std::uint32_t>(m_listings.size()));
                    m_listings.append(field);
                }
                const std::size_t fields = m_listings.size() - nameBegin;
                m_namesSpan = std::max(m_namesSpan, fields - line.RouteDescriptionView().size());
                m_listingSpan = std::max(m_listingSpan, fields);
            });
        }
        if (lines && m_recordCount > 0)
            m_listingEnd.push_back(static_cast<std::uint32_t>(m_listings.size()));
        m_byNumber.Build(numbers);
        if (lines)
            m_lineNumbers = numbers;
        if (stops)
            buildNameOfNumber(numbers);
        SortByUpperHalf(m_byName);
        m_names.shrink_to_fit();
        m_listings.shrink_to_fit();
        m_listingEnd.shrink_to_fit();
    }

    // Whether the table of passages answers: made on the first call, not at
    // opening, since only the search reads it and it costs a walk over every
    // route of the file (most of the opening of a large one). Made from the
    // records as a walk over them reads them, so only while the file is as
    // it was opened and holds every record whole; otherwise there is none,
    // and the passages are read from the records.
    bool passagesKept() const
    {
        if (m_passagesTried)
            return !m_passageBegin.empty();
        m_passagesTried = true;
        std::vector<std::uint64_t> entries;  // stop << 32 | PassageEntry, in file and route order
        ServedRoute route;
        std::int64_t n = 0;
        const std::int64_t whole = ForEachRecordInPlace([&](const std::uint8_t* record) {
            ++n;
            ReadServedRoute(LineRecordView(record), route);
            for (int p = 0; p < route.stops; ++p)
                entries.push_back(std::uint64_t{static_cast<std::uint32_t>(route.stop[static_cast<std::size_t>(p)])}
                                      << 32 |
                                  PassageEntry(n, p, route.rows[static_cast<std::size_t>(p)]));
        });
        if (whole != m_recordCount || !unchanged())
            return false;
        buildPassages(entries);
        return true;
    }

    // The table of passages from its entries: grouped by stop, each group
    // kept in file and route order.
    void buildPassages(std::vector<std::uint64_t>& entries) const
    {
        SortByUpperHalf(entries);
        std::vector<std::int32_t> stops;
        m_passages.resize(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto stop = static_cast<std::int32_t>(static_cast<std::uint32_t>(entries[i] >> 32));
            if (i == 0 || stop != stops.back()) {
                stops.push_back(stop);
                m_passageBegin.push_back(static_cast<std::uint32_t>(i));
            }
            m_passages[i] = static_cast<std::uint32_t>(entries[i]);
        }
        m_passageBegin.push_back(static_cast<std::uint32_t>(entries.size()));
        m_passageStops.Build(stops);
        m_inBatch.assign(static_cast<std::size_t>(m_recordCount) + 1, 0);
    }

    std::size_t m_recordSize;
    mutable std::ifstream m_stream;               // open for the accessor's whole life
    std::uintmax_t m_size = 0;                    // bytes in the file, at most kMaxFileSize
    MappedFile m_bytes;                           // the file's bytes, mapped
    std::int64_t m_recordCount = 0;               // records, a short last one included
    std::size_t m_lastLength = 0;                 // bytes of the last record
    std::vector<std::uint8_t> m_shortLast;        // a short last record as a scan reads it
    mutable std::vector<std::uint8_t> m_scratch;  // the working copy of copyOut
    mutable volatile std::uint8_t m_touched = 0;  // what touchRecords read, kept so that it reads
    mutable std::atomic<bool> m_changed{false};   // the file has been seen to differ from what was opened
    NumberIndex m_byNumber;                       // record number -> first position
    std::vector<std::uint64_t> m_byName;          // name hash << 32 | position, sorted
    std::string m_names;                          // the stop names of every record, one after another
    std::vector<std::uint32_t> m_nameEnd;         // position n -> end of its name in m_names (0 -> 0)
    // Stop number - m_nameLow -> the name of the first record with it, its
    // start in m_names above its end; kNoName for none. Empty where the
    // numbers lie far apart.
    static constexpr std::uint64_t kNoName = ~std::uint64_t{0};
    std::vector<std::uint64_t> m_nameOfNumber;
    std::int32_t m_nameLow = 0;
    // The listing fields of every line record (name, end stops, route
    // description), one after another, and where each begins: 3 (n - 1) + k
    // for field k of position n, with the end of the last after them.
    std::string m_listings;
    std::vector<std::uint32_t> m_listingEnd;
    std::vector<std::int32_t> m_lineNumbers;  // position n -> at n - 1 the line number of its record
    // The longest name with its end stops, and the longest three listing
    // fields, of a line record, in bytes.
    std::size_t m_namesSpan = 0;
    std::size_t m_listingSpan = 0;
    // Where the routes of the line records pass each stop (PassagesOfNumbers):
    // the entries of every stop one after another, those of the stop of
    // group g (m_passageStops: stop -> g + 1) from m_passageBegin[g] up to
    // m_passageBegin[g + 1], in file and route order.
    // Made on the first call that needs it (passagesKept): mutable.
    mutable bool m_passagesTried = false;
    mutable std::vector<std::uint32_t> m_passages;
    mutable std::vector<std::uint32_t> m_passageBegin;
    mutable NumberIndex m_passageStops;
    // Position -> 1 + the first index in the batch of PassagesOfNumbers
    // with it, while it runs; 0 otherwise.
    mutable std::vector<std::uint8_t> m_inBatch;
    // Whether the indexes are made, and their making on a thread of its own
    // while it is under way; last, so that it is waited for before any of
    // what it fills goes.
    bool m_indexed = false;
    std::future<void> m_indexing;
};

TPlik::TPlik(const std::string& lineFileName, const std::string& stopFileName)
    : m_lineFileName(lineFileName), m_stopFileName(stopFileName)
{
    // Opening a file reads every record of it for its indexes. A large line
    // file's walk is not waited for: it runs on a thread of its own while
    // the stop file is read, where there are processors to spare, or else
    // waits for IndexLinesAside, since the stop list needs none of it;
    // either way the first read of a line waits for it. The line file is
    // still opened first, so that its error is the one reported first.
    std::error_code error;
    const std::uintmax_t lineSize = std::filesystem::file_size(lineFileName, error);
    using Indexing = DataFile::Indexing;
    const Indexing lines = error || lineSize < kReadAsideFrom            ? Indexing::Now
                           : UsableProcessors() >= kLinesAsideProcessors ? Indexing::Aside
                                                                         : Indexing::Later;
    m_lineFile = std::make_unique<DataFile>(lineFileName, std::size_t{kLineRecordSize}, lines);
    m_stopFile = std::make_unique<DataFile>(stopFileName, std::size_t{kStopRecordSize});
    m_open = true;
}

void TPlik::IndexLinesAside()
{
    if (m_open)
        m_lineFile->IndexAside();
}

TPlik::DataFile& TPlik::Lines() const
{
    m_lineFile->WaitForIndexes();
    return *m_lineFile;
}

TPlik::~TPlik()
{
    if (m_open)
        Close();
}

void TPlik::Close()
{
    m_lineFile.reset();
    m_stopFile.reset();
    m_open = false;
}

int TPlik::ReadLineRecord(int n, LineRecord& buffer) const
{
    if (!m_open)
        return ResultMissing;
    return Lines().ReadRecord(n, buffer.bytes.data()) > 0 ? ResultFound : ResultEnd;
}

int TPlik::ReadStopRecord(int n, StopRecord& buffer) const
{
    if (!m_open)
        return ResultMissing;
    return m_stopFile->ReadRecord(n, buffer.bytes.data()) > 0 ? ResultFound : ResultEnd;
}

int TPlik::FindLine(std::int32_t lineNumber, LineRecord& buffer) const
{
    if (!m_open)
        return ResultMissing;
    return Lines().FindByNumber(lineNumber, buffer.bytes.data()) ? ResultFound : ResultMissing;
}

int TPlik::FindStop(std::int32_t stopNumber, StopRecord& buffer) const
{
    if (!m_open)
        return ResultMissing;
    return m_stopFile->FindByNumber(stopNumber, buffer.bytes.data()) ? ResultFound : ResultMissing;
}

int TPlik::FindStopByName(std::string_view name, StopRecord& buffer) const
{
    if (!m_open)
        return ResultMissing;
    return m_stopFile->FindByName(name, buffer.bytes.data()) ? ResultFound : ResultMissing;
}

void TPlik::ReadLineHeader(FileHeader& buffer) const
{
    if (m_lineFile)
        m_lineFile->Read(0, buffer.bytes.data(), buffer.bytes.size());
}

void TPlik::ReadStopHeader(FileHeader& buffer) const
{
    if (m_stopFile)
        m_stopFile->Read(0, buffer.bytes.data(), buffer.bytes.size());
}

int TPlik::ReadLineInPlace(std::int32_t lineNumber, const std::function<void(const LineRecordView&)>& read) const
{
    if (!m_open)
        return ResultMissing;
    return Lines().ReadInPlace(lineNumber, [&read](const std::uint8_t* record) { read(LineRecordView(record)); })
               ? ResultFound
               : ResultMissing;
}

int TPlik::ReadStopInPlace(std::int32_t stopNumber, const std::function<void(const StopRecordView&)>& read) const
{
    if (!m_open)
        return ResultMissing;
    return m_stopFile->ReadInPlace(stopNumber, [&read](const std::uint8_t* record) { read(StopRecordView(record)); })
               ? ResultFound
               : ResultMissing;
}

int TPlik::ForEachLineRecord(const std::function<void(const LineRecordView&)>& visit) const
{
    if (!m_open)
        return 0;
    return static_cast<int>(
        Lines().ForEachRecordInPlace([&visit](const std::uint8_t* record) { visit(LineRecordView(record)); }));
}

int TPlik::ForEachLineListing(const std::function<void(const LineListing&)>& visit) const
{
    if (!m_open)
        return 0;
    return static_cast<int>(Lines().ForEachListing(visit));
}

bool TPlik::LineFileChanged() const
{
    return m_open && m_lineFile->Changed();
}

bool TPlik::StopFileChanged() const
{
    return m_open && m_stopFile->Changed();
}

int TPlik::FindStopName(std::int32_t stopNumber, std::string& name) const
{
    if (!m_open)
        return ResultMissing;
    return m_stopFile->NameOfNumber(stopNumber, name) ? ResultFound : ResultMissing;
}

std::size_t TPlik::ReadLinesInPlace(std::span<const std::int32_t> lineNumbers,
                                    const std::function<void(std::size_t, const LineRecordView&)>& read) const
{
    if (!m_open)
        return 0;
    return Lines().ReadManyInPlace(
        lineNumbers, [&read](std::size_t i, const std::uint8_t* record) { read(i, LineRecordView(record)); });
}

std::size_t TPlik::ReadLineListings(std::span<const std::int32_t> lineNumbers,
                                    const std::function<void(std::size_t, const LineListing&)>& found) const
{
    if (!m_open)
        return 0;
    return Lines().ListingsOfNumbers(lineNumbers, found);
}

std::size_t TPlik::ReadLinesInPlace(std::span<const std::int32_t> lineNumbers, std::size_t from, std::size_t to,
                                    const std::function<void(std::size_t, const LineRecordView&)>& read) const
{
    if (!m_open)
        return 0;
    return Lines().ReadManyInPlace(
        lineNumbers, [&read](std::size_t i, const std::uint8_t* record) { read(i, LineRecordView(record)); }, from, to);
}

std::size_t TPlik::ReadLinePassages(std::span<const std::int32_t> lineNumbers, std::int32_t firstStop,
                                    std::int32_t secondStop,
                                    const std::function<void(std::size_t, const LinePassages&)>& found) const
{
    if (!m_open)
        return 0;
    return Lines().PassagesOfNumbers(lineNumbers, firstStop, secondStop, found);
}

void TPlik::FindStopNames(std::span<const std::int32_t> stopNumbers,
                          const std::function<void(std::size_t, std::string_view)>& found) const
{
    if (m_open)
        m_stopFile->NamesOfNumbers(stopNumbers, found);
}

void TPlik::ForEachStopName(const std::function<void(std::string_view)>& visit) const
{
    if (m_open)
        m_stopFile->ForEachName(visit);
}

void TPlik::CopyStopNames(std::string& joined, std::vector<std::uint32_t>& ends) const
{
    if (m_open) {
        m_stopFile->CopyNames(joined, ends);
        return;
    }
    joined.clear();
    ends.clear();
}

void FillStopList(std::vector<std::string>& list, const TPlik& plik)
{
    plik.ForEachStopName([&list](std::string_view name) { list.emplace_back(name); });
}
