/*
 * Checks a line file and a stop file against the rules of their format and against each other, and
 * hands the faults to a callback as lines of text, up to a limit for each kind. Both headers are
 * looked at first, then the records are indexed by number, and only then are lines and stops
 * checked, since a route names stops and a stop's list names lines. Records are decoded one at a
 * time from the caller's bytes, which must stay in place for the whole run. The entry points
 * differ in taking files or bytes, and in reporting or collecting the lines.
 */
#include "check/network_check.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "network/network_read.h"
#include "text/cp1250.h"
#include "timetable/plik.h"
#include "timetable/records.h"

namespace {

// Indexed by DayType, so the order must stay that of the day tables in a line record.
constexpr const char* kDayNames[kDayTypeCount] = {"working-day", "Saturday", "Sunday", "holiday"};

// File text is in code page 1250 while the messages are UTF-8, so a name has to be converted
// before it is joined into one.
std::string Quoted(const std::string& bytes)
{
    return "\"" + Utf8FromCp1250(bytes) + "\"";
}

// Decodes a record by copying its bytes out. Near the end of the file only the bytes that are
// there are copied, so a last record cut short can still be read. The offset must not lie past the
// end: the subtraction is unsigned and would wrap to a huge length.
template <typename Record>
Record RecordAt(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    Record record;
    const std::size_t length = std::min(Record::kSize, bytes.size() - offset);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), length, record.bytes.begin());
    return record;
}

// The rules of the files, one kind of fault each, with the words that name
// the kind where its faults past the first ones are counted.
enum class Rule {
    // The values index both kRuleNames and the counts in m_found, so a new rule goes before Count
    // and its words go to the same place in kRuleNames.
    HeaderShort,
    Magic,
    FormatVersion,
    BytesAfterLastRecord,
    StopNumber,
    StopListsMissingLine,
    StopListNoEnd,
    LineNumber,
    RouteEmpty,
    RouteNoEnd,
    RouteNotAStop,
    RouteStopMissing,
    VariantAAbsent,
    VariantAfterAbsent,
    VariantNoEnd,
    VariantPastRoute,
    CellNotMinutes,
    MinutesDecrease,
    VariantServesNothing,
    HourRange,
    MinuteRange,
    DepartureVariantMissing,
    MarkWithoutLetter,
    DeparturesOutOfOrder,
    StopNumberTwice,
    StopNameTwice,
    LineNumberTwice,
    Count
};

// The size comes from Rule::Count: too many entries do not compile, but a forgotten one leaves a
// null pointer at the end, which Run would then join into a string.
constexpr const char* kRuleNames[static_cast<std::size_t>(Rule::Count)] = {
    "a file shorter than its header",
    "a file that is not of its kind",
    "another format version",
    "bytes after the last whole record",
    "a stop number that is not positive",
    "a stop's list of lines naming a line without a record",
    "a stop's list of lines without its end",
    "a line number that is not positive",
    "a route without stops",
    "a route without its end",
    "a route position that holds no stop number",
    "a route stop without a record",
    "variant a absent",
    "a variant after an absent one",
    "a variant row without its end",
    "a variant row past the route's end",
    "a cell that is neither minutes nor -2 nor -1",
    "a variant's minutes that decrease along the route",
    "a variant that serves no stop",
    "a departure's hour out of range",
    "a departure's minute out of range",
    "a departure of a variant that the line lacks",
    "a mark without a letter",
    "departures out of the order of their times",
    "a stop number given twice",
    "a stop name given twice",
    "a line number given twice",
};

