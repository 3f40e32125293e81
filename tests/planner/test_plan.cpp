// What the journey window asks of the search and the texts it shows: today's
// day type, the runs of the day before in the small hours, "Wcześniej" and
// "Później", a journey with one change and the answer to every status.
#include <gtest/gtest.h>

#include <memory>

#include "planner/journeytext.h"
#include "planner/plan.h"
#include "tests/support/fixture.h"
#include "tests/support/qt_print.h"
#include "tests/support/sample_network.h"

using namespace Qt::StringLiterals;

namespace {

// stops 1 Rynek, 2 Łąkowa, 3 Dworzec Główny, 4 Zajezdnia (no line calls there)
// line 12 route 1 2 9, A: 0 13 20 (9: Pętla, the run's direction)
//        working days 7:32 (mark n), 7:50; Sundays 24:10 (after midnight)
// line 7  route 2 3,   A: 0 20; working days 7:49, 8:05
// marks: bit 0 n "kurs wykonywany autobusem niskopodłogowym", bit 1 x "nie kursuje 24 i 31 grudnia"
class Plan : public ::testing::Test {
protected:
    // Each step needs the one before it: the network is written to the temporary directory, TPlik
    // opens the two files there, the runs are built from it, the search works on those runs, and
    // the names come last from the file, the runs and the line header. A change to the network
    // therefore has to be made before WriteNetwork.
    Plan()
    {
        Network network = Network12And7();
        // The index is the day type, 2 for Sundays. The hour 24 keeps the run in Sunday's
        // timetable although it leaves on Monday's calendar day.
        network.lines[0].departures[2] = {At(24, 10, 0)};  // line 12 on Sundays, after midnight
        WriteNetwork(network, dir.Path());
        plik = std::make_unique<TPlik>(dir.File("l.dat"), dir.File("p.dat"));
        runs = JourneyRuns::Build(*plik);
        search = std::make_unique<JourneySearch>(runs);
        FileHeader header;
        plik->ReadLineHeader(header);
        names = NamesOf(*plik, *runs, header);
    }

    // Day type and change limit stay at the query's defaults, which the expected texts show to be
    // working days and 3 changes. A test that needs others sets them on the returned request.
    static PlannerRequest Request(std::int32_t from, std::int32_t to, std::int32_t time,
                                  PlannerRequest::Kind kind = PlannerRequest::Kind::LeaveAt)
    {
        PlannerRequest request;
        request.query.from = from;
        request.query.to = to;
        request.kind = kind;
        request.time = time;
        // The day before is a Monday, a working day, so the Sunday run at 24:10 cannot slip into
        // tests that are not about it.
        request.date = QDate(2027, 1, 5);  // a Tuesday
        return request;
    }

    // Members are destroyed in reverse order, so the directory, declared first, outlives the TPlik
    // opened on its files.
    TempDir dir;
    std::unique_ptr<TPlik> plik;
    std::shared_ptr<const JourneyRuns> runs;
    std::unique_ptr<JourneySearch> search;
    JourneyNames names;
};

}  // namespace

TEST(PlanDays, TodaysTypeAndTheDayBefore)
{
    // Offsets from this Monday give the weekday: 1 is Tuesday, 4 Friday, 5 Saturday and 6 Sunday.
    const QDate monday(2027, 1, 4);
    const struct {
        QDate date;
        DayType type;
        DayType before;  // the day before of a day of the date's own type
    } days[] = {
        {monday, 0, 2},
        {monday.addDays(1), 0, 0},
        {monday.addDays(4), 0, 0},
        {monday.addDays(5), 1, 0},
        {monday.addDays(6), 2, 1},
    };
    for (const auto& d : days) {
        EXPECT_EQ(DayTypeOfDate(d.date), d.type) << d.date.toString().toStdString();
        EXPECT_EQ(DayTypeBefore(d.type, d.date), d.before) << d.date.toString().toStdString();
        // A holiday's day before is the date's own day before.
        EXPECT_EQ(DayTypeBefore(3, d.date), DayTypeOfDate(d.date.addDays(-1)));
    }
    // Another type than the date's: the usual day before such a day.
    EXPECT_EQ(DayTypeBefore(2, monday), 1);
    // The type wins over the date here: the day before a Saturday is a working day, though the day
    // before this Monday is a Sunday, type 2.
    EXPECT_EQ(DayTypeBefore(1, monday), 0);
    // The same the other way round: the date is a Sunday, whose own day before is type 1, but a
    // working day is taken to follow a working day.
    EXPECT_EQ(DayTypeBefore(0, monday.addDays(6)), 0);
    // With no valid date there is nothing to compare the type with, so the usual Saturday before a
    // Sunday is the answer.
    EXPECT_EQ(DayTypeBefore(2, QDate()), 1);
    EXPECT_EQ(DayTypeTitle(3), u"Święta"_s);
}

