#include "bench/big_network.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#include "timetable/plik.h"
#include "timetable/records.h"

namespace {

// Lines come in groups of up to 99, and each group shares two hubs of its own, so a hub is served
// by at most 99 lines.
constexpr int kLinesPerGroup = 99;
constexpr int kStopsPerLine = 50;     // the city's stops for each of its lines
constexpr int kOrdinaryPerLine = 48;  // each line's stops between its two hubs
// Hub, 48 stops out, the other hub at position 49, the same 48 stops back, and the first hub again
// at position 98. The assertion below ties this to the longest route allowed.
constexpr int kRouteLength = 1 + kOrdinaryPerLine + 1 + kOrdinaryPerLine + 1;
static_assert(kRouteLength == kMaxRouteStops);

// Street names, Windows-1250.
constexpr std::array<const char*, 17> kStreets = {"Rynek",
                                                  "Dworzec G\xB3\xF3wny",
                                                  "\xA3\xB9kowa",
                                                  "\x8Cl\xB9ska",
                                                  "\xAFwirki i Wigury",
                                                  "Ogrodowa",
                                                  "Ko\x9C"
                                                  "ciuszki",
                                                  "Plac Wolno\x9C"
                                                  "ci",
                                                  "Zajezdnia Zatorze",
                                                  "Szpital Miejski",
                                                  "Politechnika",
                                                  "Os. S\xB3oneczne",
                                                  "Cmentarz Komunalny",
                                                  "Kolejowa",
                                                  "Mickiewicza",
                                                  "Piastowska",
                                                  "Targowa"};

std::string StopName(int index)
{
    // The number goes up after each round of the 17 streets, which keeps the names unique: index 0
    // is "Rynek 1" and index 17 is "Rynek 2".
    return std::string(kStreets[static_cast<std::size_t>(index) % kStreets.size()]) + " " +
           std::to_string(index / static_cast<int>(kStreets.size()) + 1);
}

// Whether variant v of line l serves route position p, and where its row
// ends (the first position it does not reach): each line skips and turns at
// places of its own.
bool Serves(int v, int p, int l)
{
    // Shifts the skipping by line. In variant 1, line index 0 skips positions 2, 6 and 10, and
    // line index 1 skips 1, 5 and 9.
    const int q = p + l % 7;
    switch (v) {
    case 1: return q % 4 != 2;
    case 2: return p >= 10 + l % 5;
    case 3: return q % 3 != 1;
    case 5: return p >= 49;
    case 7: return q % 5 != 3;
    case 8: return p >= 20 + l % 9;
    case 9: return q % 2 == 0;
    default: return true;
    }
}

int RowEnd(int v, int l)
{
    switch (v) {
    // Ends after position 49, the second hub, so this variant runs only the outward half; variant
    // 5 in Serves runs only the way back.
    case 4: return 50;
    case 6: return 81 - l % 11;
    case 7: return 91 - l % 6;
    case 8: return 71 + l % 13;
    default: return kRouteLength;
    }
}

std::vector<std::int32_t> VariantRow(int v, int l)
{
    std::vector<std::int32_t> row;
    int first = -1;
    for (int p = 0; p < RowEnd(v, l); ++p) {
        if (!Serves(v, p, l)) {
            row.push_back(kNotServed);
            continue;
        }
        if (first < 0)
            first = p;
        // The offset counts from the first served position, which gets 0, and skipped positions
        // still take up their share. For v = 1 and l = 0 the step is 3, so the row begins 0, 3,
        // kNotServed, 9.
        row.push_back((2 + (v + l) % 3) * (p - first));
    }
    return row;
}

// Full tables, each line's starting and following at times of its own.
std::vector<HourEntry> DepartureTable(DayType day, int l)
{
    static constexpr std::array<int, kDayTypeCount> kStep = {11, 15, 15, 20};
    std::vector<HourEntry> table;
    for (int i = 0; i < DayTableCapacity(day); ++i) {
        // Minutes since midnight, split below into hour and minute. Line index 0 on day type 0
        // starts at 270, which is 4:30, and goes on at 281, which is 4:41.
        const int t = 270 + l % 37 + i * (kStep[static_cast<std::size_t>(day)] + l % 3);
        // The three bits are set independently and can meet: with i and l both 0 the result is
        // 0x85.
        const int marks = ((i + l) % 7 == 0 ? 0x01 : 0) | ((i + l) % 11 == 0 ? 0x04 : 0) | (i % 13 == 0 ? 0x80 : 0);
        table.push_back({static_cast<std::uint8_t>(t / 60), static_cast<std::uint8_t>(t % 60),
                         static_cast<std::uint8_t>((i * 3 + day + l) % kVariantRows),
                         static_cast<std::uint8_t>(marks)});
    }
    return table;
}

}  // namespace

