#pragma once
// MappedFile: the bytes of an open file, mapped read-only into memory rather
// than copied, so that only the pages that are read cost memory and the file
// is shared with the page cache.
//
// A mapped file that another program truncates while it is mapped would end
// the process with SIGBUS at the first read of a page past the new end. A
// process-wide handler turns that into a fault of the mapping instead: the
// page is replaced by a page of zeros, so the read completes, and the mapping
// is marked damaged. Whoever reads the bytes asks Intact() after reading and
// treats a damaged mapping as one that holds nothing. The mark never clears.
//
// Where mapping is not available (or for an empty file) the bytes are read
// into memory once, as before; such a copy is never damaged.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <vector>

class MappedFile {
public:
    // Maps (or reads) the first `size` bytes of the open stream's file, whose
    // name is given. Returns false when that fails.
    bool Open(const char* name, std::ifstream& stream, std::size_t size);
    ~MappedFile();
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const std::uint8_t* Data() const { return m_data; }
    std::size_t Size() const { return m_size; }
    // False once a read of the mapping has met a page that the file no longer has.
    bool Intact() const;
    // True while the bytes are those that were mapped: the mapping is intact
    // and the file still has the length and modification time it had when
    // it was mapped (a system call, cheaper than meeting a missing page).
    // For the copies of what was read at opening, which must answer as the
    // mapping would. Always true for a copy.
    bool Unchanged() const;
    // Gives back the memory of the pages that begin in [from, to) and end
    // before `to`: they stay in the page cache and are read again from there
    // when needed. For a walk from the start of the file to its end, so that
    // the pages it has read do not all count as the process's memory at
    // once. Nothing for a copy.
    void Release(std::size_t from, std::size_t to) const;

private:
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    int m_slot = -1;                      // the handler's entry for the mapping; -1 for a copy
    int m_fd = -1;                        // the mapped file, for Unchanged
    std::int64_t m_modified[2] = {0, 0};  // its modification time when mapped (seconds, nanoseconds)
    std::vector<std::uint8_t> m_copy;     // the bytes, where they are not mapped
};
