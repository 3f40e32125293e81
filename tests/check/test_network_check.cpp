// The check of a pair of timetable files: every broken rule that the program
// relies on, in plain words, with the file, the record and the place.
#include <gtest/gtest.h>

#include "check/network_check.h"
#include "tests/support/fixture.h"

namespace {

// Stops 1 Rynek and 2 Łąkowa. Line 12:
//   route:  1  2  1
//   a:      0  3
//   b:      -  0  3
// working days 7:05 a and 7:20 b with mark 0 (n).
Network Base()
{
    Network network;
    network.header.marks[0] = {'n', "niskopod\xB3ogowy"};
    // Names are held in the files' own bytes, Windows-1250: A3 B9 is "Łą". The report gives them
    // in UTF-8, so the NotAnOffset case expects C5 81 C4 85 for the same two letters.
    network.stops = {MakeStop(1, "Rynek", {12}), MakeStop(2, "\xA3\xB9kowa", {12})};
    // The cells are minutes from the start of the variant, with -2 for a stop it does not serve.
    // The end of a row is the position after its last cell: variant a ends at 2, variant b at 3,
    // and the route at 3 as well, so both rows fit.
    LineData line = MakeLine(12, {1, 2, 1}, {{0, 3}, {-2, 0, 3}});
    // After the hour and minute come the variant, counted from 0, and the marks as bits: 1 is
    // variant b, and 0x01 is bit 0, which stands for marks[0]. Left out, they mean variant a and
    // no marks.
    line.departures[0] = {At(7, 5), At(7, 20, 1, 0x01)};
    network.lines = {line};
    return network;
}

using Bytes = std::vector<std::uint8_t>;

// One way of spoiling the valid pair of files, and what the check must say of it. The two
// functions work at different stages: spoil changes the network before it is turned into bytes,
// spoilBytes changes the finished bytes, for damage such as a wrong magic text or a file cut
// short. Either may be null, and is then skipped.
struct CheckCase {
    const char* name;
    void (*spoil)(Network& network);
    void (*spoilBytes)(Bytes& lines, Bytes& stops);
    // The whole report, in order. A case must also list the faults that follow from its damage:
    // renumbering stop 2 to 1 gives a number used twice and a route position whose stop is gone.
    std::vector<std::string> faults;
};

// GoogleTest prints a parameter through this operator, so a failing case is shown by its name and
// not as raw bytes.
std::ostream& operator<<(std::ostream& out, const CheckCase& c)
{
    return out << c.name;
}

// Holds no state, as each case builds its own network. The plain TESTs named NetworkCheck do not
// use this class: TEST takes the word only as a name, and the cases run under the prefix Faults.
class NetworkCheck : public ::testing::TestWithParam<CheckCase> {};

// The openings of the messages about the line and about the first stop, with records counted from
// 1. They quote the number and the name, so they fit only while a case leaves those as Base() made
// them.
const std::string kLine = "l.dat record 1 (line 12 \"12\"): ";
const std::string kRynek = "p.dat record 1 (stop 1 \"Rynek\"): ";

// Returns a reference, so that a case changes the network itself and not a copy. The network must
// have at least one line.
LineData& Line(Network& network)
{
    return network.lines[0];
}

}  // namespace

TEST(NetworkCheck, ValidFilesHaveNoFaults)
{
    const Network network = Base();
    // The two names only label the messages here; the contents come from the two byte vectors.
    EXPECT_EQ(CheckNetworkFiles(LineFileBytes(network), StopFileBytes(network), "l.dat", "p.dat"),
              std::vector<std::string>{});
    // The same through files on disk.
    TempDir dir;
    WriteNetwork(network, dir.Path());
    EXPECT_EQ(CheckNetworkFiles(dir.Path() / "l.dat", dir.Path() / "p.dat"), std::vector<std::string>{});
    // A file that cannot be read is an exception, not a fault in the list.
    EXPECT_THROW(CheckNetworkFiles(dir.Path() / "x.dat", dir.Path() / "p.dat"), std::runtime_error);
}

