#include "platform/keyorder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <utility>

#include "platform/inparts.h"

namespace {

// Where a row's key lies.
struct KeyAt {
    const std::uint8_t* bytes;
    std::uint32_t length;
};

// Appends where the key of each row of the part lies.
void AppendKeysOf(const RowKeys& part, std::vector<KeyAt>& keys)
{
    for (std::size_t row = 0; row + 1 < part.starts.size(); ++row)
        keys.push_back({part.bytes.data() + part.starts[row], part.starts[row + 1] - part.starts[row]});
}

// How many bytes every key begins with alike (as many as the shortest key
// has at most): they tell no two rows apart.
std::uint32_t CommonBeginning(const std::vector<KeyAt>& keys)
{
    if (keys.empty())
        return 0;
    const KeyAt first = keys.front();
    std::uint32_t common = first.length;
    for (const KeyAt& key : keys) {
        const std::uint32_t most = std::min(common, key.length);
        common =
            static_cast<std::uint32_t>(std::mismatch(first.bytes, first.bytes + most, key.bytes).first - first.bytes);
        if (common == 0)
            break;
    }
    return common;
}

// Writes the given rows (in row order) to `order` in the order of their
// keys, which all begin with the same `depth` bytes. The rows are sorted by
// sixteen bytes of their keys at a time, held as two numbers beside the row,
// so that a comparison never looks into the buffer: first by the sixteen
// after those, then each run of rows that agree in them by the next sixteen,
// and so on.
void OrderRows(const std::vector<KeyAt>& keys, const std::uint32_t* given, std::size_t rows, int* order,
               std::uint32_t depth)
{
    constexpr std::uint32_t kChunk = 16;
    struct Entry {
        // Sixteen bytes of the key from the run's depth, the first the
        // highest; zeros past its end, which no key byte is.
        std::uint64_t high;
        std::uint64_t low;
        std::uint32_t row;
    };
    std::vector<Entry> entries(rows);
    for (std::size_t i = 0; i < rows; ++i)
        entries[i].row = given[i];
    const auto lengthOf = [&keys](std::uint32_t row) { return keys[row].length; };
    struct Run {
        std::size_t begin;
        std::size_t end;
        std::uint32_t depth;
    };
    constexpr std::size_t kRadixFrom = 2048;
    std::vector<Entry> spare;  // the radix sort's second buffer
    std::vector<Run> runs{{0, rows, depth}};
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        // Which of the sixteen bytes differ between rows of the run: only
        // those are sorted by.
        std::uint64_t highDiffers = 0;
        std::uint64_t lowDiffers = 0;
        for (std::size_t i = run.begin; i < run.end; ++i) {
            Entry& entry = entries[i];
            std::array<std::uint8_t, kChunk> chunk{};
            const std::uint32_t length = lengthOf(entry.row);
            if (length > run.depth)
                std::memcpy(chunk.data(), keys[entry.row].bytes + run.depth, std::min(length - run.depth, kChunk));
            entry.high = 0;
            entry.low = 0;
            for (std::uint32_t k = 0; k < 8; ++k) {
                entry.high = entry.high << 8 | chunk[k];
                entry.low = entry.low << 8 | chunk[k + 8];
            }
            highDiffers |= entry.high ^ entries[run.begin].high;
            lowDiffers |= entry.low ^ entries[run.begin].low;
        }
        // The rows of a run are in row order here, so a stable sort by the
        // bytes leaves equal ones in row order.
        Entry* const first = entries.data() + run.begin;
        const std::size_t count = run.end - run.begin;
        if (count < kRadixFrom) {
            std::sort(first, first + count, [](const Entry& a, const Entry& b) {
                return a.high != b.high ? a.high < b.high : a.low != b.low ? a.low < b.low : a.row < b.row;
            });
        } else {
            // A radix sort, a byte at a time from the last: stable, and for
            // many rows several times faster than comparisons.
            // Only the bytes in which rows differ are counted and passed
            // over: a byte that every row has alike orders nothing.
            const auto byteOf = [](const Entry& entry, std::uint32_t k) {
                return static_cast<std::uint8_t>(k < 8 ? entry.low >> (8 * k) : entry.high >> (8 * (k - 8)));
            };
            std::array<std::uint32_t, kChunk> differing{};
            std::uint32_t differ = 0;
            for (std::uint32_t k = 0; k < kChunk; ++k)
                if (((k < 8 ? lowDiffers >> (8 * k) : highDiffers >> (8 * (k - 8))) & 0xFFU) != 0)
                    differing[differ++] = k;
            std::vector<std::array<std::uint32_t, 256>> counts(differ);
            for (std::size_t i = 0; i < count; ++i)
                for (std::uint32_t d = 0; d < differ; ++d)
                    ++counts[d][byteOf(first[i], differing[d])];
            spare.resize(std::max(spare.size(), count));
            Entry* from = first;
            Entry* to = spare.data();
            for (std::uint32_t d = 0; d < differ; ++d) {
                const std::uint32_t k = differing[d];
                std::array<std::uint32_t, 256>& at = counts[d];
                std::uint32_t sum = 0;
                for (std::uint32_t& c : at)
                    sum += std::exchange(c, sum);
                for (std::size_t i = 0; i < count; ++i)
                    to[at[byteOf(from[i], k)]++] = from[i];
                std::swap(from, to);
            }
            if (from != first)
                std::copy(from, from + count, first);
        }
        // Rows that agree in these bytes and go on past them are sorted by
        // the next ones; rows that end in them are equal, in row order.
        for (std::size_t i = run.begin; i < run.end;) {
            bool goesOn = lengthOf(entries[i].row) > run.depth + kChunk;
            std::size_t j = i + 1;
            for (; j < run.end && entries[j].high == entries[i].high && entries[j].low == entries[i].low; ++j)
                goesOn = goesOn || lengthOf(entries[j].row) > run.depth + kChunk;
            if (j - i > 1 && goesOn)
                runs.push_back({i, j, run.depth + kChunk});
            i = j;
        }
    }
    for (std::size_t i = 0; i < rows; ++i)
        order[i] = static_cast<int>(entries[i].row);
}

