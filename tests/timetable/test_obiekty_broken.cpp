// TLinia on data that breaks the rules of the timetable files: the user may
// choose to run on files that failed their check, and then every field can
// hold anything. Each operation must still give a defined answer and read
// nothing outside a record (the record accessors assert on their indexes,
// and the tests build with assertions on).
#include <gtest/gtest.h>

#include <random>

#include "tests/support/linia_support.h"
#include "timetable/errors.h"
#include "timetable/obiekty.h"

namespace {

std::vector<StopData> NumberedStops(std::int32_t first, std::int32_t last)
{
    std::vector<StopData> stops;
    for (std::int32_t n = first; n <= last; ++n)
        stops.push_back(MakeStop(n, "P" + std::to_string(n)));
    return stops;
}

}  // namespace

TEST(LiniaBrokenData, OffsetsFarOutsideTheMinutesOfADay)
{
    // route:  1            2   3   4            5
    //   A:    INT32_MIN   -3  10   INT32_MAX   20
    // working days: 0:00 A, 23:59 A
    Network net;
    net.stops = NumberedStops(1, 5);
    // The lowest and the highest 32-bit value in one row make a plain 32-bit subtraction overflow:
    // INT32_MIN - 10 does not fit. A difference has to be formed in a wider type or checked before
    // it is stored.
    net.lines = {MakeLine(10, {1, 2, 3, 4, 5}, {{INT32_MIN, -3, 10, INT32_MAX, 20}})};
    net.lines[0].departures[0] = {At(0, 0), At(23, 59)};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    linia.LoadLine(10);

    struct Case {
        std::int32_t stop;
        std::string listing;
        std::int32_t chosenRow;
        std::string departures;
    };
    // At stop 4 the offset is 2147483647: -3 less that is -2147483650, which is held at
    // -2147483648, while 10 less that fits as -2147483637. The offset leaves 127 over whole days,
    // so 0:00 becomes 2:07 and 23:59 becomes 2:06, which falls one day later and therefore comes
    // second.
    const Case cases[] = {
        // Offsets below -2 serve no passage but are listed; a difference
        // below the 32-bit range is held at its lowest value, still before.
        {3, "P1 1/1 -2147483648 <\nP2 2/1 -13 <\nP3 3/1 0 =\nP4 4/1 2147483637 >\nP5 5/1 10 >\n", 2, "0:10a 0:09a"},
        {4, "P1 1/1 -2147483648 <\nP2 2/1 -2147483648 <\nP3 3/1 -2147483637 <\nP4 4/1 0 =\nP5 5/1 -2147483627 <\n", 3,
         "2:07a 2:06a"},
        {1, "P1 1/1 -2147483648 <\nP2 2/1 -3 <\nP3 3/1 10 <\nP4 4/1 2147483647 <\nP5 5/1 20 <\n", -1, ""},
        {2, "P1 1/1 -2147483648 <\nP2 2/1 -3 <\nP3 3/1 10 <\nP4 4/1 2147483647 <\nP5 5/1 20 <\n", -1, ""},
    };
    for (const Case& c : cases) {
        linia.SetStop(c.stop);
        RouteListingInfo info;
        int variant = -1;
        EXPECT_EQ(ListingText(linia.RouteListing(variant, 1, info)), c.listing) << "stop " << c.stop;
        EXPECT_EQ(variant, 0);
        EXPECT_EQ(info.chosenRow, c.chosenRow) << "stop " << c.stop;
        EXPECT_EQ(info.served, c.chosenRow != -1) << "stop " << c.stop;
        EXPECT_EQ(DeparturesText(linia.Departures(0)), c.departures) << "stop " << c.stop;
    }
}

