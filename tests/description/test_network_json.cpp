// The readable description of a network, both ways: canonical texts, the
// hand-written forms, files that come back byte for byte, every fault named
// by its place, and the demo network of Tarnel.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>
#include <variant>

#include "description/json_layout.h"
#include "description/network_json.h"
#include "network/network_read.h"
#include "tests/support/fixture.h"
#include "tests/support/sample_network.h"

// Holds the JSON description of a network to its promises from several sides. Texts are read into
// a network and written again, networks pass through the binary files and back, and small edits of
// a valid text must fail with a message that names the place. Two pairs of routines are compared:
// writing text directly against laying out the JSON value, and reading text directly against
// reading through that value. The direct reader may decline a text by returning no network, but
// what it does return has to equal the other reader's result. Networks are built or changed afresh
// for each case, so cases do not affect one another.
TEST(Description, CanonicalTextReadsBackToItself)
{
    // Polish letters throughout; the notes as lines; a stop named by number
    // where two stops share a name would be ambiguous (not here).
    const std::string text = R"({
  "version": "3.2",
  "date": "2024-09-02",
  "notes": ["Rozkład jazdy Tarnela", "Łódź, Świebodzin, Żółta"],
  "marks": [
    {"letter": "n", "text": "kurs niskopodłogowy"},
    null,
    {"letter": "ł", "text": "kurs łączony"}
  ],
  "stopFile": {"version": "3.1", "date": "2024-08-20"},
  "stops": [
    {"number": 5, "name": "Łąkowa"},
    {"number": 6, "name": "Rynek"},
    {"number": 7, "name": "Rynek Główny", "lines": [3, 12]}
  ],
  "lines": [
    {
      "number": 12,
      "name": "12",
      "endStops": "Łąkowa - Rynek Główny",
      "notes": "Objazd ulicą Źródlaną",
      "route": [
        ["Łąkowa",          0, "-",   0],
        ["Rynek",           2, "-", "-"],
        ["Rynek Główny",    4,   0,   3],
        ["Rynek",        null,   3, "-"],
        ["Łąkowa",       null,   5]
      ],
      "departures": {
        "workdays": ["5:05", "5:15 b", "6:05 a nł", "6:20 c", "24:10 b"],
        "saturdays": [],
        "sundays": ["9:00 c ł"],
        "holidays": []
      }
    },
    {
      "number": 3,
      "name": "3",
      "route": [
        ["Rynek Główny", 0],
        ["Łąkowa",       6]
      ],
      "departures": {"workdays": ["7:00"], "saturdays": [], "sundays": [], "holidays": []}
    }
  ]
}
)";
    const Network network = NetworkFromJsonText(text);
    // The comparison is by characters, so it covers key order, the padding that lines up the route
    // cells and the choice between one line and several, not just the values.
    EXPECT_EQ(NetworkToJsonText(network), text);

    // The texts are Windows-1250 bytes in the files.
    EXPECT_EQ(network.stops[0].name, "\xA3\xB9kowa");
    // The lines of the array are joined with CR LF. The literal is split after \xB3 and \xF3
    // because the letters that follow, a and d, are hex digits and would be taken into the escape.
    EXPECT_EQ(network.header.notes, "Rozk\xB3"
                                    "ad jazdy Tarnela\r\n\xA3\xF3"
                                    "d\x9F, \x8Cwiebodzin, \xAF\xF3\xB3ta");
    EXPECT_EQ(network.header.marks[2], (MarkData{'\xB3', "kurs \xB3\xB9"
                                                         "czony"}));
    // The null keeps its place as an empty entry. The letter ł therefore stays at index 2 and has
    // the mask 0x04, not 0x02.
    EXPECT_EQ(network.header.marks[1], MarkData{});
    EXPECT_EQ(network.stopHeader->versionMinor, 1);
    // The stopFile object gives a version and a date but no notes, and the stop header then takes
    // the notes of the main header.
    EXPECT_EQ(network.stopHeader->notes, network.header.notes);

    const LineData& line = network.lines[0];
    EXPECT_EQ(line.route, (std::vector<std::int32_t>{5, 6, 7, 6, 5}));
    // The text has one row per route stop, the network one row per variant, so the cells are
    // transposed. A "-" becomes -2, and null or a missing last cell ends the variant. Variant c
    // reads 0, "-", 3, "-" down the rows and has no cell in the fifth, so it holds four values
    // while the route has five stops.
    EXPECT_EQ(line.variants, (std::vector<std::vector<std::int32_t>>{{0, 2, 4}, {-2, -2, 0, 3, 5}, {0, -2, 3, -2}}));
    // The third argument is the variant index and the fourth the mark bits. "6:05 a nł" gives
    // variant 0 and 0x01 | 0x04 = 0x05; the a has to be written there because marks follow it.
    // "24:10 b" keeps hour 24 and does not wrap to 0.
    EXPECT_EQ(line.departures[0],
              (std::vector<HourEntry>{At(5, 5), At(5, 15, 1), At(6, 5, 0, 0x05), At(6, 20, 2), At(24, 10, 1)}));
    EXPECT_EQ(line.departures[2], (std::vector<HourEntry>{At(9, 0, 2, 0x04)}));
    // Stops without a list get the lines whose routes call there, in file order.
    EXPECT_EQ(network.stops[0].lines, (std::vector<std::int32_t>{12, 3}));
    EXPECT_EQ(network.stops[1].lines, (std::vector<std::int32_t>{12}));
    // The routes would give 12 before 3. The order 3, 12 was written in the stop's own list and is
    // kept, which is why that list also has to reappear in the text.
    EXPECT_EQ(network.stops[2].lines, (std::vector<std::int32_t>{3, 12}));
}

