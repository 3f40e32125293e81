/*
 * Tells the time of day, g_fixed taking precedence over the system clock.
 */
#include "platform/clock.h"

namespace {
std::optional<QTime> g_fixed;  // set by tests only
}

QTime Clock::Now()
{
    return g_fixed ? *g_fixed : QTime::currentTime();
}

void Clock::SetFixed(std::optional<QTime> time)
{
    g_fixed = time;
}