BigNetwork MakeBigNetwork(int stopCount)
{
    if (stopCount < 100)
        throw std::invalid_argument("a city of fewer than 100 stops has no room for its lines");
    // The line file grows with the city: a line for every 50 stops, and at
    // least the 99 lines that call at the busiest stops.
    const int lineCount = std::max(kLinesPerGroup, stopCount / kStopsPerLine);
    // Rounds up, so that a last, partly filled group gets hubs too. For 10,000 stops there are 200
    // lines, (200 + 98) / 99 = 3 groups, 6 hubs and 9,994 ordinary stops.
    const int groups = (lineCount + kLinesPerGroup - 1) / kLinesPerGroup;
    const int hubCount = 2 * groups;
    const int ordinary = stopCount - hubCount;
    // With fewer ordinary stops than one line needs, the modulo below would bring the same stop
    // twice into one direction of a route.
    if (ordinary < kOrdinaryPerLine)
        throw std::invalid_argument("a city too small for its lines");

    BigNetwork big;
    Network& network = big.network;
    network.header.versionMajor = 7;
    network.header.versionMinor = 3;
    network.header.issueDay = 2;
    network.header.issueMonth = 9;
    network.header.issueYear = 2024;
    // The literal is split because a hex escape takes in every hex digit after it, and the "a" and
    // "d" that follow are such digits.
    network.header.notes = "Rozk\xB3"
                           "ad jazdy wygenerowany dla pomiar\xF3w.";
    const std::array<MarkData, kMarkCount> marks = {{{'x', "kurs skr\xF3"
                                                           "cony"},
                                                     {'z', "kurs do zajezdni"},
                                                     {'n', "autobus niskopod\xB3ogowy"},
                                                     {'s', "w dni nauki szkolnej"},
                                                     {'k', "kurs przez Kolejow\xB9"},
                                                     {'p', "w pi\xB9tki"},
                                                     {'t', "tylko w ferie"},
                                                     {'w', "w wakacje"}}};
    network.header.marks = marks;

    // Stop index i has number i + 1; hubs are indexes 0..hubCount - 1.
    std::vector<std::vector<std::int32_t>> linesAt(static_cast<std::size_t>(stopCount));
    std::vector<LineData> lines;
    lines.reserve(static_cast<std::size_t>(lineCount));
    for (int l = 0; l < lineCount; ++l) {
        const int group = l / kLinesPerGroup;
        const int hubStart = 2 * group;
        const int hubEnd = 2 * group + 1;
        std::vector<int> stops;  // stop indexes in route order
        stops.push_back(hubStart);
        // Each line takes the next 48 ordinary stops and wraps round at the end. Where the lines
        // do not get that far, stops stay without a line: at 10,000 stops, 200 * 48 = 9,600 of the
        // 9,994 are served.
        for (int k = 0; k < kOrdinaryPerLine; ++k)
            stops.push_back(hubCount + (l * kOrdinaryPerLine + k) % ordinary);
        stops.push_back(hubEnd);
        // Position 0 holds the hub, so ordinary stop k is at k + 1; counting down from 47 retraces
        // the way out.
        for (int k = kOrdinaryPerLine - 1; k >= 0; --k)
            stops.push_back(stops[static_cast<std::size_t>(k) + 1]);
        stops.push_back(hubStart);

        LineData line;
        line.number = l + 1;
        line.name = std::to_string(line.number);
        line.endStops = StopName(hubStart) + " - " + StopName(hubEnd);
        line.routeDescription = StopName(stops[1]) + ", " + StopName(stops[12]) + ", " + StopName(stops[24]) + ", " +
                                StopName(stops[36]) + ", " + StopName(stops[48]);
        line.notes = "Linia " + line.name +
                     ": kursy oznaczone liter\xB9 z zje\xBF"
                     "d\xBF"
                     "aj\xB9 do zajezdni. W dni wolne od pracy "
                     "rozk\xB3"
                     "ad sobotni lub niedzielny.";
        for (int index : stops) {
            line.route.push_back(index + 1);
            std::vector<std::int32_t>& at = linesAt[static_cast<std::size_t>(index)];
            // A route passes most of its stops twice. Lines are built one at a time in rising
            // number, so looking at the last entry is enough to avoid a duplicate, and each list
            // stays sorted.
            if (at.empty() || at.back() != line.number)
                at.push_back(line.number);
        }
        for (int v = 0; v < kVariantRows; ++v)
            line.variants.push_back(VariantRow(v, l));
        for (DayType day = 0; day < kDayTypeCount; ++day)
            line.departures[static_cast<std::size_t>(day)] = DepartureTable(day, l);
        lines.push_back(std::move(line));
    }

    std::mt19937 random(20240902);
    std::vector<int> stopOrder;
    for (int i = hubCount; i < stopCount; ++i)
        stopOrder.push_back(i);
    std::shuffle(stopOrder.begin(), stopOrder.end(), random);
    std::vector<int> hubs;
    for (int i = 0; i < hubCount; ++i)
        hubs.push_back(i);
    // The hubs go in after the shuffle, so the busiest stops sit in the middle of the list: with
    // 100 stops, 49 ordinary ones come before them.
    stopOrder.insert(stopOrder.begin() + static_cast<std::ptrdiff_t>(stopOrder.size() / 2), hubs.begin(), hubs.end());
    network.stops.reserve(static_cast<std::size_t>(stopCount));
    for (int index : stopOrder) {
        std::vector<std::int32_t>& at = linesAt[static_cast<std::size_t>(index)];
        if (at.size() > static_cast<std::size_t>(kMaxStopLines))
            throw std::logic_error("a stop with more lines than its list takes");
        // Each index occurs once in stopOrder, so its list can be moved out instead of copied.
        network.stops.push_back({index + 1, StopName(index), std::move(at)});
    }

    // A generator of its own makes the line order independent of the stop shuffle: 100 and 200
    // stops both give 99 lines, in the same order.
    std::mt19937 lineRandom(20240903);
    std::shuffle(lines.begin(), lines.end(), lineRandom);
    network.lines = std::move(lines);

    // These rest on numbers and not on list positions, so the shuffles do not affect them: stops 1
    // and 2 are the first group's hubs, and hubCount + 1 is the first ordinary stop.
    big.landmarks = {1, 2, hubCount + 1, 1, 2, StopName(0), StopName(1)};
    return big;
}