TEST(LiniaBrokenData, HoursAndMinutesOutOfRangeAreFoldedIntoTheDay)
{
    // route: 1 2; variant A: 0 1
    // working days: 31:00, 200:75, 255:255, 29:59, 24:00, then the end entry
    // (in time order within the two days of a service day: 200:75 is 9:15 of
    // the first, 31:00 is 7:00 of the second)
    Network net;
    net.stops = NumberedStops(1, 2);
    net.lines = {MakeLine(10, {1, 2}, {{0, 1}})};
    net.lines[0].departures[0] = {At(31, 0), At(200, 75), At(255, 255), At(29, 59), At(24, 0)};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    linia.LoadLine(10);
    linia.SetStop(1);
    // The order is by minutes over 48 hours. 200:75 is 12075 minutes, and less 4 * 2880 that is
    // 555, 9:15 of the first day; 24:00 is 1440 and 31:00 is 1860, so they follow 19:15. Hours 31,
    // 200 and 255 are read as times and do not end the table.
    EXPECT_EQ(DeparturesText(linia.Departures(0)), "9:15a 19:15a 0:00a 5:59a 7:00a");
    linia.SetStop(2);
    EXPECT_EQ(DeparturesText(linia.Departures(0)), "9:16a 19:16a 0:01a 6:00a 7:01a");
}

TEST(LiniaBrokenData, VariantIndexesOutsideThePresentOnes)
{
    // line 10, route 1 2 3: A 0 1 2, B 0 2 4, C absent, D 0 3 6 (after the absent row)
    // line 20, route 1 2 3: no variant at all; working days 8:00 A
    Network net;
    net.stops = NumberedStops(1, 3);
    net.lines = {MakeLine(10, {1, 2, 3}, {{0, 1, 2}, {0, 2, 4}, {}, {0, 3, 6}}), MakeLine(20, {1, 2, 3}, {})};
    net.lines[1].departures[0] = {At(8, 0)};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    linia.LoadLine(10);
    linia.SetStop(2);

    // -1 is not in this list because it asks RouteListing to choose. The other indexes are taken
    // literally: they are stored as the current variant and left in the argument, but they give no
    // rows.
    for (int index : {2, 3, 9, 10, 12, 255, -3, INT32_MIN, INT32_MAX}) {
        RouteListingInfo info;
        int variant = index;
        EXPECT_TRUE(linia.RouteListing(variant, 1, info).empty()) << "variant " << index;
        EXPECT_EQ(variant, index);
        EXPECT_FALSE(info.served) << "variant " << index;
        EXPECT_EQ(info.chosenRow, -1) << "variant " << index;
        EXPECT_EQ(info.occurrenceCount, 1) << "variant " << index;
        EXPECT_EQ(linia.CurrentVariant(), index);
        EXPECT_EQ(linia.OffsetAtStop(index, 2, 1), -1) << "variant " << index;
        std::string name = "x";
        std::int32_t number = 77;
        int occurrence = 0;
        linia.LastStopOfVariant(index, name, number, occurrence);
        EXPECT_EQ(occurrence, -1) << "variant " << index;
        EXPECT_EQ(name, "x");
        EXPECT_EQ(number, 77);
    }

    // With no row present ChooseVariant falls back to 0, so -1 turns into 0 although the line has
    // no variant 0. The listing and the 8:00 run of variant 0 must then come out empty.
    linia.LoadLine(20);
    EXPECT_EQ(linia.VariantCount(), 0);
    RouteListingInfo info;
    int variant = -1;
    EXPECT_TRUE(linia.RouteListing(variant, 1, info).empty());
    EXPECT_EQ(variant, 0);
    EXPECT_FALSE(info.served);
    EXPECT_TRUE(linia.Departures(0).empty());
}