// Reads one loosely written text and compares what is written from it with the canonical form, so
// every tolerated spelling is checked for having exactly one output.
TEST(Description, HandWrittenFormsBecomeCanonical)
{
    // Route stops by number, the variant a spelled out, upper-case variant
    // letters, an hour with a leading zero, marks in any order, a stop list
    // that is what the routes give anyway, absent tables.
    const Network network = NetworkFromJsonText(R"({
  "marks": [{"letter": "n", "text": "niskopodłogowy"}, {"letter": "s", "text": "szkolny"}],
  "stops": [{"number": 1, "name": "Rynek", "lines": [4]}, {"number": 2, "name": "Polna"}],
  "lines": [{"number": 4, "name": "4", "notes": ["jedna linia"],
             "route": [[1, 0, "-"], [2, 3, 0], [1, null, 4]],
             "departures": {"workdays": ["07:05 a", "7:20 B", "7:35 a sn"]}}]
})");
    // The input has no version or date, so the defaults 1.0 and 2002-01-01 appear. The mark
    // letters "sn" come out as "ns", in the order of the marks table, since a departure stores
    // them as bits and not as a sequence. The stop list [4] disappears because the routes yield
    // the same list, and a notes array of one line becomes a plain string.
    EXPECT_EQ(NetworkToJsonText(network), R"({
  "version": "1.0",
  "date": "2002-01-01",
  "marks": [
    {"letter": "n", "text": "niskopodłogowy"},
    {"letter": "s", "text": "szkolny"}
  ],
  "stops": [
    {"number": 1, "name": "Rynek"},
    {"number": 2, "name": "Polna"}
  ],
  "lines": [
    {
      "number": 4,
      "name": "4",
      "notes": "jedna linia",
      "route": [
        ["Rynek",    0, "-"],
        ["Polna",    3,   0],
        ["Rynek", null,   4]
      ],
      "departures": {
        "workdays": ["7:05", "7:20 b", "7:35 a ns"],
        "saturdays": [],
        "sundays": [],
        "holidays": []
      }
    }
  ]
}
)");
    // A variant's row that ends (null) and one that passes the rest ("-") are kept apart.
    EXPECT_EQ(network.lines[0].variants, (std::vector<std::vector<std::int32_t>>{{0, 3}, {-2, 0, 4}}));
}

// Compares the encoded files and not the networks, so a difference that matters only in the stored
// bytes is caught too. The text is made from decoded files, as it would be for files that already
// exist.
TEST(Description, FilesMadeByBuildComeBackByteForByte)
{
    // files → description → files, for the fixture and for one with every
    // list at its capacity.
    Network full = SampleNetwork();
    LineData& line = full.lines[0];
    line.route.clear();
    // Alternating between stops 6 and 5 fills the route to its limit without needing that many
    // different stops.
    for (int p = 0; p < kMaxRouteStops; ++p)
        line.route.push_back(p % 2 ? 5 : 6);
    line.variants.assign(kVariantRows, std::vector<std::int32_t>(kMaxRouteStops, kNotServed));
    // Variant v serves route stop v at minute v and passes all the others. Each variant needs one
    // served stop, because the reader refuses a variant that serves none.
    for (int v = 0; v < kVariantRows; ++v)
        line.variants[static_cast<std::size_t>(v)][static_cast<std::size_t>(v)] = v;
    // Spreads the departures over all variants: minutes 0 to 5 give index 0, and 54 to 59 give
    // index 9, the last of the ten a line can have.
    for (auto& table : line.departures)
        for (HourEntry& entry : table)
            entry.variant = static_cast<std::uint8_t>(entry.minute / 6);
    // With line 3, 99 lines call at stop 7, and its list is derived.
    for (std::int32_t number = 100; number < 100 + kMaxStopLines - 1; ++number)
        full.lines.push_back(MakeLine(number, {7}, {{0}}));
    full.stops[2].lines.clear();

    // Every byte but NUL in a name and in notes: they decode to characters
    // that encode back to the same bytes.
    Network bytes = SampleNetwork();
    std::string all;
    // The counter is an int because a char could not reach 256 and the loop would not end. The
    // result is 255 bytes long, which fits both the 300 characters of a name and the 500 of the
    // notes.
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    bytes.stops[3].name = all;
    bytes.lines[1].notes = all;
    // A lone CR, a lone LF and a closing CR LF: the first two must not be taken for the line
    // separator, and the last must not lose the empty line after it.
    bytes.header.notes = "a\rb\nc\r\n";

    for (const Network& network : {SampleNetwork(), full, bytes}) {
        const Files files = FilesOf(network);
        const std::string text = NetworkToJsonText(DecodeNetwork(files.lines, files.stops));
        const Files again = FilesOf(NetworkFromJsonText(text));
        EXPECT_EQ(again.lines, files.lines);
        EXPECT_EQ(again.stops, files.stops);
    }
}