TEST_F(Plan, AJourneyWithOneChangeAndItsTexts)
{
    const JourneyAnswer answer = Ask(*search, Request(1, 3, 7 * 60 + 30));
    ASSERT_EQ(answer.status, JourneyStatus::Found);
    // Asserted, not just expected, because the next line indexes the first journey.
    ASSERT_EQ(answer.journeys.size(), 1u);
    const Journey& journey = answer.journeys[0];
    EXPECT_EQ(journey.changes, 1);

    const auto columns = ResultColumns(journey, names);
    EXPECT_EQ(QStringList(columns.begin(), columns.end()),
              (QStringList{u"7:32"_s, u"8:09"_s, u"37 min"_s, u"1"_s, u"12, 7"_s}));
    EXPECT_EQ(SpokenResult(journey, names), u"Odjazd 7:32, przyjazd 8:09, 37 minut, 1 przesiadka, linie 12, 7"_s);

    QStringList rows;
    QStringList spoken;
    // Two legs give three rows, as the change has a row of its own between them. It fills just the
    // first of the seven columns, which leaves the bare separators in the joined text.
    for (const LegRow& row : LegRows(journey, names)) {
        rows.append(QStringList(row.columns.begin(), row.columns.end()).join(u" | "_s));
        spoken.append(row.spoken);
    }
    EXPECT_EQ(rows, (QStringList{
                        u"12 | Pętla | Rynek | 7:32 | Łąkowa | 7:45 | n"_s,
                        u"Przesiadka na przystanku Łąkowa: 4 min czekania |  |  |  |  |  | "_s,
                        u"7 | Dworzec Główny | Łąkowa | 7:49 | Dworzec Główny | 8:09 | nx"_s,
                    }));
    EXPECT_EQ(spoken, (QStringList{
                          u"Linia 12 w kierunku Pętla, wariant A: od Rynek o 7:32 do Łąkowa o 7:45, "
                          u"n: kurs wykonywany autobusem niskopodłogowym"_s,
                          u"Przesiadka na przystanku Łąkowa, 4 minuty czekania"_s,
                          u"Linia 7 w kierunku Dworzec Główny, wariant A: od Łąkowa o 7:49 do Dworzec Główny o "
                          u"8:09, n: kurs wykonywany autobusem niskopodłogowym, x: nie kursuje 24 i 31 grudnia"_s,
                      }));
    // Mark n is on both legs but is explained once.
    EXPECT_EQ(JourneyMarkMeanings(journey, names),
              (QStringList{u"n - kurs wykonywany autobusem niskopodłogowym"_s, u"x - nie kursuje 24 i 31 grudnia"_s}));
    EXPECT_EQ(StatusText(answer.status, Request(1, 3, 7 * 60 + 30), 1, names),
              u"Znaleziono 1 połączenie: Dni robocze, odjazd od 7:30."_s);
}

TEST_F(Plan, LaterAndEarlierMoveToTheJourneysAfterAndBefore)
{
    const PlannerRequest first = Request(1, 3, 7 * 60 + 30);
    const JourneyAnswer answer = Ask(*search, first);
    ASSERT_EQ(answer.journeys.size(), 1u);

    const auto later = LaterRequest(first, answer.journeys);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->kind, PlannerRequest::Kind::LeaveAt);
    // One minute past the departure of the journey shown, 7:32, so that the same journey is not
    // found again.
    EXPECT_EQ(later->time, 7 * 60 + 33);
    const JourneyAnswer after = Ask(*search, *later);
    ASSERT_EQ(after.journeys.size(), 1u);
    EXPECT_EQ(after.journeys[0].departure, 7 * 60 + 50);
    EXPECT_EQ(after.journeys[0].arrival, 8 * 60 + 25);
    EXPECT_EQ(Ask(*search, *LaterRequest(*later, after.journeys)).status, JourneyStatus::NoJourney);

    // Going back turns the request into one by arrival, a minute before the 8:25 shown. The latest
    // journey that is there by 8:24 is the first one, arriving at 8:09.
    const auto earlier = EarlierRequest(*later, after.journeys);
    ASSERT_TRUE(earlier);
    EXPECT_EQ(earlier->kind, PlannerRequest::Kind::ArriveBy);
    EXPECT_EQ(earlier->time, 8 * 60 + 24);
    EXPECT_EQ(Ask(*search, *earlier).journeys, answer.journeys);

    // Without a journey shown there is no time to move from, so both give no request.
    EXPECT_FALSE(LaterRequest(first, {}));
    EXPECT_FALSE(EarlierRequest(first, {}));
    // An arrival at 0:00 leaves no earlier minute in the day: one less would be -1.
    Journey atMidnight;
    atMidnight.departure = 0;
    atMidnight.arrival = 0;
    EXPECT_FALSE(EarlierRequest(first, {atMidnight}));
}