// 3293000 as "3,293,000".
std::string Grouped(std::size_t n)
{
    std::string digits = std::to_string(n);
    // Works from the right, so that an insertion does not move the places still to come: 3293000
    // has 7 digits, so a comma goes in at 4 (3293,000), then at 1 (3,293,000), and the loop ends
    // with at = 1.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

// One check of one pair of files. The indexes and counts fill up as Run proceeds and are not
// reset, so an object is good for a single Run.
class Checker {
public:
    // The names are kept as copies, but the bytes and the report are only referred to and must
    // outlive the checker.
    Checker(std::span<const std::uint8_t> lineFile, std::span<const std::uint8_t> stopFile, std::string lineName,
            std::string stopName, const FaultReport& report, std::size_t shownPerKind)
        : m_lineFile(lineFile), m_stopFile(stopFile), m_lineName(std::move(lineName)), m_stopName(std::move(stopName)),
          m_report(report), m_shownPerKind(shownPerKind)
    {
    }

    // Reports every fault as it is found, then the count of each kind's
    // faults past the shown ones; returns the number of faults.
    std::size_t Run();

private:
    // The header's faults; false when the records cannot be read at all.
    bool CheckHeader(std::span<const std::uint8_t> bytes, bool lineFile, const std::string& name,
                     std::size_t recordSize);
    void CheckStop(std::size_t n, const StopRecord& stop);
    void CheckLine(std::size_t n, const LineRecord& line);
    // `variants` returns the number of usable variants, which CheckDepartures needs; it must be 0
    // on entry, because the count goes on from it.
    void CheckVariants(const std::string& at, const LineRecord& line, int routeLength, int& variants);
    void CheckDepartures(const std::string& at, const LineRecord& line, int variants);
    // A fault of the rule: its text, made only when it is shown, goes to
    // the report at once, so that nothing of it is kept.
    template <class Text>
    void Fault(Rule rule, Text&& text)
    {
        ++m_faults;
        // The count goes up whether or not the fault is shown. With a limit of 3, counts 0, 1 and
        // 2 are reported and the fourth fault is only counted, for the summary at the end of Run.
        if (m_found[static_cast<std::size_t>(rule)]++ < m_shownPerKind)
            m_report(text());
    }

    std::span<const std::uint8_t> m_lineFile;
    std::span<const std::uint8_t> m_stopFile;
    std::string m_lineName;
    std::string m_stopName;
    // Record n (from 1), read where it stands rather than all copied first.
    LineRecord LineAt(std::size_t n) const
    {
        // Record 1 stands right after the header, record 3 two record sizes further on; n = 0
        // would reach back into the header.
        return RecordAt<LineRecord>(m_lineFile, kHeaderSize + (n - 1) * kLineRecordSize);
    }
    StopRecord StopAt(std::size_t n) const
    {
        return RecordAt<StopRecord>(m_stopFile, kHeaderSize + (n - 1) * kStopRecordSize);
    }

    std::size_t m_lineCount = 0;  // records, the last perhaps cut short
    std::size_t m_stopCount = 0;
    // Used to tell whether a line exists; a number given twice keeps its first record.
    std::unordered_map<std::int32_t, std::size_t> m_lineAt;  // line number → its first record (from 1)
    // Also leads from a stop number in a route to the stop's name for the messages.
    std::unordered_map<std::int32_t, std::size_t> m_stopAt;  // stop number → its first record (from 1)
    std::optional<FileHeader> m_header;                      // the line file's, for its mark table
    const FaultReport& m_report;
    std::size_t m_shownPerKind;
    std::size_t m_faults = 0;                                                  // found so far
    std::array<std::size_t, static_cast<std::size_t>(Rule::Count)> m_found{};  // rule -> faults found of it
};

bool Checker::CheckHeader(std::span<const std::uint8_t> bytes, bool lineFile, const std::string& name,
                          std::size_t recordSize)
{
    // This must come before anything else: the header's fields, the remainder below and the record
    // count in Run all rely on a whole header.
    if (bytes.size() < static_cast<std::size_t>(kHeaderSize)) {
        Fault(Rule::HeaderShort, [&] {
            return name + ": " + std::to_string(bytes.size()) + " bytes, shorter than the " +
                   std::to_string(kHeaderSize) + "-byte header";
        });
        return false;
    }
    const auto header = RecordAt<FileHeader>(bytes, 0);
    // Kept even when the magic text or the version turns out wrong, since the lines are still
    // checked then and their marks need the table.
    if (lineFile)
        m_header = header;
    if (header.Magic() != (lineFile ? kLineMagic : kStopMagic))
        Fault(Rule::Magic, [&] {
            return name + ": not a " + (lineFile ? "line" : "stop") + " file: its magic text is " +
                   Quoted(header.Magic()) + ", not " + Quoted(std::string(lineFile ? kLineMagic : kStopMagic));
        });
    if (header.FormatVersion() != kFormatVersion)
        Fault(Rule::FormatVersion, [&] {
            return name + ": format version " + std::to_string(header.FormatVersion()) +
                   "; the program reads version " + std::to_string(kFormatVersion) + " only";
        });
    // With records of 100 bytes, 250 bytes after the header leave a rest of 50: two whole records
    // and one cut short, which Run counts as a third.
    const std::size_t rest = (bytes.size() - static_cast<std::size_t>(kHeaderSize)) % recordSize;
    if (rest != 0)
        Fault(Rule::BytesAfterLastRecord, [&] {
            return name + ": " + std::to_string(rest) + " bytes after the last whole record of " +
                   std::to_string(recordSize) + " bytes; the program reads them as one more record, cut short";
        });
    // A wrong magic text, another version or a cut record does not stop the check, so one run can
    // report these together with the faults of the records.
    return true;
}

// Needs m_lineAt complete, or lines that do exist would be reported as missing.
void Checker::CheckStop(std::size_t n, const StopRecord& stop)
{
    // The place is made only for a fault: made for each of 100,000 stops it
    // took longer than the checks.
    const auto at = [&] {
        return m_stopName + " record " + std::to_string(n) + " (stop " + std::to_string(stop.StopNumber()) + " " +
               Quoted(stop.Name()) + "): ";
    };
    if (stop.StopNumber() <= 0)
        Fault(Rule::StopNumber,
              [&] { return at() + "the stop number " + std::to_string(stop.StopNumber()) + " is not positive"; });
    for (int i = 0; i < kMaxStopLines; ++i) {
        const std::int32_t line = stop.Line(i);
        // A list that ends within its first kMaxStopLines entries is done here, so the check below
        // the loop is reached only by a full one.
        if (line == kEndOfList)
            return;
        if (!m_lineAt.contains(line))
            Fault(Rule::StopListsMissingLine, [&] {
                return at() + "its list of lines names line " + std::to_string(line) + ", which " + m_lineName +
                       " does not have";
            });
    }
    // A full list is still in order when the slot after its last allowed entry holds the end mark.
    if (stop.Line(kMaxStopLines) != kEndOfList)
        Fault(Rule::StopListNoEnd, [&] {
            return at() + "its list of lines has no end (-1) after the first " + std::to_string(kMaxStopLines) +
                   " entries; the program lists only those";
        });
}

// Checks the line's number and route, then its variants, then its departures. The order matters:
// the route's length bounds the variants' rows, and the number of variants decides which
// departures can be shown. Needs m_stopAt complete.
void Checker::CheckLine(std::size_t n, const LineRecord& line)
{
    // Made for each line, even one without faults, because all the checks below share it.
    const std::string at = m_lineName + " record " + std::to_string(n) + " (line " + std::to_string(line.LineNumber()) +
                           " " + Quoted(line.Name()) + "): ";
    if (line.LineNumber() <= 0)
        Fault(Rule::LineNumber,
              [&] { return at + "the line number " + std::to_string(line.LineNumber()) + " is not positive"; });

    // The length is the number of positions before the end mark, at most kMaxRouteStops, so a
    // route without an end is still checked over its allowed stops.
    int length = 0;
    while (length < kMaxRouteStops && line.RouteStop(length) != kEndOfList)
        ++length;
    if (length == 0)
        Fault(Rule::RouteEmpty, [&] { return at + "the route has no stops"; });
    // A route of exactly kMaxRouteStops stops is allowed, as long as the next slot ends it.
    if (length == kMaxRouteStops && line.RouteStop(kMaxRouteStops) != kEndOfList)
        Fault(Rule::RouteNoEnd, [&] {
            return at + "the route has no end (-1) after its first " + std::to_string(kMaxRouteStops) +
                   " stops; the program shows only those";
        });
    for (int p = 0; p < length; ++p) {
        const std::int32_t stop = line.RouteStop(p);
        // Zero and negative values other than the end mark land here. They are kept apart from the
        // lookup, so that one position gives one fault and not two.
        if (stop <= 0)
            Fault(Rule::RouteNotAStop, [&] {
                return at + "route position " + std::to_string(p) + " holds " + std::to_string(stop) +
                       ", which is not a stop number";
            });
        else if (!m_stopAt.contains(stop))
            Fault(Rule::RouteStopMissing, [&] {
                return at + "route position " + std::to_string(p) + " holds stop " + std::to_string(stop) + ", which " +
                       m_stopName + " does not have";
            });
    }
    int variants = 0;
    CheckVariants(at, line, length, variants);
    CheckDepartures(at, line, variants);
}

// Each variant has a row of cells parallel to the route: minutes, -2 where the stop is not served,
// -1 at the end. Rows are first counted, then each counted row is checked for its end, its cells
// and the order of its minutes.
void Checker::CheckVariants(const std::string& at, const LineRecord& line, int routeLength, int& variants)
{
    const auto stopText = [&](int p) {
        // A stop without a record gets no name here; CheckLine has already reported it.
        const auto it = m_stopAt.find(line.RouteStop(p));
        return it == m_stopAt.end() ? std::string() : " (" + Utf8FromCp1250(StopAt(it->second).Name()) + ")";
    };
    // A row whose first cell is the end mark is absent, and the first absent row ends the count:
    // with a, b and d filled and c absent, there are 2 variants.
    while (variants < kVariantRows && line.Cell(variants, 0) != kEndOfList)
        ++variants;
    if (variants == 0)
        Fault(Rule::VariantAAbsent,
              [&] { return at + "variant a is absent (its first cell is -1); every line needs it"; });
    // Begins after the absent row itself. In the example of a, b and d, v starts at 3 and d is
    // reported as hidden behind c.
    for (int v = variants + 1; v < kVariantRows; ++v)
        if (line.Cell(v, 0) != kEndOfList)
            Fault(Rule::VariantAfterAbsent, [&] {
                return at + "variant " + VariantLetter(v) + " is filled, but variant " + VariantLetter(variants) +
                       " before it is absent, so the program never shows it";
            });

    for (int v = 0; v < variants; ++v) {
        const std::string variant = at + "variant " + VariantLetter(v);
        // Here `end` is the position of the row's end mark, or kRouteSlots when there is none; the
        // two cases are told apart so that a row without an end is not also reported as too long.
        int end = 0;
        while (end < kRouteSlots && line.Cell(v, end) != kEndOfList)
            ++end;
        if (end == kRouteSlots)
            Fault(Rule::VariantNoEnd,
                  [&] { return variant + " has no end (-1) in its " + std::to_string(kRouteSlots) + " cells"; });
        else if (end > routeLength)
            Fault(Rule::VariantPastRoute, [&] {
                return variant + " runs past the end of the route: its row ends at position " + std::to_string(end) +
                       ", the route at " + std::to_string(routeLength);
            });
        // Starting at -1 lets the first served stop hold any minutes from 0 up.
        int last = -1, lastAt = -1, served = 0;
        // Cells past the route belong to no stop, and the row has been reported for them already,
        // so only the positions common to both are read. The end mark cannot turn up inside the
        // loop.
        for (int p = 0; p < std::min(end, routeLength); ++p) {
            const std::int32_t cell = line.Cell(v, p);
            if (cell == kNotServed)
                continue;
            if (cell < 0) {
                Fault(Rule::CellNotMinutes, [&] {
                    return variant + ", route position " + std::to_string(p) + stopText(p) + ": " +
                           std::to_string(cell) + " is neither minutes nor -2 (not served) nor -1 (the end)";
                });
                // A cell that is not minutes neither counts as served nor takes part in the
                // comparison of minutes.
                continue;
            }
            ++served;
            if (cell < last)
                Fault(Rule::MinutesDecrease, [&] {
                    return variant + ", route position " + std::to_string(p) + stopText(p) + ": " +
                           std::to_string(cell) + " minutes is less than " + std::to_string(last) + " at position " +
                           std::to_string(lastAt) + "; a variant's minutes never decrease along the route";
                });
            // Compares with the highest minutes so far, not with the previous cell: for 0, 5, 3, 4
            // both 3 and 4 are reported as less than 5 at position 1.
            last = std::max(last, cell);
            // An equal cell moves the position on, so for 0, 5, 5, 3 the message names position 2,
            // the nearest stop with the 5.
            lastAt = cell == last ? p : lastAt;
        }
        // Reached by a row of nothing but -2, and also by any variant of a line whose route is
        // empty, as no cell is read then.
        if (served == 0)
            Fault(Rule::VariantServesNothing, [&] { return variant + " serves no stop"; });
    }
}

// Walks each day's table up to its end mark or its capacity, which depends on the day type. The
// faults of an entry are independent, so one departure can be reported under several rules.
void Checker::CheckDepartures(const std::string& at, const LineRecord& line, int variants)
{
    for (DayType d = 0; d < kDayTypeCount; ++d) {
        int previous = -1;
        for (int i = 0; i < DayTableCapacity(d); ++i) {
            const HourEntry entry = line.Hour(d, i);
            if (entry.hour == kHourEnd)
                break;
            // Numbers departures from 1 and pads the minute, so the entry i = 0 at 7:05 reads
            // "departure 1 (7:05)".
            const auto departure = [&] {
                return at + kDayNames[d] + " departure " + std::to_string(i + 1) + " (" + std::to_string(entry.hour) +
                       ":" + (entry.minute < 10 ? "0" : "") + std::to_string(entry.minute) + ")";
            };
            if (entry.hour > kHourEnd)
                Fault(Rule::HourRange, [&] { return departure() + ": the hour must be 0 to 29 (30 ends the table)"; });
            if (entry.minute > 59)
                Fault(Rule::MinuteRange, [&] { return departure() + ": the minute must be 0 to 59"; });
            // The first absent variant has the index `variants`, so valid ones are below it; when
            // variant a is absent, every departure is reported here.
            if (entry.variant >= variants)
                Fault(Rule::DepartureVariantMissing, [&] {
                    return departure() + ": it is of variant " +
                           (entry.variant < kVariantRows ? VariantLetter(entry.variant)
                                                         : "#" + std::to_string(entry.variant)) +
                           ", which the line does not have, so the program never shows it";
                });
            // Bit k of the marks stands for entry k of the header's mark table: marks of 5 carry
            // marks 0 and 2. Both a zero byte and a space count as no letter.
            for (int k = 0; k < kMarkCount; ++k)
                if ((entry.marks >> k & 1) && m_header &&
                    (m_header->MarkLetter(k) == '\0' || m_header->MarkLetter(k) == ' '))
                    Fault(Rule::MarkWithoutLetter, [&] {
                        return departure() + ": it carries mark " + std::to_string(k) + ", which the mark table of " +
                               m_lineName + " leaves without a letter";
                    });
            // Hours run on past 23, so a departure at 25:10 is 1510 minutes and sorts after 23:50,
            // which is 1430. Equal times are allowed.
            const int time = entry.hour * 60 + entry.minute;
            if (time < previous)
                Fault(Rule::DeparturesOutOfOrder, [&] {
                    return departure() +
                           ": it comes after a later departure; the nearest departure relies on the order "
                           "of the times";
                });
            // Keeps the latest time so far: for 8:00, 20:00, 9:00, 10:00 the last two are both
            // reported, each being earlier than 20:00.
            previous = std::max(previous, time);
        }
    }
}

// Goes through headers, indexes, lines and stops in that order. A file whose header is too short
// counts as having no records, so references to it from the other file are then reported as
// missing.
std::size_t Checker::Run()
{
    const bool lines = CheckHeader(m_lineFile, true, m_lineName, kLineRecordSize);
    const bool stops = CheckHeader(m_stopFile, false, m_stopName, kStopRecordSize);
    // Rounds up, so that a record cut short counts too: 250 bytes after the header make (250 + 99)
    // / 100 = 3 records of 100 bytes, and none make 0. Valid only for a file with a whole header,
    // since the subtraction is unsigned.
    const auto count = [](std::span<const std::uint8_t> bytes, std::size_t size) {
        return (bytes.size() - static_cast<std::size_t>(kHeaderSize) + size - 1) / size;
    };
    if (lines)
        m_lineCount = count(m_lineFile, kLineRecordSize);
    if (stops)
        m_stopCount = count(m_stopFile, kStopRecordSize);

    // Names are compared as the file's bytes, without conversion, and the map is needed only while
    // the stops are indexed.
    std::unordered_map<std::string, std::size_t> stopNamed;  // name → its first record
    stopNamed.reserve(m_stopCount);
    m_stopAt.reserve(m_stopCount);
    m_lineAt.reserve(m_lineCount);
    for (std::size_t n = 1; n <= m_stopCount; ++n) {
        // With emplace an existing entry stays as it is and is returned, so a third record with
        // the same number is compared with the first and not with the second.
        const StopRecord stop = StopAt(n);
        // The record that came first, by number and by name (itself when none did).
        const std::size_t sameNumber = m_stopAt.emplace(stop.StopNumber(), n).first->second;
        if (sameNumber != n)
            Fault(Rule::StopNumberTwice, [&] {
                return m_stopName + " record " + std::to_string(n) + ": stop " + std::to_string(stop.StopNumber()) +
                       " is already record " + std::to_string(sameNumber) + "; the program finds only the first";
            });
        const std::size_t sameName = stopNamed.emplace(stop.Name(), n).first->second;
        if (sameName != n)
            Fault(Rule::StopNameTwice, [&] {
                return m_stopName + " record " + std::to_string(n) + ": the name " + Quoted(stop.Name()) +
                       " is already that of record " + std::to_string(sameName) +
                       "; the program finds stops by name, so it reaches only the first";
            });
    }
    // Both indexes must be complete before the first CheckLine or CheckStop, because the two files
    // refer to each other; that is why lines are read once here and again below.
    for (std::size_t n = 1; n <= m_lineCount; ++n) {
        const std::int32_t number = LineAt(n).LineNumber();
        const std::size_t sameNumber = m_lineAt.emplace(number, n).first->second;
        if (sameNumber != n)
            Fault(Rule::LineNumberTwice, [&] {
                return m_lineName + " record " + std::to_string(n) + ": line " + std::to_string(number) +
                       " is already record " + std::to_string(sameNumber) + "; the program finds only the first";
            });
    }
    for (std::size_t n = 1; n <= m_lineCount; ++n)
        CheckLine(n, LineAt(n));
    for (std::size_t n = 1; n <= m_stopCount; ++n)
        CheckStop(n, StopAt(n));
    // The summaries come last, when the counts are final, in the order of Rule. They are not
    // faults themselves and do not add to the number returned.
    for (std::size_t rule = 0; rule < m_found.size(); ++rule)
        if (m_found[rule] > m_shownPerKind)
            m_report("\u2026 and " + Grouped(m_found[rule] - m_shownPerKind) + " more faults of this kind (" +
                     kRuleNames[rule] + ")");
    return m_faults;
}

std::string TooLarge(const std::string& name, std::uintmax_t size)
{
    // The shift by 20 turns bytes into MiB: 67108864 would read as 64.
    return name + ": " + std::to_string(size) + " bytes, more than the " + std::to_string(TPlik::kMaxFileSize >> 20) +
           " MiB of a data file that the program opens; it refuses the file";
}

}  // namespace