// LinesCallingAt, which answers for one stop, serves as the reference for LinesCallingEachStop,
// which answers for all stops in one pass.
TEST(Description, LinesOfEveryStopAtOnceAreThoseOfEachStop)
{
    // Routes that pass a stop twice, two records of one line number apart in
    // the file, and a line of the same number before it.
    auto line = [](std::int32_t number, std::vector<std::int32_t> route) {
        LineData data;
        data.number = number;
        data.route = std::move(route);
        return data;
    };
    const std::vector<std::vector<LineData>> cases = {
        {},
        {line(1, {5, 6, 5}), line(2, {6, 7}), line(3, {7, 5, 7})},
        {line(4, {5, 6}), line(1, {6, 5}), line(4, {7, 6, 7}), line(2, {5}), line(1, {7})},
        {line(9, {5}), line(9, {5}), line(8, {5, 5})},
    };
    for (const auto& lines : cases) {
        const StopLines all = LinesCallingEachStop(lines);
        // No route calls at stop 8. A stop that is absent from the map counts as one with an empty
        // list, so the map need not hold an entry for it.
        for (const std::int32_t stop : {5, 6, 7, 8}) {
            const auto it = all.find(stop);
            EXPECT_EQ(it == all.end() ? std::vector<std::int32_t>() : it->second, LinesCallingAt(lines, stop))
                << "stop " << stop;
        }
    }
}

// Each case changes a fresh sample network, and the direct text is then compared with the layout
// of its JSON value. A new layout rule has to be made in both writers, or a case here fails.
TEST(Description, TextWrittenDirectlyIsTheLaidOutDescription)
{
    // The text is written without the JSON value of the stops and the lines;
    // it must be the value laid out, in every form the layout takes.
    std::vector<std::pair<std::string, std::function<void(Network&)>>> cases = {
        {"sample", [](Network&) {}},
        {"a name too long for one line, with quotes and a backslash",
         [](Network& n) {
             // The quote and the backslash each take two characters once escaped, so the written
             // name is longer than the stored one.
             n.stops[0].name = std::string(120, 'x') + "\"\\";
             n.lines[0].name = "\x8Cl\xB9ska \"7\"";
         }},
        {"names that are not ASCII, one that fits by its columns but not its bytes",
         [](Network& n) {
             n.stops[1].name = "\xAF\xF3\xB3wia";
             // These are 60 characters, but ł takes two bytes in UTF-8, so the text has 90 bytes.
             // A writer that measured bytes could wrap a line that the layout keeps whole.
             n.stops[3].name = std::string(30, '\xB3') + std::string(30, 'a');
         }},
        {"a name of two stops, a route naming them by number", [](Network& n) { n.stops[1].name = n.stops[0].name; }},
        {"a stop's own lines, short and wrapped",
         [](Network& n) {
             n.stops[0].lines = {1, 3};
             // Sixty numbers of five digits, with their separators, come to about 420 columns, far
             // more than a short list.
             n.stops[1].lines.assign(60, 12345);
         }},
        {"a route stop no stop has, a short variant, cells not served",
         [](Network& n) {
             // With no stop of this number there is no name to look up, so the writer has to
             // manage without one.
             n.lines[0].route.push_back(99999);
             // Cuts the variants to two cells at most, so they end before the route does. The
             // minimum matters: a plain resize to 2 would lengthen a shorter variant with cells of
             // 0, which are served stops.
             for (auto& cells : n.lines[0].variants)
                 cells.resize(std::min(cells.size(), std::size_t{2}));
             // A variant whose last cell is not served must show "-" there, which differs from the
             // null of a variant that has already ended.
             n.lines[0].variants[0].push_back(kNotServed);
         }},
        {"departures on one line, none, and wrapped",
         [](Network& n) {
             // The minimum leaves an empty table empty, where resize(1) would add a departure at
             // 0:00.
             for (auto& table : n.lines[0].departures)
                 table.resize(std::min(table.size(), std::size_t{1}));
             n.lines[1].departures[0].clear();
             // At nine columns or so for each quoted time and its separator, 200 departures need
             // many lines.
             n.lines[1].departures[1].assign(200, HourEntry{23, 59, 0, 0});
         }},
        {"texts and notes of a line",
         [](Network& n) {
             n.lines[0].endStops = "Rynek - \xAF\xF3\xB3wia";
             n.lines[0].routeDescription = std::string(200, 'r');
             n.lines[0].notes = "first\r\nsecond";
             n.lines[1].notes = "one \"line\"\ttab";
         }},
        {"a mark letter that JSON escapes, minutes and cells no writer makes",
         [](Network& n) {
             // Mark 1 gets a quote as its letter, and 0x03 below puts that mark on a departure.
             // The quote must then be escaped inside the departure's string as well as in the
             // marks table.
             n.header.marks[1] = {'"', "cudzys\xB3\xF3w"};
             n.lines[0].departures[0][0].marks = 0x03;
             // Hour 200 and minute 120 fit the fields but are no time of day. They show that both
             // writers print three digits alike, and neither is expected to refuse them.
             n.lines[0].departures[0][1] = HourEntry{200, 120, 1, 0};
             // Neither a minute nor the value for a stop not served, so both writers must treat an
             // unexpected negative cell the same way.
             n.lines[0].variants[1][0] = -7;
         }},
        {"two stops of one number, the second named by its own name",
         [](Network& n) { n.stops.push_back(MakeStop(n.stops[0].number, "Inna", {12})); }},
        {"an empty route",
         [](Network& n) {
             // Without a route there are no variants, and a departure would then name a variant
             // the line does not have, which is refused when writing. The tables are therefore
             // emptied too.
             n.lines[1].route.clear();
             n.lines[1].variants.clear();
             for (auto& table : n.lines[1].departures)
                 table.clear();
         }},
        {"no lines", [](Network& n) { n.lines.clear(); }},
        {"no stops", [](Network& n) { n.stops.clear(); }},
    };
    for (const auto& [name, change] : cases) {
        Network network = SampleNetwork();
        change(network);
        EXPECT_EQ(NetworkToJsonText(network), LayOutJson(NetworkToJson(network))) << name;
    }
}