TEST_F(Plan, SmallHoursTakeTheAfterMidnightRunsOfTheDayBefore)
{
    // Monday 0:05: Sunday's run stored at 24:10 leaves Rynek at 0:10.
    PlannerRequest request = Request(1, 2, 5);
    request.date = QDate(2027, 1, 4);
    EXPECT_EQ(PreviousDayOf(request), 2);
    const JourneyAnswer answer = Ask(*search, request);
    ASSERT_EQ(answer.status, JourneyStatus::Found);
    ASSERT_EQ(answer.journeys.size(), 1u);
    // Times are told on the clock of the day asked about: 24:10 is minute 1450, less 1440 for the
    // day before.
    EXPECT_EQ(answer.journeys[0].departure, 10);
    EXPECT_TRUE(answer.journeys[0].legs[0].previousDay);
    EXPECT_EQ(answer.journeys[0].legs[0].day, 2);

    // From 6:00 on the day before is not asked; nor on a Tuesday at 0:05.
    request.time = kPreviousDayUntil;
    // The limit itself is already outside the small hours.
    EXPECT_EQ(PreviousDayOf(request), kNoPreviousDay);
    request.time = 5;
    request.date = QDate(2027, 1, 5);
    EXPECT_EQ(PreviousDayOf(request), 0);
    EXPECT_EQ(Ask(*search, request).status, JourneyStatus::Found);
    EXPECT_EQ(Ask(*search, request).journeys[0].departure, 7 * 60 + 32);
}

TEST_F(Plan, EveryStatusHasItsAnswer)
{
    const struct {
        PlannerRequest request;
        JourneyStatus status;
        QString text;
    } cases[] = {
        {[] {
             PlannerRequest r = Request(1, 3, 480);
             // One above the highest number of changes allowed.
             r.query.maxChanges = 6;
             return r;
         }(),
         JourneyStatus::BadQuery,
         u"Tak nie można pytać: liczba przesiadek musi być od 0 do 5, czas na przesiadkę od 0 do 15 minut."_s},
        {Request(8, 3, 480), JourneyStatus::UnknownStart,
         u"Przystanku początkowego nie ma w pliku przystanków: wybierz inny."_s},
        {Request(1, 8, 480), JourneyStatus::UnknownDestination,
         u"Przystanku docelowego nie ma w pliku przystanków: wybierz inny."_s},
        {Request(2, 2, 480), JourneyStatus::SameStop,
         u"Przystanek początkowy i docelowy to ten sam przystanek: wybierz inny przystanek docelowy."_s},
        {[] {
             PlannerRequest r = Request(1, 3, 480);
             // The network has no departures for holidays, so this is told apart from a journey
             // not found.
             r.query.day = 3;
             return r;
         }(),
         JourneyStatus::NoRunsOnDay, u"W dniu typu „Święta” nie kursuje żadna linia: wybierz inny dzień."_s},
        {Request(1, 4, 480), JourneyStatus::NoJourney,
         u"Nie znaleziono połączenia z Rynek do Zajezdnia z odjazdem od 8:00 (w dniu typu „Dni robocze”, z "
         u"najwyżej 3 przesiadkami). Spróbuj innej godziny, większej liczby przesiadek lub innego dnia."_s},
        {[] {
             PlannerRequest r = Request(1, 3, 7 * 60 + 50, PlannerRequest::Kind::ArriveBy);
             r.query.maxChanges = 1;
             return r;
         }(),
         JourneyStatus::NoJourney,
         u"Nie znaleziono połączenia z Rynek do Dworzec Główny z przyjazdem do 7:50 (w dniu typu „Dni robocze”, z "
         u"najwyżej 1 przesiadką). Spróbuj innej godziny, większej liczby przesiadek lub innego dnia."_s},
    };
    for (const auto& c : cases) {
        const JourneyAnswer answer = Ask(*search, c.request);
        EXPECT_EQ(answer.status, c.status) << c.text.toStdString();
        // A status other than Found comes with no journeys, hence the count of 0 given to
        // StatusText.
        EXPECT_TRUE(answer.journeys.empty());
        EXPECT_EQ(StatusText(answer.status, c.request, 0, names), c.text);
    }
}