TEST(LiniaBrokenData, RouteAndRowWithoutAnyEnd)
{
    // route: stops 1 to 100 in all 100 slots; variant A: 0 to 99 in all 100 cells.
    // Slot 99 is never a stop of the route, but the row's last cell still
    // belongs to it.
    Network net;
    net.stops = NumberedStops(1, 100);
    std::vector<std::int32_t> route;
    std::vector<std::int32_t> row;
    for (std::int32_t p = 0; p < 100; ++p) {
        route.push_back(p + 1);
        row.push_back(p);
    }
    net.lines = {MakeLine(10, route, {row})};
    net.lines[0].departures[0] = {At(8, 0)};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    linia.LoadLine(10);
    EXPECT_EQ(linia.RouteStopCount(), 99);

    linia.SetStop(1);
    std::string expected;
    // The first 99 rows have names. The hundredth is listed because its cell is filled, with the
    // number 100 from the route slot, but its name is empty because names are kept for 99
    // positions only.
    for (int p = 0; p < 99; ++p)
        expected += "P" + std::to_string(p + 1) + " " + std::to_string(p + 1) + "/1 " + std::to_string(p) +
                    (p == 0 ? " =\n" : " >\n");
    expected += " 100/1 99 >\n";
    RouteListingInfo info;
    int variant = 0;
    EXPECT_EQ(ListingText(linia.RouteListing(variant, 1, info)), expected);

    std::string name = "x";
    std::int32_t number = 0;
    int occurrence = 0;
    linia.LastStopOfVariant(0, name, number, occurrence);
    EXPECT_EQ(name, "");
    EXPECT_EQ(number, 100);
    EXPECT_EQ(occurrence, 1);

    // The methods differ in reach: CountOccurrences looks at the 99 route stops and finds none,
    // while OffsetAtStop also covers the hundredth slot and finds 99. Departures follow the
    // offset: 8:00 and 99 minutes are 9:39.
    linia.SetStop(100);
    EXPECT_EQ(linia.CountOccurrences(), 0);
    EXPECT_EQ(linia.ChooseVariant(1), 0);
    EXPECT_EQ(linia.OffsetAtStop(0, 100, 1), 99);
    EXPECT_EQ(DeparturesText(linia.Departures(0)), "9:39a");
}

TEST(LiniaBrokenData, RowServingPastTheRoutesEnd)
{
    // route: 1 2 3, then -1 in every slot; variant A: 0 1 2 3 4
    Network net;
    net.stops = NumberedStops(1, 3);
    net.lines = {MakeLine(10, {1, 2, 3}, {{0, 1, 2, 3, 4}})};
    net.lines[0].departures[0] = {At(8, 0)};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    linia.LoadLine(10);
    linia.SetStop(2);

    RouteListingInfo info;
    int variant = 0;
    // The row goes on after the route has ended, so its two further cells are listed with what
    // their slots hold: -1 as the stop number, and no name. They count as the first and second
    // passage of -1. Stop 2 has offset 1, hence 3 - 1 = 2 and 4 - 1 = 3.
    EXPECT_EQ(ListingText(linia.RouteListing(variant, 1, info)),
              "P1 1/1 -1 <\nP2 2/1 0 =\nP3 3/1 1 >\n -1/1 2 >\n -1/2 3 >\n");
    EXPECT_EQ(info.chosenRow, 1);
    EXPECT_EQ(info.occurrenceCount, 1);
    EXPECT_EQ(DeparturesText(linia.Departures(0)), "8:01a");

    std::string name = "x";
    std::int32_t number = 0;
    int occurrence = 0;
    linia.LastStopOfVariant(0, name, number, occurrence);
    EXPECT_EQ(name, "");
    EXPECT_EQ(number, -1);
    EXPECT_EQ(occurrence, 2);
}

