#pragma once
// The order of rows by keys of bytes, as the name lists are sorted: the keys
// compared byte for byte, a key before the longer ones that begin with it,
// rows of equal keys in row order (the order of a stable sort by the keys).

#include <cstdint>
#include <vector>

// The keys of rows, one after another in one buffer. No key holds a zero byte.
struct RowKeys {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> starts{0};  // row -> where its key starts; one more, the end

    void EndRow() { starts.push_back(static_cast<std::uint32_t>(bytes.size())); }
};

// The rows in the order of their keys.
std::vector<int> OrderOfKeys(const RowKeys& keys);

// The same for the rows of the parts, those of one part after those of the
// part before. Many rows are sorted in up to `threads` ranges at once, each
// on a thread of its own: the rows are parted by the first two bytes of
// their keys into ranges of about as many rows, each range sorted alone.
std::vector<int> OrderOfKeys(const std::vector<RowKeys>& parts, unsigned threads);
