#pragma once
// The present local time of day, read in one place so that tests can set it.

#include <QTime>
#include <optional>

namespace Clock {
QTime Now();
// A fixed time for tests; nullopt returns to the system clock.
void SetFixed(std::optional<QTime> time);
}  // namespace Clock
