#include "timetable/processors.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

// How far below the window's a thread beside it runs, in steps of nice: at
// 10 the scheduler gives it about a tenth of a processor that it shares
// with a thread of the window's priority.
[[maybe_unused]] constexpr int kBehindTheWindow = 10;
// From this many processors on, the threads of the start each have one.
[[maybe_unused]] constexpr unsigned kOwnProcessorsFrom = 4;

}  // namespace

unsigned UsableProcessors()
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return static_cast<unsigned>(count);
    }
#endif
    return std::max(std::thread::hardware_concurrency(), 1U);
}

void RunBehindTheWindow()
{
#if defined(__linux__)
    // With processors enough for the window's thread and those beside it,
    // none waits for another: the priority stays. On Linux each thread has
    // a nice value of its own.
    if (UsableProcessors() >= kOwnProcessorsFrom)
        return;
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        ::setpriority(PRIO_PROCESS, thread, std::min(now + kBehindTheWindow, 19));
#endif
}