std::size_t CheckNetworkFiles(std::span<const std::uint8_t> lineFile, std::span<const std::uint8_t> stopFile,
                              const std::string& lineFileName, const std::string& stopFileName,
                              const FaultReport& report, std::size_t shownPerKind)
{
    std::size_t faults = 0;
    // Bytes already in memory are checked even when they are too many, so the size fault is added
    // to whatever the checker finds.
    for (const auto& [bytes, name] : {std::pair{lineFile, &lineFileName}, std::pair{stopFile, &stopFileName}})
        if (bytes.size() > TPlik::kMaxFileSize) {
            report(TooLarge(*name, bytes.size()));
            ++faults;
        }
    return faults + Checker(lineFile, stopFile, lineFileName, stopFileName, report, shownPerKind).Run();
}

std::size_t CheckNetworkFiles(const std::filesystem::path& lineFile, const std::filesystem::path& stopFile,
                              const FaultReport& report, std::size_t shownPerKind)
{
    // A file larger than the program opens is a fault of its own, found
    // without reading it.
    std::size_t tooLarge = 0;
    for (const std::filesystem::path& file : {lineFile, stopFile}) {
        std::error_code error;
        // A path that is not a regular file is passed over without a fault here; it is left to the
        // opening of the files below.
        if (!std::filesystem::is_regular_file(file, error))
            continue;
        // A failure to get the size is no fault either: `error` is tested before the size is used.
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (!error && size > TPlik::kMaxFileSize) {
            report(TooLarge(file.string(), size));
            ++tooLarge;
        }
    }
    // Returns only after both files have been measured, so that two files that are too large are
    // both reported in one run.
    if (tooLarge > 0)
        return tooLarge;
    // These own the bytes that the checker's spans point into, so they have to live until the
    // check has returned.
    const MappedFileBytes lines(lineFile);
    const MappedFileBytes stops(stopFile);
    const std::size_t found =
        CheckNetworkFiles(lines.Bytes(), stops.Bytes(), lineFile.string(), stopFile.string(), report, shownPerKind);
    // Asked only after the last read, so that the answer covers the whole check; the faults have
    // gone to the report by then.
    lines.CheckUnchanged();
    stops.CheckUnchanged();
    return found;
}

std::vector<std::string> CheckNetworkFiles(std::span<const std::uint8_t> lineFile,
                                           std::span<const std::uint8_t> stopFile, const std::string& lineFileName,
                                           const std::string& stopFileName)
{
    std::vector<std::string> lines;
    // The lambda's conversion to a FaultReport lasts until the end of this call, which is long
    // enough for the checker that refers to it.
    CheckNetworkFiles(lineFile, stopFile, lineFileName, stopFileName,
                      [&lines](const std::string& line) { lines.push_back(line); });
    return lines;
}

// The collecting form for files; the lines come in the order in which they were reported, with the
// summaries of the kinds last.
std::vector<std::string> CheckNetworkFiles(const std::filesystem::path& lineFile, const std::filesystem::path& stopFile)
{
    std::vector<std::string> lines;
    CheckNetworkFiles(lineFile, stopFile, [&lines](const std::string& line) { lines.push_back(line); });
    return lines;
}