// A departure is written with letters, so a variant index or mark bit without a letter cannot be
// put into text. Both writers have to throw rather than leave it out.
TEST(Description, WhatItCannotSayIsRefusedWhenWriting)
{
    Network network = SampleNetwork();
    network.lines[1].departures[2][0].variant = 4;  // line 3 has variant a only
    // EXPECT_THROW checks the type of the exception only. The inner catch compares the message and
    // throws again, so that the outer check still sees the exception.
    EXPECT_THROW(
        {
            try {
                NetworkToJson(network);
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "line 3 sundays[0]: variant index 4 names no variant of the line");
                throw;
            }
        },
        std::runtime_error);
    // The direct writer must give the very same message as the writer of the value, including the
    // line, the day and the position in the table.
    EXPECT_THROW(
        {
            try {
                NetworkToJsonText(network);
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "line 3 sundays[0]: variant index 4 names no variant of the line");
                throw;
            }
        },
        std::runtime_error);

    network = SampleNetwork();
    // 0x02 is the bit of marks[1], which is empty in the sample network, so there is no letter to
    // write.
    network.lines[1].departures[2][0].marks = 0x02;  // mark bit 1 has no entry
    EXPECT_THROW(NetworkToJson(network), std::runtime_error);
    EXPECT_THROW(NetworkToJsonText(network), std::runtime_error);
}

