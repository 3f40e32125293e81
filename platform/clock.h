#pragma once
// The present local time of day and date, read in one place so that tests
// can set them.

#include <QDate>
#include <QTime>
#include <optional>

namespace Clock {
QTime Now();
// A fixed time for tests; nullopt returns to the system clock.
void SetFixed(std::optional<QTime> time);

// Today's date, for the day type of a query (working day, Saturday, Sunday).
QDate Today();
// A fixed date for tests; nullopt returns to the system's.
void SetFixedDate(std::optional<QDate> date);
}  // namespace Clock
