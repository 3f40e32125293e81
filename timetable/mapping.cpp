/*
 * Maps files read-only and lists the address range of each mapping in a fixed table, which a
 * process-wide SIGBUS handler searches by the address of the fault. Open installs the handler,
 * maps the file and then takes a slot in the table; the destructor gives up the slot before the
 * mapping. A fault inside a listed range marks its slot, and Intact and Unchanged read that mark
 * through m_slot. Where the bytes are a copy in m_copy, m_slot stays -1, and the other methods
 * have no mapping to look after.
 */
#include "timetable/mapping.h"

#if defined(__unix__) || defined(__APPLE__)
#define TRB_MAPPED_FILES 1
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#endif

#if TRB_MAPPED_FILES
namespace {

// The mappings that the handler may repair. A slot is taken while its
// mapping exists; the handler reads the table without locks.
struct Region {
    // The fields are atomic because the handler may interrupt a thread at any point, even one that
    // holds g_slots, and so cannot take that lock.
    std::atomic<std::uintptr_t> begin{0};
    // One past the last mapped byte; 0 marks a free slot, which no address can match.
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> damaged{false};
};
constexpr int kRegions = 64;
Region g_regions[kRegions];
std::mutex g_slots;  // taking and freeing slots
// A power of two, as the masks that round addresses down to a page require.
std::uintptr_t g_pageSize = 4096;
struct sigaction g_previous {};

void PassOn(int signal, siginfo_t* info, void* context)
{
    if (g_previous.sa_flags & SA_SIGINFO) {
        g_previous.sa_sigaction(signal, info, context);
        return;
    }
    if (g_previous.sa_handler == SIG_IGN)
        return;
    if (g_previous.sa_handler != SIG_DFL) {
        g_previous.sa_handler(signal);
        return;
    }
    // The default: returning runs the faulting read again, which now ends
    // the process as it would have without this handler.
    ::signal(signal, SIG_DFL);
}

void OnBusError(int signal, siginfo_t* info, void* context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Region& region : g_regions) {
        if (address >= region.begin.load() && address < region.end.load()) {
            // Rounds down to the start of the page: with pages of 4096 bytes, 0x12345 becomes
            // 0x12000.
            const std::uintptr_t page = address & ~(g_pageSize - 1);
            // MAP_FIXED puts the zeros in place of the missing page at the same address, so the
            // interrupted read finds them when it runs again after the return.
            void* zeros = ::mmap(reinterpret_cast<void*>(page), g_pageSize, PROT_READ,
                                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
            if (zeros == MAP_FAILED)
                break;
            region.damaged.store(true);
            return;
        }
    }
    PassOn(signal, info, context);
}

void InstallHandler()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        // Set before the handler is installed, so that the handler never rounds with the initial
        // 4096 on a system with larger pages.
        g_pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &g_previous);
    });
}

// A file's modification time, seconds and nanoseconds.
void ModifiedAt(const struct stat& status, std::int64_t (&modified)[2])
{
#if defined(__APPLE__)
    modified[0] = static_cast<std::int64_t>(status.st_mtimespec.tv_sec);
    modified[1] = static_cast<std::int64_t>(status.st_mtimespec.tv_nsec);
#else
    modified[0] = static_cast<std::int64_t>(status.st_mtim.tv_sec);
    modified[1] = static_cast<std::int64_t>(status.st_mtim.tv_nsec);
#endif
}

int TakeSlot(const void* data, std::size_t size)
{
    const std::lock_guard lock(g_slots);
    for (int i = 0; i < kRegions; ++i) {
        Region& region = g_regions[i];
        if (region.end.load() == 0) {
            region.damaged.store(false);
            // The end is stored last: until then it is 0 and the handler passes over a half-filled
            // slot. FreeSlot clears it first for the same reason.
            region.begin.store(reinterpret_cast<std::uintptr_t>(data));
            region.end.store(reinterpret_cast<std::uintptr_t>(data) + size);
            return i;
        }
    }
    return -1;
}

void FreeSlot(int slot)
{
    const std::lock_guard lock(g_slots);
    g_regions[slot].end.store(0);
    g_regions[slot].begin.store(0);
}

}  // namespace
#endif

// Failing to open or map the file returns false without trying a copy; only an empty file or a
// full table goes on to the copy below.
bool MappedFile::Open(const char* name, std::ifstream& stream, std::size_t size)
{
#if TRB_MAPPED_FILES
    if (size > 0) {
        // Not blocking: the name was a regular file when it was checked, but
        // may have become a pipe since.
        const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat status {};
        void* mapped = MAP_FAILED;
        // The file may have shrunk since its size was taken, and a mapping longer than the file
        // would fault at once past its end.
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
            static_cast<std::uintmax_t>(status.st_size) >= size) {
            InstallHandler();
            mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
        }
        if (mapped == MAP_FAILED) {
            ::close(fd);
            return false;
        }
        m_slot = TakeSlot(mapped, size);
        if (m_slot < 0) {
            ::close(fd);
            ::munmap(mapped, size);
        } else {
            m_data = static_cast<const std::uint8_t*>(mapped);
            m_size = size;
            m_fd = fd;
            ModifiedAt(status, m_modified);
            return true;
        }
    }
#else
    (void)name;
#endif
    // More files open than the handler guards (or an empty one): a copy.
    m_copy.resize(size);
    // The caller may have left the read position anywhere, for example at the end after measuring
    // the size.
    stream.seekg(0);
    stream.read(reinterpret_cast<char*>(m_copy.data()), static_cast<std::streamsize>(size));
    if (static_cast<std::size_t>(stream.gcount()) != size)
        return false;
    m_data = m_copy.data();
    m_size = size;
    return true;
}

MappedFile::~MappedFile()
{
#if TRB_MAPPED_FILES
    if (m_slot >= 0) {
        // Freed before the unmapping: afterwards the system may give these addresses to another
        // mapping, over which the handler must not lay zeros.
        FreeSlot(m_slot);
        ::munmap(const_cast<std::uint8_t*>(m_data), m_size);
        ::close(m_fd);
    }
#endif
}

bool MappedFile::Intact() const
{
#if TRB_MAPPED_FILES
    return m_slot < 0 || !g_regions[m_slot].damaged.load();
#else
    return true;
#endif
}

bool MappedFile::Unchanged() const
{
#if TRB_MAPPED_FILES
    if (m_slot < 0)
        return true;
    struct stat status {};
    // The open descriptor is asked, not the name, so the answer stays about the mapped file even
    // if another takes its name. A file that has grown passes the length test and is caught by its
    // modification time.
    if (!Intact() || ::fstat(m_fd, &status) != 0 || static_cast<std::uintmax_t>(status.st_size) < m_size)
        return false;
    std::int64_t modified[2];
    ModifiedAt(status, modified);
    return modified[0] == m_modified[0] && modified[1] == m_modified[1];
#else
    return true;
#endif
}

void MappedFile::Release(std::size_t from, std::size_t to) const
{
#if TRB_MAPPED_FILES
    if (m_slot < 0 || to > m_size)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(m_data) + from;
    const auto end = reinterpret_cast<std::uintptr_t>(m_data) + to;
    // Both ends round down, so the page holding `to`, which the walk may still be reading, is
    // kept. With pages of 4096 bytes, from 5000 to 13000 gives 4096 to 12288: two pages are
    // dropped.
    const std::uintptr_t first = begin & ~(g_pageSize - 1);
    const std::uintptr_t last = end & ~(g_pageSize - 1);
    if (first < last)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#else
    (void)from;
    (void)to;
#endif
}