namespace {

// One edit of the valid description and the message it must cause. The name becomes part of the
// test's name, so it has to be unique and made of letters, digits or underscores.
struct DescriptionFault {
    std::string name;
    std::string from;  // a piece of kSmallDescription
    std::string to;    // what it becomes
    std::string message;
};

// GoogleTest prints a parameter through this operator. Without it the report would show the struct
// in a far less readable form.
std::ostream& operator<<(std::ostream& out, const DescriptionFault& fault)
{
    return out << fault.name;
}

// The start shared by many of the messages. It ends with a space, so it does not fit those that
// continue with a dot or a colon, such as "lines[0].number:"; these are spelled out.
const std::string kLine = "lines[0] (line 12) ";

// Limits are passed by one where possible. Notes of 400 and 99 characters plus two for the line
// break make 501; three route rows plus 97 make 100; 50 repeated departures and one more make 51.
// Lengths count characters, so 301 times ł is 301 and not 602. The syntax error at column 13 is
// the comma right after the bracket. When a limit or the small description changes, these pieces
// and numbers change with it.
std::vector<DescriptionFault> DescriptionFaults()
{
    return {
        {"Syntax", R"("stops": [)", R"("stops": [,)", "not valid JSON: parse error at line 4, column 13: syntax error"},
        {"NumberBeyondAnyDouble", R"("number": 12)", R"("number": 1e999)",
         "not valid JSON: number overflow parsing '1e999'"},
        {"UnknownKey", R"("name": "12")", R"("name": "12", "endstops": "x")",
         "lines[0] (line 12): unknown key \"endstops\" (known keys: number, name, endStops, routeDescription, notes, "
         "route, departures)"},
        // A long value is named by its start and its length.
        {"LongUnknownKey", R"("name": "12")", "\"name\": \"12\", \"" + std::string(5000, 'k') + "\": 1",
         "lines[0] (line 12): unknown key \"" + std::string(40, 'k') + "…\" (5000 bytes) (known keys: "},
        {"NumberAsText", R"("number": 12)", R"("number": "12")",
         "lines[0].number: must be a whole number, not the string \"12\""},
        {"NumberZero", R"("number": 12)", R"("number": 0)", "lines[0].number: 0 is out of range 1 to 2147483647"},
        {"DuplicateStopNumber", R"({"number": 2, "name")", R"({"number": 1, "name")",
         "stops[1] (stop 1) number: stop 1 is already \"Rynek\""},
        {"DuplicateStopName", R"("name": "Łąkowa")", R"("name": "Rynek")",
         "stops[1] (stop 2) name: \"Rynek\" is already the name of stop 1; a stop is found by its name, so names "
         "are unique"},
        {"NameTooLong", R"("name": "Łąkowa")", "\"name\": \"" + Repeat("ł", 301) + "\"",
         "stops[1] (stop 2) name: is 301 characters long; its field holds 300"},
        {"NoWindows1250Form", R"("name": "Łąkowa")", R"("name": "Łąkowa Ж")",
         "stops[1] (stop 2) name: the character \"Ж\" (U+0416) has no Windows-1250 form"},
        {"NotesTooLong", R"("name": "12",)",
         "\"name\": \"12\", \"notes\": [\"" + Repeat("ś", 400) + "\", \"" + Repeat("x", 99) + "\"],",
         kLine + "notes: is 501 characters long; its field holds 500"},
        {"UnknownStopName", R"(["Łąkowa", 3, 0])", R"(["Łąkówka", 3, 0])",
         kLine + "route[1]: there is no stop named \"Łąkówka\""},
        {"UnknownStopNumber", R"(["Łąkowa", 3, 0])", R"([9, 3, 0])", kLine + "route[1]: there is no stop 9"},
        {"DecreasingMinutes", R"(["Rynek", 0, "-"])", R"(["Rynek", 5, "-"])",
         kLine + "route[1] (Łąkowa) variant a: 3 minutes is less than 5 at route[0]; a variant's minutes never "
                 "decrease along the route"},
        {"CellAfterTheEnd", R"(["Rynek", null, 3]])", R"(["Rynek", null, 3], ["Łąkowa", 7, 5]])",
         kLine + "route[3] (Łąkowa) variant a: the variant has ended at route[2], so no cell may follow; write "
                 "\"-\" where it passes a stop without serving it"},
        {"NoCellAtTheFirstStop", R"(["Rynek", 0, "-"])", R"(["Rynek", 0, null])",
         kLine + "route[0] (Rynek) variant b: the first stop needs a cell of every variant; write \"-\" if the "
                 "variant does not serve it"},
        {"MoreCellsThanVariants", R"(["Łąkowa", 3, 0])", R"(["Łąkowa", 3, 0, 1])",
         kLine + "route[1]: has 3 variant cells, but the first row gives the line 2 variants (a to b)"},
        {"NegativeMinutes", R"(["Łąkowa", 3, 0])", R"(["Łąkowa", 3, -2])",
         kLine + "route[1] (Łąkowa) variant b: must be minutes from the run's departure (0 to 1439), \"-\" where "
                 "the variant passes without serving the stop, or null where its row ends; not the number -2"},
        {"VariantServesNothing", R"(["Łąkowa", 3, 0], ["Rynek", null, 3])",
         R"(["Łąkowa", 3, "-"], ["Rynek", null, "-"])", kLine + "route: variant b serves no stop"},
        {"TooManyVariants", R"(["Rynek", 0, "-"])", R"(["Rynek", 0, "-", 0, 0, 0, 0, 0, 0, 0, 0, 0])",
         kLine + "route[0]: 11 variants; a line has at most 10 (a to j)"},
        {"RouteTooLong", R"(["Rynek", null, 3]])",
         R"(["Rynek", null, 3])" + Repeat(R"(, ["Rynek", null, 3])", 97) + "]",
         kLine + "route: 100 stops on the route; at most 99 fit"},
        {"BadMinute", R"("7:05")", R"("7:65")", kLine + "departures.workdays[0] \"7:65\": the minute must be 00 to 59"},
        {"HourThirty", R"("7:05")", R"("30:05")",
         kLine + "departures.workdays[0] \"30:05\": the hour must be 0 to 29 (24 to 29 for runs after midnight)"},
        {"NotATime", R"("7:05")", R"("7.05")",
         kLine + "departures.workdays[0] \"7.05\": must be a time, then optionally the variant letter, then "
                 "optionally mark letters, as in \"7:05\", \"7:05 b\" or \"7:05 b ns\""},
        // Long enough to exhaust the stack of a backtracking pattern match.
        {"DepartureFarTooLong", R"("7:05")", "\"7:05 a " + Repeat("n", 100000) + "\"",
         kLine + "departures.workdays[0]: is 100007 characters long; a departure such as \"7:05 b ns\" takes at "
                 "most 64"},
        {"UnknownVariant", R"("7:20 b n")", R"("7:20 d n")",
         kLine + "departures.workdays[1] \"7:20 d n\": unknown variant \"d\"; the line has variants a to b"},
        {"UnknownMark", R"("7:20 b n")", R"("7:20 b nś")",
         kLine + "departures.workdays[1] \"7:20 b nś\": unknown mark \"ś\"; the marks table has no such letter"},
        {"TooManyDepartures", R"("workdays": [)",
         R"("holidays": [)" + Repeat(R"("7:05", )", 50) + R"("7:05"], "workdays": [)",
         kLine + "departures.holidays: 51 departures; at most 50 fit"},
        {"UnknownDayType", R"("workdays": [)", R"("weekdays": [)",
         kLine + "departures: unknown key \"weekdays\" (known keys: workdays, saturdays, sundays, holidays)"},
        {"DuplicateMarkLetter", R"("niskopodłogowy"})", R"("niskopodłogowy"}, {"letter": "n", "text": "nocny"})",
         "marks[1].letter: \"n\" is already the letter of marks[0]"},
        {"MarkLetterTooLong", R"({"letter": "n")", R"({"letter": "nn")", "marks[0].letter: must be one character"},
        {"TooManyMarks", R"([{"letter": "n", "text": "niskopodłogowy"}])",
         R"([null, null, null, null, null, null, null, null, null])", "marks: 9 marks; at most 8 fit"},
        {"NotADate", R"("2024-09-02")", R"("2024-02-30")", "date: \"2024-02-30\" is not a date"},
        {"BadVersion", R"("1.0")", R"("1")",
         "version: must be a string \"major.minor\" such as \"3.2\", not the string \"1\""},
        {"StopListsUnknownLine", R"({"number": 1, "name": "Rynek"})",
         R"({"number": 1, "name": "Rynek", "lines": [12, 4]})", "stops[0] (stop 1) lines[1]: there is no line 4"},
        {"DuplicateLine", R"("departures": {"workdays": ["7:05", "7:20 b n"]}})",
         R"("departures": {}}, {"number": 12, "name": "12b", "route": [["Rynek", 0]]})",
         "lines[1] (line 12) number: line 12 is already there"},
    };
}

// Empty, since it serves just to tie the parameter type to the tests below.
class DescriptionFaultTest : public ::testing::TestWithParam<DescriptionFault> {};

}  // namespace