namespace {

constexpr std::int32_t kFirstLine = 100;
constexpr int kLineRecords = 12;
constexpr int kStopRecords = 15;

// A stop or line number: mostly one of the files' own numbers (one past them
// has no record), sometimes an end marker, -2, an extreme or anything.
std::int32_t RandomNumber(std::mt19937& random, std::int32_t first, int count)
{
    switch (std::uniform_int_distribution<int>(0, 19)(random)) {
    case 0: return kEndOfList;
    case 1: return kNotServed;
    case 2: return INT32_MIN;
    case 3: return INT32_MAX;
    case 4: return static_cast<std::int32_t>(random());
    default: return first + std::uniform_int_distribution<std::int32_t>(0, count)(random);
    }
}

// A variant cell: mostly a small offset, often -2, sometimes an end or anything.
std::int32_t RandomOffset(std::mt19937& random)
{
    // -2 has four of twenty chances and a small offset eleven. -3 and INT32_MIN are neither a
    // usable offset nor a marker, and have to be treated as not served.
    switch (std::uniform_int_distribution<int>(0, 19)(random)) {
    case 0: return kEndOfList;
    case 1:
    case 2:
    case 3:
    case 4: return kNotServed;
    case 5: return INT32_MIN;
    case 6: return INT32_MAX;
    case 7: return -3;
    case 8: return static_cast<std::int32_t>(random());
    default: return std::uniform_int_distribution<std::int32_t>(0, 90)(random);
    }
}

template <typename Record>
void FillRandom(Record& record, std::mt19937& random)
{
    // The whole record is filled first, so the fields that no setter writes afterwards stay
    // random. The cast keeps the low eight bits of each draw.
    for (std::uint8_t& byte : record.bytes)
        byte = static_cast<std::uint8_t>(random());
}

template <typename Record>
void Append(std::vector<std::uint8_t>& file, const Record& record)
{
    file.insert(file.end(), record.bytes.begin(), record.bytes.end());
}

// Every third record is random bytes throughout. In the others the numbers
// are drawn mostly from values that mean something, so that routes find their
// stops, stops find their lines, rows serve passages and tables end. Each file
// ends in a piece shorter than a record.
std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> RandomFiles(std::mt19937& random)
{
    std::vector<std::uint8_t> lineFile;
    Append(lineFile, EncodeHeader({}, true));
    for (int i = 0; i < kLineRecords; ++i) {
        LineRecord line;
        FillRandom(line, random);
        if (i % 3 != 0) {
            // The number follows the index, 101 for record 1. Record 5 does not get its 105, so a
            // stop that lists 105 can meet a missing line in the middle of the range.
            line.SetLineNumber(kFirstLine + (i == 5 ? 4 : i));  // records 4 and 5 share a number
            for (int p = 0; p < kRouteSlots; ++p)
                line.SetRouteStop(p, RandomNumber(random, 1, kStopRecords));
            for (int v = 0; v < kVariantRows; ++v)
                for (int p = 0; p < kRouteSlots; ++p)
                    line.SetCell(v, p, RandomOffset(random));
            // The drawn row is marked absent; 0 leaves the line without variants. 10, 11 and 12
            // mark no row, so a line can also keep all ten, unless a first cell was already drawn
            // as -1.
            const int absent = std::uniform_int_distribution<int>(0, 12)(random);
            if (absent < kVariantRows)
                line.SetCell(absent, 0, kEndOfList);
            for (DayType day = 0; day < kDayTypeCount; ++day) {
                for (int j = 0; j < DayTableCapacity(day); ++j) {
                    HourEntry entry = line.Hour(day, j);
                    // Of forty outcomes one ends the table, 29 give an hour from 0 to 29 and ten
                    // keep the random byte. Outcomes below 32 draw a variant from 0 to 11, so
                    // indexes just past the ten rows occur as well.
                    const int kind = std::uniform_int_distribution<int>(0, 39)(random);
                    if (kind == 0)
                        entry.hour = kHourEnd;
                    else if (kind < 30)
                        entry.hour = static_cast<std::uint8_t>(random() % 30);
                    if (kind < 32)
                        entry.variant = static_cast<std::uint8_t>(random() % 12);
                    line.SetHour(day, j, entry);
                }
            }
        }
        Append(lineFile, line);
    }
    // This tail is not a whole record, but ReadLineRecord still finds it as one, and the size
    // checks in the test below count on that.
    for (int i = 0; i < 3000; ++i)
        lineFile.push_back(static_cast<std::uint8_t>(random()));

    std::vector<std::uint8_t> stopFile;
    Append(stopFile, EncodeHeader({}, false));
    for (int i = 0; i < kStopRecords; ++i) {
        StopRecord stop;
        FillRandom(stop, random);
        if (i % 3 != 0) {
            stop.SetStopNumber(1 + i);
            if (i % 2 == 0)
                stop.SetName("P" + std::to_string(1 + i));
            for (int j = 0; j < kStopLineSlots; ++j)
                stop.SetLine(j, RandomNumber(random, kFirstLine, kLineRecords));
        }
        Append(stopFile, stop);
    }
    for (int i = 0; i < 300; ++i)
        stopFile.push_back(static_cast<std::uint8_t>(random()));
    return {lineFile, stopFile};
}

// What the random run reached, so that it is known to have exercised something.
struct Reached {
    // Each counter has to be above zero at the end; one that stays at zero means that the random
    // data did not reach its case.
    int linesLoaded = 0;
    int linesMissing = 0;
    int stopsMissing = 0;
    int placeholders = 0;
    int linesAtStops = 0;
    int servedListings = 0;
    int departures = 0;
    int lastStops = 0;
};

void CheckListing(TLinia& linia, int variantIn, int occurrence, Reached& reached)
{
    RouteListingInfo info;
    // 12345 is no possible row, so the comparison at the end fails if RouteListing leaves
    // chosenRow unwritten.
    info.chosenRow = 12345;
    int variant = variantIn;
    const std::span<ListaPrzys> rows = linia.RouteListing(variant, occurrence, info);
    const std::string what = "variant " + std::to_string(variantIn) + " occurrence " + std::to_string(occurrence);
    // Only -1 is replaced, by what ChooseVariant gives for the same passage; another index must
    // come back unchanged.
    EXPECT_EQ(variant, variantIn == -1 ? linia.ChooseVariant(occurrence) : variantIn) << what;
    EXPECT_EQ(linia.CurrentVariant(), variant) << what;
    EXPECT_EQ(linia.CurrentOccurrence(), occurrence) << what;
    EXPECT_LE(rows.size(), std::size_t{kRouteSlots}) << what;
    if (variant < 0 || variant >= linia.VariantCount()) {
        EXPECT_TRUE(rows.empty()) << what;
    }
    EXPECT_EQ(info.served, linia.OffsetAtStop(variant, linia.CurrentStop(), occurrence) != -1) << what;
    EXPECT_EQ(info.occurrenceCount, linia.CountOccurrences()) << what;
    // lastAt follows the rule of chosenRow: the last row marked as at the stop, or -1 when there
    // is none.
    std::int32_t lastAt = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ListaPrzys& row = rows[i];
        EXPECT_TRUE(row.positionState >= kBeforeStop && row.positionState <= kAtStop) << what;
        if (!info.served) {
            EXPECT_EQ(row.positionState, kBeforeStop) << what;
        }
        if (row.positionState == kAtStop) {
            // The reverse does not hold: in a listing whose passage is not served, a row can read
            // 0 minutes and still be marked as before.
            EXPECT_EQ(row.minutes, 0) << what;
            lastAt = static_cast<std::int32_t>(i);
        }
        EXPECT_GE(row.occurrence, 1) << what;
        EXPECT_EQ(row.stopName, linia.StopName(row.stopNumber)) << what;
    }
    EXPECT_EQ(info.chosenRow, lastAt) << what;
    if (info.served && lastAt >= 0)
        ++reached.servedListings;
}

