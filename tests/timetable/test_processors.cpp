#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "timetable/processors.h"

#if defined(__linux__)
#include <sched.h>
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
    int first = 0;
    while (!CPU_ISSET(first, &all))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    const unsigned narrowed = UsableProcessors();
    ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
    EXPECT_EQ(narrowed, 1U);
    EXPECT_EQ(UsableProcessors(), static_cast<unsigned>(CPU_COUNT(&all)));
#endif
}