// If the unedited description were refused, the faults would be reported for the wrong reason, so
// this is the first failure to look at.
TEST(Description, BaseOfTheFaultsIsValid)
{
    EXPECT_NO_THROW(NetworkFromJsonText(kSmallDescription));
}

TEST_P(DescriptionFaultTest, NamesThePlace)
{
    const DescriptionFault& fault = GetParam();
    std::string text = kSmallDescription;
    // Only the first occurrence is replaced, so a piece that appears more than once has to be
    // chosen with its surroundings.
    const std::size_t at = text.find(fault.from);
    // Stops here when the small description no longer contains the piece. Otherwise replace would
    // throw std::out_of_range, which is not a std::runtime_error and would hide the cause.
    ASSERT_NE(at, std::string::npos) << fault.from;
    text.replace(at, fault.from.size(), fault.to);
    // The reading straight from the text leaves every fault to the reader of
    // the JSON value, which names it.
    EXPECT_FALSE(NetworkFromJsonTextDirect(text));
    try {
        NetworkFromJsonText(text);
        // FAIL records the failure and returns without throwing, so the handler below does not
        // receive it.
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        // The whole message, but for what the JSON library adds after a syntax error's place.
        EXPECT_TRUE(std::string(error.what()).starts_with(fault.message)) << error.what();
    }
}

// The generator names the tests after the faults, where the default would be a running index.
INSTANTIATE_TEST_SUITE_P(Description, DescriptionFaultTest, ::testing::ValuesIn(DescriptionFaults()),
                         [](const auto& test) { return test.param.name; });

namespace {

std::string DemoText()
{
    // The path is a macro supplied from outside this source when it is compiled.
    return ReadText(TRB_DEMO_DESCRIPTION);
}

// What the reader of the JSON value alone makes of a text: the network, or the fault it names.
std::variant<Network, std::string> ReadByValue(const std::string& text)
{
    // The parser's exceptions derive from std::exception and not from std::runtime_error, so the
    // wider type is caught. Syntax errors and faults in the content thus both end as text.
    try {
        return NetworkFromJson(nlohmann::ordered_json::parse(text));
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
}

// Forms that people write: keys in another order, escapes, stops named by
// number, a stop's lines given, spaces between the words of a departure.
const std::string kHandWritten = R"({"marks": [{"letter": "n", "text": "n"}, {"letter": "s", "text": "s"}],
  "stops": [{"name": "R\u0079nek", "number": 1, "lines": [4]}, {"number": 2, "name": "Polna\u0141"}],
  "lines": [{"number": 4, "name": "4", "notes": ["a", "b"],
             "route": [[1, 0, "-"], ["Polna\u0141", 3, 0], ["Rynek", null, 4], [2, null]],
             "departures": {"holidays": [], "workdays": ["07:05 a", "7:20 B", "7:35  a   sn"]}}]})";

}  // namespace

