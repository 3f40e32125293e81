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
    // Counting from the Monday, d = 5 is Saturday 7 September, type 1, and d = 6 the Sunday, type
    // 2. Type 3, the holidays, is expected for no day of this week.
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(DayTypeOfDate(QDate(2024, 9, 2).addDays(d)), expected[d]) << d;
}

// One number put through three functions, so a row shows where their readings part: only the time
// of day wraps at 1440, while both counts keep the whole value.
struct MinuteCase {
    std::int32_t value;
    // Hours without a leading zero, minutes with two digits. 1504 - 1440 = 64 gives "1:04", and
    // 2880, two whole days, gives "0:00".
    const char* time;
    // The noun follows the last digits: 22 and 1504 take "minuty", but 12 takes "minut" although
    // it ends in 2.
    const char* minutes;
    // Zero is a word of its own, "teraz". After "za" the singular changes case, "minutę" against
    // "minuta" above; the other forms are the same in both texts.
    const char* in;
};

class BoardTextMinutes : public ::testing::TestWithParam<MinuteCase> {};

TEST_P(BoardTextMinutes, TimeAndCountsInWords)
{
    const MinuteCase& c = GetParam();
    EXPECT_EQ(TimeOfDayText(c.value), QString::fromUtf8(c.time));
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
    // One past the last day type: the answer is an empty text.
    EXPECT_EQ(DayTypeText(4), QString());
}

struct QueryCase {
    const char* name;
    QDate date;
    QTime time;
    BoardSpan span;
    DayType day;
    // Type of the day before while its runs after midnight can still pass, as at 0:30 or 5:59;
    // kNoPreviousDay in the cases from 6:00 on.
    DayType previousDay;
    // Minutes since midnight with the seconds dropped: 6:00:59 gives 360.
    std::int32_t from;
    // 60 minutes after from for NextHour, 1440 for NextTwenty. It does not wrap at midnight: 23:50
    // gives 1430 to 1490.
    std::int32_t until;
};

class BoardQueryTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(BoardQueryTest, TodaysDayTypeAndTheNightOfTheDayBefore)
{
    const QueryCase& c = GetParam();
    const BoardQuery query = BoardQueryAt(7, c.date, c.time, c.span);
    EXPECT_EQ(query.stop, 7);
    EXPECT_EQ(query.day, c.day);
    EXPECT_EQ(query.previousDay, c.previousDay);
    EXPECT_EQ(query.from, c.from);
    EXPECT_EQ(query.until, c.until);
    // NextTwenty is cut by count within its day-long window; NextHour is bounded by its time, with
    // a count limit of 10000.
    EXPECT_EQ(query.maxCount, c.span == BoardSpan::NextTwenty ? 20U : 10000U);
}

// 2024-09-02 is a Monday.
INSTANTIATE_TEST_SUITE_P(BoardText, BoardQueryTest,
                         ::testing::Values(QueryCase{"MondayMorning", QDate(2024, 9, 2), QTime(6, 0, 59),
                                                     BoardSpan::NextHour, 0, kNoPreviousDay, 360, 420},
                                           QueryCase{"MondayNightAfterSunday", QDate(2024, 9, 2), QTime(0, 30),
                                                     BoardSpan::NextHour, 0, 2, 30, 90},
                                           QueryCase{"SaturdayAtFiveAfterAWorkingDay", QDate(2024, 9, 7), QTime(5, 59),
                                                     BoardSpan::NextTwenty, 1, 0, 359, 359 + 1440},
                                           QueryCase{"SundayLateEvening", QDate(2024, 9, 8), QTime(23, 50),
                                                     BoardSpan::NextHour, 2, kNoPreviousDay, 1430, 1490},
                                           QueryCase{"TuesdayMidnightAfterAWorkingDay", QDate(2024, 9, 3), QTime(0, 0),
                                                     BoardSpan::NextTwenty, 0, 0, 0, 1440}),
                         [](const ::testing::TestParamInfo<QueryCase>& p) { return std::string(p.param.name); });

TEST(BoardText, MarksWithTheirMeaningsFromTheMarkTable)
{
    FileHeader header;
    // The table holds CP1250 bytes, where \xB3 is ł; the meanings expected below are Unicode. The
    // escape ends by itself because the o after it is no hex digit.
    header.SetMark(0, 'n', "kurs niskopod\xB3ogowy");
    header.SetMark(3, 'x', "nie kursuje 24 grudnia");
    // Bit 5 has no letter in the table.
    const MarksTexts none = MarksOfRun(0, header);
    EXPECT_EQ(none.letters, QString());
    EXPECT_EQ(none.meanings, QString());
    // Bits 0, 3 and 5 are set. Bits 0 and 3 find n and x; bit 5 adds neither a letter nor a stray
    // "; " to the meanings.
    const MarksTexts both = MarksOfRun(0b101001, header);
    EXPECT_EQ(both.letters, u"nx"_s);
    EXPECT_EQ(both.meanings, u"n: kurs niskopodłogowy; x: nie kursuje 24 grudnia"_s);
}

TEST(BoardText, WhatTheBoardSaysWithoutDepartures)
{
    EXPECT_EQ(BoardStatusText(BoardStatus::Found, BoardSpan::NextHour, 0), QString());
    // The day type, 1 here, supplies the day named in the sentence.
    EXPECT_EQ(BoardStatusText(BoardStatus::NoRunsOnDay, BoardSpan::NextHour, 1),
              u"W soboty nie kursuje żadna linia."_s);
    EXPECT_EQ(BoardStatusText(BoardStatus::NoDepartures, BoardSpan::NextHour, 0),
              u"W najbliższej godzinie nic stąd nie odjeżdża."_s);
    // Same status as above: the span alone turns "the next hour" into "the end of the day".
    EXPECT_EQ(BoardStatusText(BoardStatus::NoDepartures, BoardSpan::NextTwenty, 0),
              u"Do końca dnia nic już stąd nie odjeżdża."_s);
    EXPECT_EQ(BoardStatusText(BoardStatus::UnknownStop, BoardSpan::NextHour, 0),
              u"Tego przystanku nie ma w pliku przystanków."_s);
}