void CheckDepartures(TLinia& linia, const LineRecord& line, DayType day, Reached& reached)
{
    const std::span<const HourEntry> departures = linia.Departures(day);
    // The stored entries before the end entry whose variant serves the passage.
    std::size_t served = 0;
    // The expected number is rebuilt from the stored record with OffsetAtStop. It uses the
    // occurrence left by the last RouteListing call, so this check has to follow CheckListing.
    // After a failed load OffsetAtStop gives -1, so the count is 0 whatever the record holds.
    for (int i = 0; i < DayTableCapacity(day) && line.Hour(day, i).hour != kHourEnd; ++i)
        if (linia.OffsetAtStop(line.Hour(day, i).variant, linia.CurrentStop(), linia.CurrentOccurrence()) != -1)
            ++served;
    EXPECT_EQ(departures.size(), served) << "day " << day;
    for (const HourEntry& entry : departures) {
        // Offsets as large as INT32_MAX may have been added by now, so these bounds hold only if
        // the time was folded into one day.
        EXPECT_LT(entry.hour, 24);
        EXPECT_LT(entry.minute, 60);
        EXPECT_LT(entry.variant, linia.VariantCount());
    }
    reached.departures += static_cast<int>(departures.size());
}

void CheckLastStop(const TLinia& linia, int variant, Reached& reached)
{
    std::string name = "x";
    std::int32_t number = 424242;
    int occurrence = 0;
    linia.LastStopOfVariant(variant, name, number, occurrence);
    if (variant < 0 || variant >= linia.VariantCount()) {
        EXPECT_EQ(occurrence, -1) << "variant " << variant;
        EXPECT_EQ(name, "x");
        EXPECT_EQ(number, 424242);
        return;
    }
    EXPECT_GE(occurrence, 1) << "variant " << variant;
    EXPECT_EQ(name, linia.StopName(number)) << "variant " << variant;
    ++reached.lastStops;
}

}  // namespace