// Texts that the direct reader must take itself. A result without a network is a failure here,
// although NetworkFromJsonText would still get the right answer by way of the value.
TEST(Description, DirectReadingGivesTheNetworkOfTheValue)
{
    // Read straight from the text: what trbdat writes, with escapes, and the
    // hand-written forms.
    Network escapes = SampleNetwork();
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    escapes.stops[3].name = all;
    // The quote, the backslash and the control characters that have short JSON escapes, with a
    // slash among them, which JSON allows both escaped and plain.
    escapes.lines[1].notes = "\"\\/\b\f\n\r\t";
    const std::vector<std::string> texts = {
        kSmallDescription, NetworkToJsonText(SampleNetwork()), NetworkToJsonText(escapes), kHandWritten, "{}",
        DemoText(),
    };
    for (const std::string& text : texts) {
        const std::optional<Network> direct = NetworkFromJsonTextDirect(text);
        const auto byValue = ReadByValue(text);
        // The streamed message is evaluated only when the assertion fails, and then the variant
        // does hold the string, so std::get does not throw.
        ASSERT_TRUE(std::holds_alternative<Network>(byValue)) << std::get<std::string>(byValue);
        ASSERT_TRUE(direct) << text;
        EXPECT_EQ(*direct, std::get<Network>(byValue)) << text;
    }
}

// The counterpart of the test above: the texts are valid, the direct reader must decline them, and
// NetworkFromJsonText must still return the network that the value gives.
TEST(Description, FormsLeftToTheReaderOfTheValueReadAsBefore)
{
    // Valid texts that the reading straight from the text does not take.
    const std::string stops = R"("stops": [{"number": 1, "name": "Rynek"}, {"number": 2, "name": "Łąkowa"}],)";
    const std::string route = R"("route": [["Rynek", 0, "-"], ["Łąkowa", 3, 0], ["Rynek", null, 3]],)";
    // Besides the changes of order there are a second version, the number -0, a name given twice
    // and a UTF-8 byte order mark. A key moved to the end of its object loses its comma, which is
    // what the shortened substr is for.
    const std::vector<std::pair<std::string, std::string>> changes = {
        {stops + "\n  \"lines\": [", "\"lines\": ["},  // the lines before the stops
        {R"("lines": [)", R"("version": "1.1", "lines": [)"},
        {route + "\n    \"departures\": {\"workdays\": [\"7:05\", \"7:20 b n\"]}",
         "\"departures\": {\"workdays\": [\"7:05\", \"7:20 b n\"]},\n    " + route.substr(0, route.size() - 1)},
        {R"(["Rynek", 0, "-"])", R"(["Rynek", -0, "-"])"},
        {R"("name": "12")", R"("name": "1", "name": "12")"},
        {"{\n", "\xEF\xBB\xBF{\n"},
    };
    for (const auto& [from, to] : changes) {
        std::string text = kSmallDescription;
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // Applies to the first change alone, which took the stops out. They go back in before the
        // last closing brace, and so after the lines that refer to them.
        if (from.starts_with(stops))
            text.insert(text.rfind('}'), ",\n  " + stops.substr(0, stops.size() - 1) + "\n");
        const auto byValue = ReadByValue(text);
        ASSERT_TRUE(std::holds_alternative<Network>(byValue)) << text << std::get<std::string>(byValue);
        EXPECT_FALSE(NetworkFromJsonTextDirect(text)) << text;
        EXPECT_EQ(NetworkFromJsonText(text), std::get<Network>(byValue)) << text;
    }
}

// A text that the value reader accepts and the direct reader declines is allowed and is not
// counted. What may not happen is a network from a text the other refuses, or a different network.
TEST(Description, DirectReadingAgreesWhateverCharacterChanges)
{
    // Every character of two descriptions dropped or replaced in turn: where
    // the reader of the value refuses the text, the direct reading gives it
    // up; where the direct reading gives a network, it is that reader's.
    std::size_t taken = 0, refused = 0;
    for (const std::string& base : {kSmallDescription, kHandWritten}) {
        for (std::size_t at = 0; at < base.size(); ++at) {
            // The empty string drops the byte. \x01 is a control character that JSON strings may
            // not hold raw, and \xC5 begins a two-byte UTF-8 character, so it often leaves a
            // broken sequence. The steps go by bytes, so they also cut ł and its like in half.
            for (const char* with : {"", " ", "0", "9", "\"", ",", "[", "]", "}", "n", "-", "\\", "\x01", "\xC5"}) {
                std::string text = base;
                text.replace(at, 1, with);
                const std::optional<Network> direct = NetworkFromJsonTextDirect(text);
                const auto byValue = ReadByValue(text);
                if (std::holds_alternative<std::string>(byValue)) {
                    ++refused;
                    EXPECT_FALSE(direct) << text;
                } else if (direct) {
                    ++taken;
                    EXPECT_EQ(*direct, std::get<Network>(byValue)) << text;
                }
            }
        }
    }
    // Many of each.
    EXPECT_GT(taken, 500u);
    EXPECT_GT(refused, 500u);
}

