// The departure board's texts: the day type of a date, times of the service
// day, counts of minutes in Polish.
#include <gtest/gtest.h>

#include "planner/board_text.h"
#include "tests/support/qt_print.h"

using namespace Qt::StringLiterals;

TEST(BoardText, DayTypeOfEachDayOfAWeek)
{
    // 2024-09-02 is a Monday.
    const DayType expected[] = {0, 0, 0, 0, 0, 1, 2};
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(DayTypeOfDate(QDate(2024, 9, 2).addDays(d)), expected[d]) << d;
}

struct MinuteCase {
    std::int32_t value;
    const char* time;
    const char* minutes;
    const char* in;
};

class BoardTextMinutes : public ::testing::TestWithParam<MinuteCase> {};

TEST_P(BoardTextMinutes, TimeAndCountsInWords)
{
    const MinuteCase& c = GetParam();
    EXPECT_EQ(TimeText(c.value), QString::fromUtf8(c.time));
    EXPECT_EQ(MinutesText(c.value), QString::fromUtf8(c.minutes));
    EXPECT_EQ(InMinutesText(c.value), QString::fromUtf8(c.in));
}

// A minute of the service day past 24:00 is shown at its time of day.
INSTANTIATE_TEST_SUITE_P(BoardText, BoardTextMinutes,
                         ::testing::Values(MinuteCase{0, "0:00", "0 minut", "teraz"},
                                           MinuteCase{1, "0:01", "1 minuta", "za 1 minutę"},
                                           MinuteCase{2, "0:02", "2 minuty", "za 2 minuty"},
                                           MinuteCase{5, "0:05", "5 minut", "za 5 minut"},
                                           MinuteCase{12, "0:12", "12 minut", "za 12 minut"},
                                           MinuteCase{22, "0:22", "22 minuty", "za 22 minuty"},
                                           MinuteCase{59, "0:59", "59 minut", "za 59 minut"},
                                           MinuteCase{390, "6:30", "390 minut", "za 390 minut"},
                                           MinuteCase{1439, "23:59", "1439 minut", "za 1439 minut"},
                                           MinuteCase{1450, "0:10", "1450 minut", "za 1450 minut"},
                                           MinuteCase{1504, "1:04", "1504 minuty", "za 1504 minuty"},
                                           MinuteCase{2880, "0:00", "2880 minut", "za 2880 minut"}));

TEST(BoardText, DayTypeNames)
{
    EXPECT_EQ(DayTypeText(0), u"dni robocze"_s);
    EXPECT_EQ(DayTypeText(1), u"soboty"_s);
    EXPECT_EQ(DayTypeText(2), u"niedziele"_s);
    EXPECT_EQ(DayTypeText(3), u"święta"_s);
    EXPECT_EQ(DayTypeText(4), QString());
}