TEST(LiniaBrokenData, RandomRecordsGiveDefinedAnswersEverywhere)
{
    // The fixed seed gives mt19937 the same sequence on each run, so a failure can be repeated.
    // How the distributions use that sequence is left to the standard library, so another library
    // may build different files from it.
    std::mt19937 random(20020305);
    const auto [lineFile, stopFile] = RandomFiles(random);
    OpenedNetwork network(lineFile, stopFile);
    const TPlik& plik = network.Plik();
    TLinia& linia = network.Linia();

    // Every record's own number, by position (the short tail included), and
    // numbers that no record has.
    std::vector<std::int32_t> lineNumbers;
    LineRecord lineRecord;
    // Positions count from 1, and reading goes on until no record is found. The list can hold
    // duplicates and arbitrary numbers, because some records are wholly random.
    for (int n = 1; plik.ReadLineRecord(n, lineRecord) == TPlik::ResultFound; ++n)
        lineNumbers.push_back(lineRecord.LineNumber());
    lineNumbers.push_back(kFirstLine + kLineRecords + 1);
    std::vector<std::int32_t> stopNumbers;
    StopRecord stopRecord;
    for (int n = 1; plik.ReadStopRecord(n, stopRecord) == TPlik::ResultFound; ++n)
        stopNumbers.push_back(stopRecord.StopNumber());
    stopNumbers.push_back(kStopRecords + 1);
    // Twelve line records, the short tail and the added number make 14; for the stops it is 15 + 1
    // + 1 = 17.
    ASSERT_EQ(lineNumbers.size(), std::size_t{kLineRecords + 2});
    ASSERT_EQ(stopNumbers.size(), std::size_t{kStopRecords + 2});

    Reached reached;
    // The lines at each stop depend on the stop alone, also into a list kept
    // from stop to stop and written over.
    std::vector<ElementListyLinii> kept;
    for (const std::int32_t stopNumber : stopNumbers) {
        std::vector<ElementListyLinii> atStop;
        try {
            LinesAtStop(stopNumber, atStop, plik);
        } catch (const EBrakDanych& error) {
            EXPECT_STREQ(error.what(), "Brak danych przystanku w pliku !");
        }
        // A missing stop raises here as well. The error is ignored because the comparison below is
        // the check: atStop is then empty, and kept must be too.
        try {
            ListLinesAtStop(stopNumber, kept, plik);
        } catch (const EBrakDanych&) {
        }
        EXPECT_EQ(LinesText(kept), LinesText(atStop));
        EXPECT_LE(atStop.size(), std::size_t{kMaxStopLines});
        reached.linesAtStops += static_cast<int>(atStop.size());
        try {
            linia.SetStop(stopNumber);
            std::vector<ElementListyLinii> current;
            linia.LinesAtCurrentStop(current);
            EXPECT_EQ(LinesText(current), LinesText(atStop));
        } catch (const EBrakDanych&) {
            EXPECT_TRUE(atStop.empty());
        }
    }

    for (const std::int32_t lineNumber : lineNumbers) {
        // A failed load does not skip the rest: the checks below also run on an object without a
        // line.
        try {
            linia.LoadLine(lineNumber);
            ++reached.linesLoaded;
        } catch (const EBrakDanych& error) {
            EXPECT_STREQ(error.what(), "Brak Danych Lini w pliku !");
            ++reached.linesMissing;
        }
        EXPECT_LE(linia.RouteStopCount(), kMaxRouteStops);
        EXPECT_EQ(linia.RouteNames().size(), static_cast<std::size_t>(linia.RouteStopCount()));
        EXPECT_LE(linia.VariantCount(), kVariantRows);
        for (const std::string& name : linia.RouteNames())
            if (name.starts_with("Brak danych przystanku! ("))
                ++reached.placeholders;

        for (const std::int32_t stopNumber : stopNumbers) {
            // After a failed SetStop the checks go on with the former stop, while stopNumber still
            // goes to OffsetAtStop as an argument.
            const std::int32_t before = linia.CurrentStop();
            try {
                linia.SetStop(stopNumber);
            } catch (const EBrakDanych& error) {
                EXPECT_STREQ(error.what(), "Brak danych przystanku w pliku !");
                EXPECT_EQ(linia.CurrentStop(), before);
                ++reached.stopsMissing;
            }
            linia.StopName(stopNumber);
            const int count = linia.CountOccurrences();
            EXPECT_TRUE(count >= 0 && count <= kMaxRouteStops);

            // count + 1 is the first passage that the route lacks, and -1 and 0 lie below the
            // first. For a small count it repeats a value of the list, which only runs the same
            // checks again.
            for (const int occurrence : {-1, 0, 1, 2, count + 1}) {
                const int chosen = linia.ChooseVariant(occurrence);
                EXPECT_TRUE(chosen == 0 || (chosen > 0 && chosen < linia.VariantCount()));
                for (const int variant : {-3, -1, 0, 1, 2, 9, 10}) {
                    EXPECT_GE(linia.OffsetAtStop(variant, stopNumber, occurrence), -1);
                    CheckListing(linia, variant, occurrence, reached);
                }
                // Day -1 and kDayTypeCount lie just outside the valid types. The loop comes after
                // the listings because they set the passage that Departures uses.
                for (DayType day = -1; day <= kDayTypeCount; ++day)
                    CheckDepartures(linia, linia.LineRecordData(), day, reached);
            }
            for (int variant = -2; variant <= 11; ++variant)
                CheckLastStop(linia, variant, reached);
            // A broken rule could be reported again for a great many combinations, so the test
            // ends at the first stop that shows a failure.
            if (HasFailure())
                return;
        }
    }

    // Without these checks the run would also pass if, for example, no line had been loaded and
    // the listings were all empty.
    EXPECT_GT(reached.linesLoaded, 0);
    EXPECT_GT(reached.linesMissing, 0);
    EXPECT_GT(reached.stopsMissing, 0);
    EXPECT_GT(reached.placeholders, 0);
    EXPECT_GT(reached.linesAtStops, 0);
    EXPECT_GT(reached.servedListings, 0);
    EXPECT_GT(reached.departures, 0);
    EXPECT_GT(reached.lastStops, 0);
}
