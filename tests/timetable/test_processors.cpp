#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "tests/support/fixture.h"
#include "timetable/processors.h"

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#endif

TEST(UsableProcessors, AreThoseTheProcessMayRunOn)
{
    EXPECT_GE(UsableProcessors(), 1U);
    EXPECT_LE(UsableProcessors(), std::max(std::thread::hardware_concurrency(), 1U));
#if defined(__linux__)
    // Narrowed to one processor, as `taskset -c 0` would: the count follows,
    // while the machine's count does not.
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    ASSERT_TRUE(NarrowToOneProcessor());
    const unsigned narrowed = UsableProcessors();
    ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
    EXPECT_EQ(narrowed, 1U);
    EXPECT_EQ(UsableProcessors(), static_cast<unsigned>(CPU_COUNT(&all)));
#endif
}

#if defined(__linux__)
TEST(RunBehindTheWindow, LowersOnlyItsOwnThreadAndOnlyOnFewProcessors)
{
    // The nice value of a thread of its own, lowered on one processor (as
    // `taskset -c 0` would give) and left on all of them; the calling
    // thread's stays as it was either way.
    const auto niceOf = [] {
        errno = 0;
        return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    };
    const int before = niceOf();
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    for (const bool narrowed : {true, false}) {
        int seen = before;
        std::thread worker([&] {
            if (narrowed) {
                ASSERT_TRUE(NarrowToOneProcessor());
            }
            RunBehindTheWindow();
            seen = niceOf();
        });
        worker.join();
        if (narrowed) {
            EXPECT_EQ(seen, std::min(before + 10, 19));
        } else if (CPU_COUNT(&all) >= 4) {
            EXPECT_EQ(seen, before);
        }
    }
    EXPECT_EQ(niceOf(), before);
}
#endif