TEST(DemoNetwork, IsCanonicalAndComesBackByteForByte)
{
    const std::string text = DemoText();
    ASSERT_FALSE(text.empty());
    const Network network = NetworkFromJsonText(text);
    EXPECT_EQ(NetworkToJsonText(network), text);
    const Files files = FilesOf(network);
    // Compares whole networks after a pass through the binary files, where the check above
    // compares text.
    EXPECT_EQ(DecodeNetwork(files.lines, files.stops), network);
}

// Guards the demo data, not the program: when the description is edited, it must go on offering
// the cases checked here. Most are gathered over all lines and tested after the loop, so one line
// that shows a case is enough.
TEST(DemoNetwork, ExercisesWhatTheProgramShows)
{
    const Network network = NetworkFromJsonText(DemoText());
    EXPECT_GE(network.stops.size(), 110u);
    EXPECT_GE(network.lines.size(), 18u);
    EXPECT_NE(network.header.notes.find("\r\n"), std::string::npos);
    EXPECT_TRUE(network.stopHeader.has_value());

    // Every Polish letter, small and capital, in some stop name.
    std::string names;
    for (const StopData& stop : network.stops)
        names += stop.name;
    // Nine small letters and three capitals as Windows-1250 bytes. A std::string is used because
    // looping over the literal itself would include its closing NUL, which would be searched for
    // as well. The casts in the message print \xB9 as 185 and not as a raw byte.
    for (const char letter : std::string("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA3\x8C\xAF"))  // ąćęłńóśźż ŁŚŻ
        EXPECT_NE(names.find(letter), std::string::npos) << static_cast<int>(static_cast<unsigned char>(letter));

    int twoWay = 0, loops = 0;
    std::array<bool, kDayTypeCount> fullTable{};
    bool noHolidays = false, bit7 = false, afterMidnight = false;
    for (const LineData& line : network.lines) {
        SCOPED_TRACE("line " + std::to_string(line.number));
        EXPECT_GE(line.variants.size(), 2u);
        EXPECT_LE(line.variants.size(), 4u);
        const std::set<std::int32_t> distinct(line.route.begin(), line.route.end());
        // Counts a route with more than two repeated calls. Out and back over six stops has 11
        // positions and 6 distinct stops, and 8 < 11 counts; a ring of five stops has 6 positions,
        // and 7 < 6 does not.
        twoWay += distinct.size() + 2 < line.route.size();
        // A loop ends where it began but does not read the same backwards. The route 5, 6, 7, 6, 5
        // equals its reverse and is therefore out and back, not a loop.
        loops += line.route.front() == line.route.back() &&
                 !std::equal(line.route.begin(), line.route.end(), line.route.rbegin());
        for (DayType day = 0; day < kDayTypeCount; ++day) {
            const auto& table = line.departures[static_cast<std::size_t>(day)];
            // The flag is kept per day type and joined over the lines, so the full tables may
            // belong to different lines.
            fullTable[static_cast<std::size_t>(day)] |= table.size() == static_cast<std::size_t>(DayTableCapacity(day));
            // The nearest departure relies on the stored order being the order of times.
            EXPECT_TRUE(std::is_sorted(table.begin(), table.end(), [](const HourEntry& a, const HourEntry& b) {
                // Hours run past 23, so 24:10 is 1450 and sorts after 23:59, which is 1439. Two
                // departures at the same time are accepted.
                return a.hour * 60 + a.minute < b.hour * 60 + b.minute;
            })) << kDayKeys[day];
            for (const HourEntry& entry : table) {
                // 0x80 is the bit of the eighth and last mark, the one at the edge of the byte.
                bit7 |= (entry.marks & 0x80) != 0;
                afterMidnight |= entry.hour >= 24;
            }
        }
        // Index 3 is the holidays and 0 the workdays. The second condition keeps a line without
        // any workday service from counting.
        noHolidays |= line.departures[3].empty() && !line.departures[0].empty();
    }
    EXPECT_GE(twoWay, static_cast<int>(network.lines.size()) / 2);
    EXPECT_GE(loops, 1);
    EXPECT_EQ(fullTable, (std::array<bool, kDayTypeCount>{true, true, true, true}));
    EXPECT_TRUE(noHolidays);
    EXPECT_TRUE(bit7);
    EXPECT_TRUE(afterMidnight);
}