TEST_P(NetworkCheck, ReportsEveryFault)
{
    // A fresh network for each case, so no damage carries over to the next.
    Network network = Base();
    if (GetParam().spoil)
        GetParam().spoil(network);
    // Must stand between the two stages: a change to the network made after this would not reach
    // the bytes.
    Bytes lines = LineFileBytes(network), stops = StopFileBytes(network);
    if (GetParam().spoilBytes)
        GetParam().spoilBytes(lines, stops);
    // Compares the complete lists, so a fault too many, one missing or two in another order fails
    // as well as a wrong text.
    EXPECT_EQ(CheckNetworkFiles(lines, stops, "l.dat", "p.dat"), GetParam().faults);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, NetworkCheck,
    ::testing::Values(
        // Records that the other file lacks.
        CheckCase{"RouteStopMissing",
                  [](Network& n) { Line(n).route[1] = 9; },
                  nullptr,
                  {kLine + "route position 1 holds stop 9, which p.dat does not have"}},
        CheckCase{"StopListsMissingLine",
                  [](Network& n) {
                      n.stops[0].lines = {12, 40};
                  },
                  nullptr,
                  {kRynek + "its list of lines names line 40, which l.dat does not have"}},
        CheckCase{"RouteHoldsNoStopNumber",
                  [](Network& n) { Line(n).route[2] = -2; },
                  nullptr,
                  {kLine + "route position 2 holds -2, which is not a stop number"}},
        // Rows without their end, or past the route's.
        CheckCase{"RowWithoutEnd",
                  [](Network& n) {
                      // The route is made as long as it can be, 99 stops and its end, so that the
                      // long row is not also reported as running past a route of three stops.
                      Line(n).route.assign(99, 1);
                      // 100 values fill the row and leave no cell for the -1. They are all 5
                      // because equal minutes are allowed, while falling ones would add a fault.
                      Line(n).variants[0].assign(100, 5);
                  },
                  nullptr,
                  {kLine + "variant a has no end (-1) in its 100 cells"}},
        CheckCase{"RowPastTheRoute",
                  [](Network& n) {
                      // Four cells, positions 0 to 3, put the row's end at 4, while the route of
                      // three stops ends at 3.
                      Line(n).variants[0] = {0, 3, 4, 5};
                  },
                  nullptr,
                  {kLine + "variant a runs past the end of the route: its row ends at position 4, the route at 3"}},
        CheckCase{"RouteWithoutEnd",
                  [](Network& n) { Line(n).route.assign(100, 1); },
                  nullptr,
                  {kLine + "the route has no end (-1) after its first 99 stops; the program shows only those"}},
        CheckCase{"EmptyRoute",
                  [](Network& n) { Line(n).route.clear(); },
                  nullptr,
                  {kLine + "the route has no stops",
                   kLine + "variant a runs past the end of the route: its row ends at position 2, the route at 0",
                   kLine + "variant a serves no stop",
                   kLine + "variant b runs past the end of the route: its row ends at position 3, the route at 0",
                   kLine + "variant b serves no stop"}},
        // Offsets.
        CheckCase{"DecreasingOffsets",
                  [](Network& n) {
                      // The -2 at position 0 is no time and takes no part in the comparison; 3
                      // after 4 is the fault. Position 2 is Rynek again, as the route is 1, 2, 1.
                      Line(n).variants[1] = {-2, 4, 3};
                  },
                  nullptr,
                  {kLine + "variant b, route position 2 (Rynek): 3 minutes is less than 4 at position 1; a variant's "
                           "minutes never decrease along the route"}},
        CheckCase{"NotAnOffset",
                  [](Network& n) {
                      // Although -5 is also less than the 0 before it, just this one fault is
                      // expected, and none about decreasing minutes.
                      Line(n).variants[0] = {0, -5};
                  },
                  nullptr,
                  {kLine + "variant a, route position 1 (\xC5\x81\xC4\x85kowa): -5 is neither minutes nor -2 (not "
                           "served) nor -1 (the end)"}},
        CheckCase{"ServesNothing",
                  [](Network& n) {
                      // A row of nothing but -2 is still a variant that exists, so the 7:20
                      // departure of variant b is not reported as well.
                      Line(n).variants[1] = {-2, -2};
                  },
                  nullptr,
                  {kLine + "variant b serves no stop"}},
        // Variants.
        CheckCase{"NoVariantA",
                  [](Network& n) { Line(n).variants.clear(); },
                  nullptr,
                  {kLine + "variant a is absent (its first cell is -1); every line needs it",
                   kLine + "working-day departure 1 (7:05): it is of variant a, which the line does not have, so the "
                           "program never shows it",
                   kLine + "working-day departure 2 (7:20): it is of variant b, which the line does not have, so the "
                           "program never shows it"}},
        CheckCase{"FilledAfterAbsent",
                  [](Network& n) {
                      // A first cell of -1 makes variant c absent, and the row after it becomes
                      // variant d, which is cut off by that gap.
                      Line(n).variants.push_back({-1});
                      Line(n).variants.push_back({0});
                  },
                  nullptr,
                  {kLine + "variant d is filled, but variant c before it is absent, so the program never shows it"}},
        // Departures.
        CheckCase{"AbsentVariant",
                  [](Network& n) { Line(n).departures[1] = {At(9, 0, 2)}; },
                  nullptr,
                  {kLine + "Saturday departure 1 (9:00): it is of variant c, which the line does not have, so the "
                           "program never shows it"}},
        CheckCase{"VariantPastJ",
                  [](Network& n) { Line(n).departures[3] = {At(9, 0, 12)}; },
                  nullptr,
                  {kLine + "holiday departure 1 (9:00): it is of variant #12, which the line does not have, so the "
                           "program never shows it"}},
        CheckCase{"OutOfOrder",
                  [](Network& n) { std::swap(Line(n).departures[0][0], Line(n).departures[0][1]); },
                  nullptr,
                  {kLine + "working-day departure 2 (7:05): it comes after a later departure; the nearest departure "
                           "relies on the order of the times"}},
        CheckCase{"BadTime",
                  [](Network& n) {
                      // Hour 30 would end the table and not be a bad time, so the cases start at
                      // 31. 31:00 breaks the rule for the hour alone, 32:60 those for the hour and
                      // the minute, which makes three faults from two departures. The times rise,
                      // so no fault about their order joins them.
                      Line(n).departures[2] = {At(31, 0), At(32, 60)};
                  },
                  nullptr,
                  {kLine + "Sunday departure 1 (31:00): the hour must be 0 to 29 (30 ends the table)",
                   kLine + "Sunday departure 2 (32:60): the hour must be 0 to 29 (30 ends the table)",
                   kLine + "Sunday departure 2 (32:60): the minute must be 0 to 59"}},
        CheckCase{"MarkWithoutLetter",
                  [](Network& n) { Line(n).departures[0][0].marks = 0x04; },
                  nullptr,
                  {kLine + "working-day departure 1 (7:05): it carries mark 2, which the mark table of l.dat leaves "
                           "without a letter"}},
        // Numbers and names.
        CheckCase{"StopNumberTwice",
                  [](Network& n) { n.stops[1].number = 1; },
                  nullptr,
                  {"p.dat record 2: stop 1 is already record 1; the program finds only the first",
                   kLine + "route position 1 holds stop 2, which p.dat does not have"}},
        CheckCase{"StopNameTwice",
                  [](Network& n) { n.stops[1].name = "Rynek"; },
                  nullptr,
                  {"p.dat record 2: the name \"Rynek\" is already that of record 1; the program finds stops by name, "
                   "so it reaches only the first"}},
        CheckCase{"LineTwice",
                  [](Network& n) { n.lines.push_back(n.lines[0]); },
                  nullptr,
                  {"l.dat record 2: line 12 is already record 1; the program finds only the first"}},
        CheckCase{"NotPositive",
                  [](Network& n) { n.stops.push_back(MakeStop(0, "Zero")); },
                  nullptr,
                  {"p.dat record 3 (stop 0 \"Zero\"): the stop number 0 is not positive"}},
        CheckCase{"TooManyLinesAtAStop",
                  [](Network& n) { n.stops[0].lines.assign(100, 12); },
                  nullptr,
                  {kRynek + "its list of lines has no end (-1) after the first 99 entries; the program lists only "
                            "those"}},
        // Headers and records cut short.
        CheckCase{"Magic",
                  nullptr,
                  [](Bytes& lines, Bytes&) { lines[0] = 'X'; },
                  {"l.dat: not a line file: its magic text is \"XRB Plik Linii     - Vostan 2001\", not \"TRB Plik "
                   "Linii     - Vostan 2001\""}},
        CheckCase{"FormatVersion",
                  nullptr,
                  [](Bytes&, Bytes& stops) { stops[36] = 3; },
                  {"p.dat: format version 3; the program reads version 2 only"}},
        CheckCase{"CutShort",
                  nullptr,
                  [](Bytes&, Bytes& stops) { stops.resize(stops.size() - 4); },
                  {"p.dat: 700 bytes after the last whole record of 704 bytes; the program reads them as one more "
                   "record, cut short"}},
        CheckCase{"NoHeader",
                  nullptr,
                  [](Bytes&, Bytes& stops) { stops.resize(10); },
                  {"p.dat: 10 bytes, shorter than the 1888-byte header",
                   kLine + "route position 0 holds stop 1, which p.dat does not have",
                   kLine + "route position 1 holds stop 2, which p.dat does not have",
                   kLine + "route position 2 holds stop 1, which p.dat does not have"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(NetworkCheck, ReportsAsItGoesAndCountsWhatIsPastTheFirstOfAKind)
{
    // 1,203 stop records numbered 0: as many stop numbers that are not
    // positive, and 1,202 stop numbers given twice. Of each kind the first
    // thousand are reported; a line after them counts the rest.
    Network network = Base();
    // Base() has two stops, so "Zero 0" is record 3 and "Zero 1" record 4. The number in the name
    // keeps the names distinct; equal ones would add faults of a third kind.
    for (int i = 0; i < 1203; ++i)
        network.stops.push_back(MakeStop(0, "Zero " + std::to_string(i)));
    const Bytes lines = LineFileBytes(network), stops = StopFileBytes(network);
    const struct {
        std::size_t shown;
        const char* notPositive;
        const char* twice;
    } cases[] = {{1000, "203", "202"}, {1, "1,202", "1,201"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        std::vector<std::string> report;
        // This form hands over each line through the callback and returns the number of faults.
        const std::size_t faults = CheckNetworkFiles(
            lines, stops, "l.dat", "p.dat", [&report](const std::string& line) { report.push_back(line); }, c.shown);
        // 1,203 + 1,202, whatever the limit: the faults not written out are counted too, while the
        // closing lines are not.
        EXPECT_EQ(faults, 2405U);
        // Two kinds with the limit's number of lines each, and one closing line for each kind:
        // 2,002 lines, or 4 with a limit of 1. ASSERT, as the lines below index into the report.
        ASSERT_EQ(report.size(), 2 * c.shown + 2);
        // Record 3 is the first to hold number 0, so the first repeat is record 4.
        EXPECT_EQ(report[0], "p.dat record 4: stop 0 is already record 3; the program finds only the first");
        // The numbers given twice fill the places before this one, so the first number that is not
        // positive stands at index 1000, or at 1 with the small limit.
        EXPECT_EQ(report[c.shown], "p.dat record 3 (stop 0 \"Zero 0\"): the stop number 0 is not positive");
        // The closing lines come after the faults of both kinds, and in the opposite order: first
        // the numbers that are not positive, then those given twice.
        EXPECT_EQ(report[2 * c.shown], std::string("\u2026 and ") + c.notPositive +
                                           " more faults of this kind (a stop number that is not positive)");
        EXPECT_EQ(report[2 * c.shown + 1],
                  std::string("\u2026 and ") + c.twice + " more faults of this kind (a stop number given twice)");
    }
}