// From this many rows on, sorting in parts pays for the parting and the threads.
constexpr std::size_t kPartsFrom = 20000;
constexpr unsigned kMostParts = 64;

// The rows in the order of their keys, sorted in up to `threads` ranges at once.
std::vector<int> Order(const std::vector<KeyAt>& keys, unsigned threads)
{
    const std::size_t rows = keys.size();
    threads = std::min(threads, kMostParts);
    // Where the names of a list share a beginning (a word that many stops'
    // names start with), the keys do too: sorted and parted past it.
    const std::uint32_t common = CommonBeginning(keys);
    if (threads < 2 || rows < kPartsFrom) {
        std::vector<std::uint32_t> all(rows);
        std::iota(all.begin(), all.end(), 0U);
        std::vector<int> order(rows);
        OrderRows(keys, all.data(), rows, order.data(), common);
        return order;
    }
    // The first two bytes of each key past that beginning as one number
    // (zeros past its end, which no key byte is): rows in a lower one come
    // first.
    constexpr std::size_t kHeads = std::size_t{1} << 16;
    std::vector<std::uint16_t> head(rows);
    std::vector<std::uint32_t> perHead(kHeads, 0);
    for (std::size_t row = 0; row < rows; ++row) {
        const KeyAt key = keys[row];
        const unsigned first = key.length > common ? key.bytes[common] : 0U;
        const unsigned second = key.length > common + 1 ? key.bytes[common + 1] : 0U;
        head[row] = static_cast<std::uint16_t>(first << 8 | second);
        ++perHead[head[row]];
    }
    // Ranges of whole heads, each closed once it holds its share of the
    // rows, so that the rows of one head (equal keys among them) stay in one.
    const std::size_t share = (rows + threads - 1) / threads;
    std::vector<std::uint8_t> rangeOf(kHeads);
    std::vector<std::size_t> rangeSize{0};
    for (std::size_t h = 0; h < kHeads; ++h) {
        rangeOf[h] = static_cast<std::uint8_t>(rangeSize.size() - 1);
        rangeSize.back() += perHead[h];
        if (rangeSize.back() >= share && rangeSize.size() < threads)
            rangeSize.push_back(0);
    }
    while (rangeSize.size() > 1 && rangeSize.back() == 0)
        rangeSize.pop_back();  // ranges that no row falls in
    // The rows of each range, in row order, one range after another.
    std::vector<std::size_t> rangeStart(rangeSize.size() + 1, 0);
    std::partial_sum(rangeSize.begin(), rangeSize.end(), rangeStart.begin() + 1);
    std::vector<std::uint32_t> byRange(rows);
    std::vector<std::size_t> next(rangeStart.begin(), rangeStart.end() - 1);
    for (std::size_t row = 0; row < rows; ++row)
        byRange[next[rangeOf[head[row]]]++] = static_cast<std::uint32_t>(row);
    std::vector<int> order(rows);
    InParts(static_cast<unsigned>(rangeSize.size()), [&](unsigned r) {
        OrderRows(keys, byRange.data() + rangeStart[r], rangeSize[r], order.data() + rangeStart[r], common);
        return true;
    });
    return order;
}

}  // namespace

std::vector<int> OrderOfKeys(const RowKeys& keys)
{
    std::vector<KeyAt> at;
    at.reserve(keys.starts.size() - 1);
    AppendKeysOf(keys, at);
    return Order(at, 1);
}

std::vector<int> OrderOfKeys(const std::vector<RowKeys>& parts, unsigned threads)
{
    std::vector<KeyAt> at;
    std::size_t rows = 0;
    for (const RowKeys& part : parts)
        rows += part.starts.size() - 1;
    at.reserve(rows);
    for (const RowKeys& part : parts)
        AppendKeysOf(part, at);
    return Order(at, threads);
}
