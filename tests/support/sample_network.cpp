/*
 * Builds the sample networks in memory as plain values, which FilesOf turns into the bytes of the
 * line file and the stop file. Stop names and notes are given as Windows-1250 bytes, while the
 * JSON description is UTF-8 text. Each call returns a fresh network, so a test can change its copy
 * freely.
 */
#include "tests/support/sample_network.h"

#include <fstream>
#include <iterator>

#include "tests/support/fixture.h"

namespace {

// `count` departures ten minutes apart from 5:00, variants taken in turn.
std::vector<HourEntry> Departures(int count, int variants, int marks = 0)
{
    // Six departures fill an hour: with three variants, i = 7 gives 6:10 of variant 1. Only every
    // fourth entry, from the first, carries the marks, so marked and unmarked ones mix.
    std::vector<HourEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(At(5 + i / 6, i % 6 * 10, i % variants, i % 4 == 0 ? marks : 0));
    return entries;
}

}  // namespace

std::string Repeat(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

std::string ReadText(const std::string& file)
{
    // Binary mode keeps CR LF pairs as they are; a file that cannot be opened reads as an empty
    // string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::string& file, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(file, std::ios::binary) << text;
}

Network SampleNetwork()
{
    Network network;
    network.header.versionMajor = 3;
    network.header.versionMinor = 2;
    network.header.issueDay = 2;
    network.header.issueMonth = 9;
    network.header.issueYear = 2024;
    // The literals are split because a hex escape takes in every hex digit after it: the "a" of
    // "ad" would otherwise join \xB3.
    network.header.notes = "Rozk\xB3"
                           "ad jazdy\r\n\xA3\xF3"
                           "d\x9F"
                           " i \x8C"
                           "wiebodzin";
    network.header.marks[0] = {'n', "kurs niskopod\xB3ogowy"};
    network.header.marks[7] = {'\xB3', "kurs \xB3\xB9"
                                       "czony"};
    // Copied after the marks are set, so both headers share them and differ only in version and
    // date.
    network.stopHeader = network.header;
    network.stopHeader->versionMinor = 1;
    network.stopHeader->issueDay = 20;
    network.stopHeader->issueMonth = 8;

    network.stops = {MakeStop(5, "\xA3\xB9kowa", {12, 3}), MakeStop(6, "Rynek", {12}),
                     MakeStop(7, "Rynek G\xB3\xF3wny", {3, 12}), MakeStop(8, "\x8Cwierkowa")};

    // -2 fills a route place that the variant does not serve. The first row is shorter than the
    // route and simply ends.
    LineData line12 = MakeLine(12, {5, 6, 7, 6, 5}, {{0, 2, 4}, {-2, -2, 0, 3, 5}, {0, -2, 3, -2, -2}});
    line12.name = "12 \xAF\xF3\xB3ta";
    line12.notes = "Uwaga: objazd\r\nul. \x8C"
                   "wierkow\xB9";
    // 0x81 sets bits 0 and 7, the two places of the mark table filled above.
    for (DayType day = 0; day < kDayTypeCount; ++day)
        line12.departures[static_cast<std::size_t>(day)] = Departures(DayTableCapacity(day), 3, 0x81);

    // Hours run past 24 to stay on the service day: 24:10 is ten past midnight.
    LineData line3 = MakeLine(3, {7, 5}, {{0, 6}});
    line3.departures[0] = {At(23, 40), At(24, 10, 0, 1), At(29, 59)};
    line3.departures[2] = {At(6, 0)};
    network.lines = {line12, line3};
    return network;
}

// After the stop name, each route row has one column per variant: the first runs 0, 3 outward, the
// second 0, 3 back. "7:20 b n" names the second variant and the mark n.
const std::string kSmallDescription = R"({
  "version": "1.0", "date": "2024-09-02",
  "marks": [{"letter": "n", "text": "niskopodłogowy"}],
  "stops": [{"number": 1, "name": "Rynek"}, {"number": 2, "name": "Łąkowa"}],
  "lines": [{"number": 12, "name": "12",
    "route": [["Rynek", 0, "-"], ["Łąkowa", 3, 0], ["Rynek", null, 3]],
    "departures": {"workdays": ["7:05", "7:20 b n"]}}]
})";

Files FilesOf(const Network& network)
{
    return {LineFileBytes(network), StopFileBytes(network)};
}

Network Network12And7()
{
    // Windows-1250 bytes, as in the files.
    Network network;
    // A mark's index is its bit in a departure: 0b1 below means n, 0b11 both n and x.
    network.header.marks[0] = {'n', "kurs wykonywany autobusem niskopod\xB3ogowym"};
    network.header.marks[1] = {'x', "nie kursuje 24 i 31 grudnia"};
    network.stops = {MakeStop(1, "Rynek", {12}), MakeStop(2, "\xA3\xB9kowa", {12, 7}),
                     MakeStop(3, "Dworzec G\xB3\xF3wny", {7}), MakeStop(4, "Zajezdnia"), MakeStop(9, "P\xEAtla", {12})};
    LineData l12 = MakeLine(12, {1, 2, 9}, {{0, 13, 20}});
    l12.departures[0] = {At(7, 32, 0, 0b1), At(7, 50, 0)};
    LineData l7 = MakeLine(7, {2, 3}, {{0, 20}});
    l7.departures[0] = {At(7, 49, 0, 0b11), At(8, 5, 0)};
    network.lines = {l12, l7};
    return network;
}