TEST(PlanTexts, TimesDurationsAndCounts)
{
    EXPECT_EQ(DurationText(38), u"38 min"_s);
    // Minutes after an hour are padded to two digits in the short form; the spoken form below has
    // no padding and drops zero minutes.
    EXPECT_EQ(DurationText(65), u"1 h 05 min"_s);
    // Polish takes one plural after 2 and 22 and another after 5, so the numbers here and below
    // try both.
    EXPECT_EQ(SpokenDuration(22), u"22 minuty"_s);
    EXPECT_EQ(SpokenDuration(120), u"2 godziny"_s);
    EXPECT_EQ(SpokenDuration(305), u"5 godzin 5 minut"_s);
    EXPECT_EQ(ChangesText(0), u"bez przesiadek"_s);
    EXPECT_EQ(ChangesText(2), u"2 przesiadki"_s);
    EXPECT_EQ(ChangesText(5), u"5 przesiadek"_s);
}

TEST(PlanConnections, TheHoursOfTheTimetableOfConnections)
{
    using Kind = PlannerRequest::Kind;
    // A Monday: its day before is a Sunday.
    const struct {
        Kind kind;
        std::int32_t time;
        // First hour and the hour after the last, two hours in all. Leaving at 7:30 gives 7 to 9;
        // arriving by 9:30 gives 8 to 10, but by 9:00 sharp gives 7 to 9. Near the ends the pair
        // is shifted, not shortened: 29:10 gives 28 to 30.
        ConnectionsHours hours;        // by default
        // Both minutes are included, so hours 7 to 9 become 420 to 539. The previous day goes by
        // the start of the hours: 5 to 7 still takes it, although it runs past 6:00.
        ConnectionsQuestion question;  // of those hours
    } cases[] = {
        {Kind::LeaveAt, 7 * 60 + 30, {7, 9}, {{.previousDay = kNoPreviousDay}, 7 * 60, 9 * 60 - 1}},
        {Kind::ArriveBy, 9 * 60 + 30, {8, 10}, {{.previousDay = kNoPreviousDay}, 8 * 60, 10 * 60 - 1}},
        {Kind::ArriveBy, 9 * 60, {7, 9}, {{.previousDay = kNoPreviousDay}, 7 * 60, 9 * 60 - 1}},
        // The small hours take the night of the day before.
        {Kind::LeaveAt, 0, {0, 2}, {{.previousDay = 2}, 0, 2 * 60 - 1}},
        {Kind::ArriveBy, 30, {0, 2}, {{.previousDay = 2}, 0, 2 * 60 - 1}},
        {Kind::LeaveAt, 5 * 60 + 59, {5, 7}, {{.previousDay = 2}, 5 * 60, 7 * 60 - 1}},
        // Kept inside the service day, up to its 30:00.
        {Kind::LeaveAt, 23 * 60 + 59, {23, 25}, {{.previousDay = kNoPreviousDay}, 23 * 60, 25 * 60 - 1}},
        {Kind::LeaveAt, 29 * 60 + 10, {28, 30}, {{.previousDay = kNoPreviousDay}, 28 * 60, 30 * 60 - 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        const PlannerRequest request{
            .query = {.from = 1, .to = 3, .day = 0}, .kind = c.kind, .time = c.time, .date = QDate(2027, 1, 4)};
        EXPECT_EQ(DefaultConnectionsHours(request), c.hours);
        // The hours come from the table and not from the call above, so each function is checked
        // by itself.
        const ConnectionsQuestion question = ConnectionsQuestionOf(request, c.hours);
        EXPECT_EQ(question.query.previousDay, c.question.query.previousDay);
        EXPECT_EQ(question.query.from, 1);
        EXPECT_EQ(question.first, c.question.first);
        EXPECT_EQ(question.last, c.question.last);
    }
}