// The headers of a sound pair, from the network writer.
static std::vector<char> HeaderOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<char> header(kHeaderSize);
    in.read(header.data(), kHeaderSize);
    return header;
}

void WriteLargestPair(const std::filesystem::path& dir)
{
    Network sample;
    sample.stops = {{1, "Przystanek 1", {}}};
    LineData line;
    line.number = 1;
    line.name = "1";
    line.route = {1};
    line.variants = {{0}};
    sample.lines = {line};
    WriteNetwork(sample, dir);
    const std::vector<char> lineHeader = HeaderOf(dir / "l.dat");
    const std::vector<char> stopHeader = HeaderOf(dir / "p.dat");

    const auto lineRecords = static_cast<std::int32_t>((TPlik::kMaxFileSize - kHeaderSize) / kLineRecordSize);
    const auto stopRecords = static_cast<std::int32_t>((TPlik::kMaxFileSize - kHeaderSize) / kStopRecordSize);
    {
        std::ofstream out(dir / "l.dat", std::ios::binary | std::ios::trunc);
        out.write(lineHeader.data(), kHeaderSize);
        LineRecord record;
        record.bytes.fill(0);
        for (int slot = 0; slot < kRouteSlots; ++slot)
            record.SetRouteStop(slot, slot < kMaxRouteStops ? slot + 1 : kEndOfList);
        for (int v = 0; v < kVariantRows; ++v)
            for (int slot = 0; slot < kRouteSlots; ++slot)
                record.SetCell(v, slot, v < 2 && slot < kMaxRouteStops ? kMaxRouteStops - slot : kEndOfList);
        for (DayType d = 0; d < kDayTypeCount; ++d)
            record.SetHour(d, 0, {kHourEnd, 0, 0, 0});
        for (std::int32_t n = 1; n <= lineRecords; ++n) {
            record.SetLineNumber(n);
            out.write(reinterpret_cast<const char*>(record.bytes.data()), kLineRecordSize);
        }
    }
    {
        std::ofstream out(dir / "p.dat", std::ios::binary | std::ios::trunc);
        out.write(stopHeader.data(), kHeaderSize);
        StopRecord record;
        record.bytes.fill(0);
        record.SetLine(0, kEndOfList);
        for (std::int32_t n = 1; n <= stopRecords; ++n) {
            record.SetStopNumber(n);
            record.SetName("Przystanek " + std::to_string(n));
            out.write(reinterpret_cast<const char*>(record.bytes.data()), kStopRecordSize);
        }
    }
}
