// Fuzzer of the data layer: whatever l.dat and p.dat hold (behind a header
// that passes its check or not, since the user may answer Yes and run on
// files that failed it), every operation that the windows call must give a
// defined answer within the limits the windows rely on: the file accessor,
// the line timetable on every line, stop, passage, variant and day type the
// files yield, the connection search between their stops, and the printed
// sheet's data. The record accessors assert on their indexes, and this
// build keeps assertions on. The same files also go through trbdat dump,
// which may refuse them, but only with an error that says why.
//
// The work per input is bounded (a few lines, a few stops per line, a few
// passages and variants), so that one input runs in milliseconds.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "description/network_json.h"
#include "fuzz/data_input.h"
#include "fuzz/fuzz_support.h"
#include "network/network.h"
#include "network/network_read.h"
#include "print/arkusz.h"
#include "print/parametry.h"
#include "search/polaczenia.h"
#include "timetable/errors.h"
#include "timetable/marks.h"
#include "timetable/obiekty.h"
#include "timetable/plik.h"

namespace {

constexpr int kMaxLines = 4;          // lines loaded per input, by file position
constexpr int kMaxStopRecords = 4;    // stop records whose numbers are tried, by file position
constexpr int kMaxStopsPerLine = 3;   // stops of a line's route made current
constexpr int kMaxSheetsPerLine = 2;  // stops of a line whose printed sheet is built
constexpr int kMaxOtherStops = 2;     // stops of the stop file made current on every line
constexpr int kMaxNamesLookedUp = 16;
constexpr int kMaxSearchStops = 3;  // stops paired with each other for the connection search

// The bytes of the input that choose the departures of a rebuilt sheet: the
// stop file's part, which the fuzzer changes anyway.
std::span<const std::uint8_t> g_choice;

// The numbers of the records at the first positions of a file.
std::vector<std::int32_t> LineNumbers(const TPlik& plik)
{
    std::vector<std::int32_t> numbers;
    LineRecord line;
    for (int n = 1; n <= kMaxLines && plik.ReadLineRecord(n, line) == TPlik::ResultFound; ++n)
        if (std::find(numbers.begin(), numbers.end(), line.LineNumber()) == numbers.end())
            numbers.push_back(line.LineNumber());
    return numbers;
}

std::vector<std::int32_t> StopNumbers(const TPlik& plik)
{
    std::vector<std::int32_t> numbers;
    StopRecord stop;
    for (int n = 1; n <= kMaxStopRecords && plik.ReadStopRecord(n, stop) == TPlik::ResultFound; ++n)
        if (std::find(numbers.begin(), numbers.end(), stop.StopNumber()) == numbers.end())
            numbers.push_back(stop.StopNumber());
    return numbers;
}

// A number that no line record (or stop record) carries.
std::int32_t MissingLine(const TPlik& plik)
{
    LineRecord line;
    std::int32_t number = std::numeric_limits<std::int32_t>::min();
    while (plik.FindLine(number, line) == TPlik::ResultFound)
        ++number;
    return number;
}

std::int32_t MissingStop(const TPlik& plik)
{
    StopRecord stop;
    std::int32_t number = std::numeric_limits<std::int32_t>::min();
    while (plik.FindStop(number, stop) == TPlik::ResultFound)
        ++number;
    return number;
}

// Every stop name in the stop list is found again by its name, as a click on it does.
void ExerciseStopList(const TPlik& plik)
{
    std::vector<std::string> names;
    FillStopList(names, plik);
    StopRecord stop;
    for (std::size_t i = 0; i < names.size() && i < kMaxNamesLookedUp; ++i) {
        FUZZ_CHECK(names[i].size() <= StopRecord::kNameWidth);
        FUZZ_CHECK(plik.FindStopByName(names[i], stop) == TPlik::ResultFound);
        FUZZ_CHECK(stop.Name() == names[i]);
    }
    // No stop has a name longer than its field.
    FUZZ_CHECK(plik.FindStopByName(std::string(StopRecord::kNameWidth + 1, 'x'), stop) == TPlik::ResultMissing);
}

void CheckRouteListing(const TLinia& linia, std::span<const ListaPrzys> rows, int asked, int variant,
                       const RouteListingInfo& info)
{
    FUZZ_CHECK(rows.size() <= static_cast<std::size_t>(kRouteSlots));
    if (asked == -1)
        FUZZ_CHECK(variant >= 0 && variant < std::max(1, linia.VariantCount()));
    else
        FUZZ_CHECK(variant == asked);
    FUZZ_CHECK(linia.CurrentVariant() == variant);
    FUZZ_CHECK(info.chosenRow >= -1 && info.chosenRow < static_cast<int>(rows.size()));
    if (info.chosenRow >= 0)
        FUZZ_CHECK(rows[static_cast<std::size_t>(info.chosenRow)].positionState == kAtStop);
    if (info.served)
        FUZZ_CHECK(info.chosenRow >= 0);
    FUZZ_CHECK(info.occurrenceCount == linia.CountOccurrences());
    for (const ListaPrzys& row : rows) {
        FUZZ_CHECK(row.positionState == kBeforeStop || row.positionState == kAfterStop || row.positionState == kAtStop);
        FUZZ_CHECK(info.served || row.positionState == kBeforeStop);
        FUZZ_CHECK(row.occurrence >= 1 && row.occurrence <= kRouteSlots);
        FUZZ_CHECK(row.stopName == linia.StopName(row.stopNumber));
        // The route panel's hint moves a departure by a row's minutes (back
        // over midnight when they are negative).
        HourEntry departure{0, 0, 0, 0};
        ShiftTime(departure, row.minutes);
        FUZZ_CHECK(departure.hour < 24 && departure.minute < 60);
    }
}

void CheckDepartures(const TLinia& linia, DayType day, std::span<const HourEntry> departures)
{
    FUZZ_CHECK(departures.size() <= static_cast<std::size_t>(DayTableCapacity(day)));
    for (const HourEntry& entry : departures) {
        FUZZ_CHECK(entry.hour < 24 && entry.minute < 60);
        FUZZ_CHECK(entry.variant < linia.VariantCount());
    }
}

void ExerciseLastStops(const TLinia& linia)
{
    for (int v = -1; v <= kVariantRows; ++v) {
        std::string name = "untouched";
        std::int32_t stop = -12345;
        int occurrence = -12345;
        linia.LastStopOfVariant(v, name, stop, occurrence);
        if (v < 0 || v >= linia.VariantCount()) {
            FUZZ_CHECK(occurrence == -1 && stop == -12345 && name == "untouched");
        } else {
            FUZZ_CHECK(occurrence >= 1 && occurrence <= kRouteSlots);
            FUZZ_CHECK(name == linia.StopName(stop));
        }
    }
}

// The passages worth asking for: the first, the last and one past it.
std::set<int> Occurrences(const TLinia& linia)
{
    const int count = linia.CountOccurrences();
    FUZZ_CHECK(count >= 0 && count <= kMaxRouteStops);
    return {1, count, count + 1};
}

// The sheet, then the sheet of the departures that the input's choice bits
// leave chosen (a bit per departure, taken round).
void ExerciseSheet(TLinia& linia, const FileHeader& header, std::span<const std::uint8_t> choice)
{
    TArkusz sheet(BindParametry(linia, header, {}, {}, 0));
    sheet.PrepareSheet();
    std::array<int, kDayTypeCount> counts{};
    auto checkTables = [&sheet] {
        const std::size_t destinations = sheet.DestinationLegend().size();
        FUZZ_CHECK(destinations <= static_cast<std::size_t>(kVariantRows));
        for (std::size_t i = 0; i < destinations; ++i)
            FUZZ_CHECK(sheet.DestinationLegend()[i].destination == i);
        for (DayType day = 0; day < kDayTypeCount; ++day) {
            FUZZ_CHECK(sheet.SheetCount(day) <= sheet.HourCount(day));
            for (const ListaGodzin& entry : sheet.SheetTable(day)) {
                FUZZ_CHECK(entry.destination < destinations);
                FUZZ_CHECK(entry.letter == 'a' + entry.destination);
                FUZZ_CHECK(entry.hour < 24 && entry.minute < 60);
                FUZZ_CHECK(entry.marks.size() <= static_cast<std::size_t>(kMarkCount));
            }
        }
        FUZZ_CHECK(sheet.SheetTable(-1).empty() && sheet.SheetTable(kDayTypeCount).empty());
        FUZZ_CHECK(sheet.HourCount(-1) == 0 && sheet.HourCount(kDayTypeCount) == 0);
    };
    for (DayType day = 0; day < kDayTypeCount; ++day) {
        counts[static_cast<std::size_t>(day)] = sheet.HourCount(day);
        FUZZ_CHECK(sheet.SheetCount(day) == sheet.HourCount(day));
        FUZZ_CHECK(sheet.ChooserTexts(day).size() == static_cast<std::size_t>(sheet.HourCount(day)));
        FUZZ_CHECK(sheet.HourSelection(day).size() == static_cast<std::size_t>(sheet.HourCount(day)));
    }
    checkTables();

    std::size_t bit = 0;
    for (DayType day = 0; day < kDayTypeCount; ++day)
        for (std::uint8_t& chosen : sheet.HourSelection(day)) {
            chosen = choice.empty() ? 0 : choice[bit / 8 % choice.size()] >> bit % 8 & 1;
            ++bit;
        }
    sheet.RebuildSheet();
    for (DayType day = 0; day < kDayTypeCount; ++day) {
        const std::span<const std::uint8_t> selection = sheet.HourSelection(day);
        FUZZ_CHECK(sheet.HourCount(day) == counts[static_cast<std::size_t>(day)]);
        FUZZ_CHECK(sheet.SheetCount(day) == std::count(selection.begin(), selection.end(), 1));
    }
    checkTables();
}

// Everything the windows ask of the line timetable about its current line
// and stop: passages, variants, departures of every day type, last stops,
// and the sheet.
void ExerciseCurrentStop(TLinia& linia, const FileHeader& header, bool withSheet)
{
    const std::int32_t stop = linia.CurrentStop();
    for (int occurrence : Occurrences(linia)) {
        const int chosen = linia.ChooseVariant(occurrence);
        FUZZ_CHECK(chosen >= 0 && chosen < std::max(1, linia.VariantCount()));
        for (int v = -1; v <= kVariantRows; ++v)
            FUZZ_CHECK(linia.OffsetAtStop(v, stop, occurrence) >= -1);

        RouteListingInfo info;
        int variant = -1;
        const std::span<const ListaPrzys> rows = linia.RouteListing(variant, occurrence, info);
        CheckRouteListing(linia, rows, -1, variant, info);
        FUZZ_CHECK(variant == chosen);
        FUZZ_CHECK(linia.CurrentOccurrence() == occurrence);
        for (DayType day = 0; day < kDayTypeCount; ++day)
            CheckDepartures(linia, day, linia.Departures(day));
    }
    // Day types that name no table give nothing.
    FUZZ_CHECK(linia.Departures(-1).empty() && linia.Departures(kDayTypeCount).empty());

    // Every variant, present or not, at the first passage.
    for (int v = -2; v <= kVariantRows; ++v) {
        RouteListingInfo info;
        int variant = v;
        const std::span<const ListaPrzys> rows = linia.RouteListing(variant, 1, info);
        CheckRouteListing(linia, rows, v, variant, info);
    }
    ExerciseLastStops(linia);

    // The sheet of the first passage, as the print window is opened on it.
    if (withSheet) {
        int variant = -1;
        RouteListingInfo info;
        linia.RouteListing(variant, 1, info);
        ExerciseSheet(linia, header, g_choice);
    }

    std::vector<ElementListyLinii> lines;
    linia.LinesAtCurrentStop(lines);
    FUZZ_CHECK(lines.size() <= static_cast<std::size_t>(kMaxStopLines));
}

// The distinct stops of the loaded line's route, in route order, and the given others.
std::vector<std::int32_t> StopsToVisit(const TLinia& linia, const std::vector<std::int32_t>& others)
{
    std::vector<std::int32_t> stops;
    const LineRecord& line = linia.LineRecordData();
    for (int p = 0; p < linia.RouteStopCount() && static_cast<int>(stops.size()) < kMaxStopsPerLine; ++p)
        if (std::find(stops.begin(), stops.end(), line.RouteStop(p)) == stops.end())
            stops.push_back(line.RouteStop(p));
    for (std::size_t i = 0; i < others.size() && i < kMaxOtherStops; ++i)
        if (const std::int32_t stop = others[i]; std::find(stops.begin(), stops.end(), stop) == stops.end())
            stops.push_back(stop);
    return stops;
}

void ExerciseLine(TLinia& linia, const TPlik& plik, const FileHeader& header, std::int32_t lineNumber,
                  const std::vector<std::int32_t>& otherStops)
{
    LineRecord record;
    const bool exists = plik.FindLine(lineNumber, record) == TPlik::ResultFound;
    try {
        linia.LoadLine(lineNumber);
        FUZZ_CHECK(exists && linia.CurrentLineNumber() == lineNumber);
    } catch (const EBrakDanych&) {
        FUZZ_CHECK(!exists);
        FUZZ_CHECK(linia.RouteStopCount() == 0 && linia.VariantCount() == 0);
    }
    FUZZ_CHECK(linia.RouteStopCount() <= kMaxRouteStops);
    FUZZ_CHECK(linia.VariantCount() <= kVariantRows);
    FUZZ_CHECK(static_cast<int>(linia.RouteNames().size()) == linia.RouteStopCount());

    int sheets = 0;
    for (const std::int32_t stop : StopsToVisit(linia, otherStops)) {
        StopRecord found;
        const bool stopExists = plik.FindStop(stop, found) == TPlik::ResultFound;
        const std::int32_t before = linia.CurrentStop();
        try {
            linia.SetStop(stop);
            FUZZ_CHECK(stopExists && linia.CurrentStop() == stop);
            FUZZ_CHECK(linia.CurrentOccurrence() == 1 && linia.CurrentVariant() == 0);
        } catch (const EBrakDanych&) {
            // The previous stop stays; the operations below still run on it.
            FUZZ_CHECK(!stopExists && linia.CurrentStop() == before);
        }
        ExerciseCurrentStop(linia, header, sheets++ < kMaxSheetsPerLine);
    }
}

bool SameEntry(const ElementListyLinii& a, const ElementListyLinii& b)
{
    return a.lineNumber == b.lineNumber && a.lineName == b.lineName && a.routeDescription == b.routeDescription &&
           a.endStops == b.endStops;
}

void ExerciseLinesAtStops(const TPlik& plik, const std::vector<std::int32_t>& stops)
{
    std::vector<ElementListyLinii> kept;  // written over from stop to stop
    for (const std::int32_t stop : stops) {
        std::vector<ElementListyLinii> lines;
        LinesAtStop(stop, lines, plik);
        FUZZ_CHECK(lines.size() <= static_cast<std::size_t>(kMaxStopLines));
        ListLinesAtStop(stop, kept, plik);
        FUZZ_CHECK(std::equal(kept.begin(), kept.end(), lines.begin(), lines.end(), SameEntry));
    }
    std::vector<ElementListyLinii> lines;
    try {
        LinesAtStop(MissingStop(plik), lines, plik);
        FUZZ_CHECK(false);
    } catch (const EBrakDanych&) {
        FUZZ_CHECK(lines.empty());
    }
}

void ExerciseSearch(const TPlik& plik, const std::vector<std::int32_t>& stops)
{
    std::vector<StopRecord> records;
    for (const std::int32_t number : stops) {
        StopRecord record;
        if (static_cast<int>(records.size()) < kMaxSearchStops && plik.FindStop(number, record) == TPlik::ResultFound)
            records.push_back(record);
    }
    std::vector<Znalezione> kept;  // written over from search to search
    for (const StopRecord& start : records)
        for (const StopRecord& destination : records) {
            const std::vector<Znalezione> found = FindDirectConnections(plik, start, destination);
            FUZZ_CHECK(found.size() <= static_cast<std::size_t>(kMaxStopLines));
            FindDirectConnections(plik, start, destination, kept);
            FUZZ_CHECK(kept == found);
            if (start.StopNumber() == destination.StopNumber())
                FUZZ_CHECK(found.empty());
            for (const Znalezione& result : found) {
                FUZZ_CHECK(result.variant >= 0 && result.variant < kVariantRows);
                FUZZ_CHECK(result.startOccurrence >= 1 && result.startOccurrence <= kMaxRouteStops);
            }
        }
}

// trbdat dump: the files read back into a network and described. Either may
// refuse with a std::runtime_error; a description that is written reads back
// to the same network, or is refused in the same way.
void ExerciseDump(const DataFiles& files)
{
    try {
        const Network network = DecodeNetwork(files.lineFile, files.stopFile);
        const std::string description = NetworkToJsonText(network);
        FUZZ_CHECK(NetworkFromJsonText(description) == network);
    } catch (const std::runtime_error& error) {
        FUZZ_CHECK(std::string_view(error.what()).size() > 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const DataFiles files = DataFilesFromInput({data, size});
    g_choice = std::span<const std::uint8_t>(files.stopFile).last(std::min<std::size_t>(files.stopFile.size(), 64));
    const std::filesystem::path lineFile = ScratchDirectory() / "l.dat";
    const std::filesystem::path stopFile = ScratchDirectory() / "p.dat";
    WriteBytes(lineFile, files.lineFile);
    WriteBytes(stopFile, files.stopFile);

    TPlik plik(lineFile.string(), stopFile.string());
    // Both headers into one buffer, the stop file's first, as at start-up.
    FileHeader header;
    plik.ReadStopHeader(header);
    plik.ReadLineHeader(header);
    std::string marks = kLongMarksForm;
    MarksText(0xFF, marks, header);

    ExerciseStopList(plik);
    const std::vector<std::int32_t> lines = LineNumbers(plik);
    const std::vector<std::int32_t> stops = StopNumbers(plik);

    // On every line: its route's stops, the stop file's first stop and a stop
    // that is not there (which leaves the previous one current).
    std::vector<std::int32_t> others(stops.begin(), stops.begin() + std::min<std::ptrdiff_t>(1, std::ssize(stops)));
    others.push_back(MissingStop(plik));

    TLinia linia(plik);
    // Before any line or stop, then on each line, then after a failed load.
    ExerciseCurrentStop(linia, header, true);
    for (const std::int32_t line : lines)
        ExerciseLine(linia, plik, header, line, others);
    ExerciseLine(linia, plik, header, MissingLine(plik), others);

    ExerciseLinesAtStops(plik, stops);
    ExerciseSearch(plik, stops);
    ExerciseDump(files);
    return 0;
}
