#include "platform/clock.h"

namespace {
std::optional<QTime> g_fixed;      // set by tests only
std::optional<QDate> g_fixedDate;  // set by tests only
}  // namespace

QTime Clock::Now()
{
    return g_fixed ? *g_fixed : QTime::currentTime();
}

void Clock::SetFixed(std::optional<QTime> time)
{
    g_fixed = time;
}

QDate Clock::Today()
{
    return g_fixedDate ? *g_fixedDate : QDate::currentDate();
}

void Clock::SetFixedDate(std::optional<QDate> date)
{
    g_fixedDate = date;
}
