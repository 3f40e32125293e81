/*
 * Answers two questions about a timetable directory, how to get from one stop to another and what
 * leaves a stop next, as readable text or as JSON. Both commands check the whole command line
 * first, then open l.dat and p.dat, find the stops by name, build the runs of the network and hand
 * a query to the search or the board. Times are plain minutes of the service day throughout and
 * become clock text only in the readable output. A Marks object collects the marks of the rows as
 * they are written, so its legend has to be asked for after the last row. An empty answer is still
 * a success and returns 0; errors leave as exceptions.
 */
#include "tools/journey_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "journey/board.h"
#include "journey/search.h"
#include "text/cp1250.h"
#include "timetable/marks.h"
#include "timetable/plik.h"

namespace {

// The latest minute the command line takes: 29:59, the end of a service day's night.
constexpr int kLatestMinute = 30 * 60 - 1;

// The words of --day, and how the text names the day type.
struct DayName {
    const char* word;
    const char* alias;
    const char* text;
};
// The index is the DayType itself: DayOf returns the position of the matching row, and the texts
// are read back with kDays[query.day]. The rows must therefore stay in the order of the day type
// numbers.
constexpr DayName kDays[kDayTypeCount] = {
    {"robocze", "robocze", "working days"},
    {"soboty", "soboty", "Saturdays"},
    {"niedziele", "niedziele", "Sundays"},
    {"swieta", "\xc5\x9bwi\xc4\x99ta", "holidays"},  // also "święta"
};

// The day has no default, so both commands fail with a usage error without it. The comparison is
// exact, byte for byte, so "Soboty" is refused.
DayType DayOf(const Arguments& arguments)
{
    const auto it = arguments.options.find("--day");
    if (it == arguments.options.end())
        throw UsageError("--day robocze|soboty|niedziele|swieta is needed");
    for (DayType day = 0; day < kDayTypeCount; ++day)
        if (it->second == kDays[day].word || it->second == kDays[day].alias)
            return day;
    throw UsageError("--day: \"" + it->second + "\" is none of robocze, soboty, niedziele, swieta");
}

int NumberOption(const Arguments& arguments, const std::string& option, int low, int high, int otherwise)
{
    const auto it = arguments.options.find(option);
    if (it == arguments.options.end())
        return otherwise;
    const std::string& text = it->second;
    // Only one to six plain digits count, so a sign, a blank or an empty text is refused and
    // std::stoi can neither throw nor overflow: the largest value it sees is 999999.
    const bool digits = !text.empty() && text.size() <= 6 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Text that is not a number becomes -1 and falls to the same range check and message as a
    // number out of range. This holds as long as low is 0 or more, as it is for the callers here.
    const int value = digits ? std::stoi(text) : -1;
    if (value < low || value > high)
        throw UsageError(option + ": \"" + text + "\" is not a number from " + std::to_string(low) + " to " +
                         std::to_string(high));
    return value;
}

// "7:05" for minute 425, "24:10" for 1450: the service day's clock.
std::string Clock(std::int32_t minute)
{
    std::string text = std::to_string(minute / 60) + ":";
    if (minute % 60 < 10)
        text += '0';
    return text + std::to_string(minute % 60);
}

// A stop of the network by its name, exactly as the stop list holds it.
std::int32_t StopNamed(const TPlik& plik, const std::string& name, const std::string& option)
{
    StopRecord stop;
    // The name is converted to Windows-1250 before the lookup, because the stop list holds its
    // names in that form; the option is passed along so that a conversion error can name it. An
    // unknown stop is a runtime_error and not a UsageError, since the command line itself was well
    // formed.
    if (plik.FindStopByName(ToCp1250Strict(name, option), stop) != TPlik::ResultFound)
        throw std::runtime_error("no stop named \"" + name + "\"");
    return stop.StopNumber();
}

std::string StopText(const TPlik& plik, std::int32_t number)
{
    std::string name;
    // A number without a name does not stop the output: stop 105 is then shown as "stop 105".
    if (plik.FindStopName(number, name) != TPlik::ResultFound)
        return "stop " + std::to_string(number);
    return Utf8FromCp1250(name);
}

std::string JsonString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // The cast matters where char is signed: the bytes of a UTF-8 letter such as "ś" would
            // be negative, count as below 0x20 and be escaped one by one. With it they pass
            // through unchanged, and only control characters are escaped.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// Padded to `width` characters (not bytes: the names are UTF-8).
std::string Padded(const std::string& text, std::size_t width)
{
    // Every UTF-8 byte of the form 10xxxxxx continues a character, so counting the others counts
    // characters. "święta" has 8 bytes but 6 characters, and padding it to 8 adds two blanks. A
    // text already as wide or wider is returned whole, never cut.
    const auto characters = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    return characters >= width ? text : text + std::string(width - characters, ' ');
}

// The marks of the runs shown: their letters, and each one's meaning once.
class Marks {
public:
    explicit Marks(const TPlik& plik) { plik.ReadLineHeader(m_header); }

    std::string Letters(std::uint8_t marks)
    {
        // Each call adds its bits to those seen before, so marks 1 and then 4 leave 5 for the
        // legend. A row whose letters are fetched elsewhere would be missing from it.
        m_used |= marks;
        std::string text;
        MarksText(marks, text, m_header);
        return Utf8FromCp1250(text);
    }

    // "n - kurs ...", one line each, for the marks given so far.
    std::string Legend() const
    {
        // The same MarksText serves both forms: Letters hands it an empty text, while here the
        // text goes in holding kLongMarksForm and comes back holding the legend. A false result,
        // nothing to explain, becomes an empty string, which the callers test before adding a
        // blank line.
        std::string text = kLongMarksForm;
        if (!MarksText(m_used, text, m_header))
            return {};
        // However many line ends the text comes with, the legend leaves with exactly one.
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return Utf8FromCp1250(text) + "\n";
    }

private:
    FileHeader m_header;
    std::uint8_t m_used = 0;
};

std::string LineText(const JourneyRuns& runs, std::int32_t lineNumber)
{
    return Utf8FromCp1250(runs.LineName(lineNumber));
}

std::string VariantText(int variant)
{
    std::string letter = VariantLetter(variant);
    // The shift is right for a to z only: 'b' is 98, and 98 - 97 + 65 is 66, 'B'.
    for (char& c : letter)
        c = static_cast<char>(c - 'a' + 'A');
    return letter;
}

void Print(const std::string& text)
{
    Output(text, std::nullopt);
}

const char* ReasonText(JourneyStatus status)
{
    // Only the statuses that explain a missing answer have a text; the others give an empty
    // string, so the caller checks for Found before writing a reason.
    switch (status) {
    case JourneyStatus::NoRunsOnDay: return "no line runs on this day type";
    case JourneyStatus::NoJourney: return "no journey with these changes";
    default: return "";
    }
}

}  // namespace

int ParseServiceMinute(const std::string& text, const std::string& option)
{
    const std::size_t colon = text.find(':');
    // The hour may have one or two digits, the minute must have two, so "7:5" is refused. A second
    // colon, as in "7:05:00", lands in the minute part and fails there. After this check std::stoi
    // cannot throw.
    const auto digits = [](std::string_view part, std::size_t low, std::size_t high) {
        return part.size() >= low && part.size() <= high &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (colon == std::string::npos || !digits(std::string_view(text).substr(0, colon), 1, 2) ||
        !digits(std::string_view(text).substr(colon + 1), 2, 2))
        throw UsageError(option + ": \"" + text + "\" is not a time of the form HH:MM");
    const int hour = std::stoi(text.substr(0, colon));
    const int minute = std::stoi(text.substr(colon + 1));
    // The minute is checked by itself because the sum would hide it: "7:60" would add up to 480, a
    // valid 8:00. The sum then bounds the hour: "29:59" gives 1799 and passes, "30:00" gives 1800
    // and does not.
    if (minute > 59 || hour * 60 + minute > kLatestMinute)
        throw UsageError(option + ": \"" + text + "\" is not a time from 0:00 to 29:59");
    return hour * 60 + minute;
}

std::vector<std::string> JourneyCommandOptions()
{
    return {"--from", "--to", "--day", "--at", "--by", "--between", "--changes", "--change-minutes"};
}

std::vector<std::string> DeparturesCommandOptions()
{
    return {"--stop", "--day", "--at", "--count"};
}

int RunJourneyCommand(const Arguments& arguments, bool json)
{
    const auto& options = arguments.options;
    const auto from = options.find("--from");
    const auto to = options.find("--to");
    // Each option counts as 0 or 1, so the sum must be 1: no time at all and two kinds of time are
    // both refused. The branches below rely on it and take the last kind for granted in their
    // else.
    const int times = static_cast<int>(options.count("--at") + options.count("--by") + options.count("--between"));
    if (arguments.files.size() != 1 || arguments.output || from == options.end() || to == options.end() || times != 1)
        throw UsageError("journey takes a directory, --from NAME, --to NAME, --day DAY and one of --at, --by, "
                         "--between");
    JourneyQuery query;
    query.day = DayOf(arguments);
    query.maxChanges = NumberOption(arguments, "--changes", 0, kMaxChanges, 3);
    query.changeMinutes = NumberOption(arguments, "--change-minutes", 0, kMaxChangeMinutes, 2);
    std::int32_t first = 0, last = 0;
    std::string asked;
    if (options.count("--at")) {
        first = ParseServiceMinute(options.at("--at"), "--at");
        asked = "leaving at " + Clock(first);
    } else if (options.count("--by")) {
        first = ParseServiceMinute(options.at("--by"), "--by");
        asked = "arriving by " + Clock(first);
    } else {
        const std::string& window = options.at("--between");
        // The window is split at its first dash, so "7:00-8:30" gives 420 and 510; a further dash
        // ends up in the second time and is refused there.
        const std::size_t dash = window.find('-');
        if (dash == std::string::npos)
            throw UsageError("--between: \"" + window + "\" is not of the form HH:MM-HH:MM");
        first = ParseServiceMinute(window.substr(0, dash), "--between");
        last = ParseServiceMinute(window.substr(dash + 1), "--between");
        // Equal ends are allowed. A window over midnight has to keep counting hours: "23:30-24:30"
        // is 1410 to 1470, while "23:30-0:30" would end at 30 and is refused.
        if (last < first)
            throw UsageError("--between: " + window + " ends before it begins");
        asked = "leaving between " + Clock(first) + " and " + Clock(last);
    }

    RequireCp1250();
    const std::filesystem::path dir(arguments.files[0]);
    const TPlik plik((dir / "l.dat").string(), (dir / "p.dat").string());
    query.from = StopNamed(plik, from->second, "--from");
    query.to = StopNamed(plik, to->second, "--to");
    // The stops are compared by number and not by name, so two records that share a number count
    // as one stop as well.
    if (query.from == query.to)
        throw std::runtime_error("\"" + from->second + "\" and \"" + to->second + "\" are one stop");
    JourneySearch search(JourneyRuns::Build(plik));
    // The order of the tests follows the parsing above, so first means the departure, the latest
    // arrival or the start of the window to match the call. Only Between uses last.
    const JourneyAnswer answer = options.count("--at")   ? search.LeaveAt(query, first)
                                 : options.count("--by") ? search.ArriveBy(query, first)
                                                         : search.Between(query, first, last);
    const JourneyRuns& runs = search.Runs();
    Marks marks(plik);

    // Programs get raw minutes, so a departure at 24:10 is written as 1450. Stops and lines come
    // both as numbers and as names; the names and marks go through JsonString, since they come
    // from the timetable files.
    if (json) {
        std::string text = "{\"journeys\": [";
        for (std::size_t j = 0; j < answer.journeys.size(); ++j) {
            const Journey& journey = answer.journeys[j];
            text += std::string(j == 0 ? "" : ",") + "\n  {\"departure\": " + std::to_string(journey.departure) +
                    ", \"arrival\": " + std::to_string(journey.arrival) +
                    ", \"changes\": " + std::to_string(journey.changes) + ",\n   \"legs\": [";
            for (std::size_t i = 0; i < journey.legs.size(); ++i) {
                const JourneyLeg& leg = journey.legs[i];
                text += std::string(i == 0 ? "" : ",\n            ") + "{\"line\": " + std::to_string(leg.lineNumber) +
                        ", \"variant\": \"" + VariantText(leg.variant) +
                        "\", \"from\": " + std::to_string(leg.fromStop) +
                        ", \"departure\": " + std::to_string(leg.departure) +
                        ", \"to\": " + std::to_string(leg.toStop) + ", \"arrival\": " + std::to_string(leg.arrival) +
                        ", \"lineName\": " + JsonString(LineText(runs, leg.lineNumber)) +
                        ", \"fromName\": " + JsonString(StopText(plik, leg.fromStop)) +
                        ", \"toName\": " + JsonString(StopText(plik, leg.toStop)) +
                        ", \"direction\": " + std::to_string(leg.directionStop) +
                        ", \"directionName\": " + JsonString(StopText(plik, leg.directionStop)) +
                        ", \"marks\": " + JsonString(marks.Letters(leg.marks)) + "}";
            }
            text += "]}";
        }
        text += "]";
        // The journeys array is always written, empty if need be, and the reason is added only
        // when the status is not Found, so a reader can take the array without looking at the
        // status.
        if (answer.status != JourneyStatus::Found)
            text += ", \"reason\": " + JsonString(ReasonText(answer.status));
        Print(text + "}\n");
        return 0;
    }

    std::string text = "From " + from->second + " to " + to->second + " on " + kDays[query.day].text + ", " + asked +
                       " (up to " + Count(static_cast<std::size_t>(query.maxChanges), "change") + ", " +
                       Count(static_cast<std::size_t>(query.changeMinutes), "minute") + " to change)\n";
    // Asked before the test for an empty list, so that a day without any runs gets its own
    // sentence and not the advice about changes.
    if (answer.status == JourneyStatus::NoRunsOnDay) {
        Print(text + "\nNo line runs on " + kDays[query.day].text + ".\n");
        return 0;
    }
    if (answer.journeys.empty()) {
        Print(text + "\nNo journey with up to " + Count(static_cast<std::size_t>(query.maxChanges), "change") + ".\n");
        return 0;
    }
    for (const Journey& journey : answer.journeys) {
        std::string lines;
        for (const JourneyLeg& leg : journey.legs)
            lines += (lines.empty() ? "" : ", ") + LineText(runs, leg.lineNumber);
        text += "\n" + Clock(journey.departure) + " - " + Clock(journey.arrival) + "  " +
                std::to_string(journey.arrival - journey.departure) + " min, " +
                (journey.changes == 0 ? std::string("no change")
                                      : Count(static_cast<std::size_t>(journey.changes), "change")) +
                ", line" + (journey.legs.size() == 1 ? " " : "s ") + lines + "\n";
        for (std::size_t i = 0; i < journey.legs.size(); ++i) {
            const JourneyLeg& leg = journey.legs[i];
            // The wait belongs to the gap between two legs, so the first leg has none. Arriving at
            // 430 and leaving at 437 gives "7 minutes to wait". The difference is cast to an
            // unsigned type, so the legs must stand in riding order.
            if (i > 0)
                text += "         change, " +
                        Count(static_cast<std::size_t>(leg.departure - journey.legs[i - 1].arrival), "minute") +
                        " to wait\n";
            // Fetching the letters also records the marks for the legend, which is why Legend is
            // called only after the loop over all journeys.
            const std::string letters = marks.Letters(leg.marks);
            text += "  " + Padded(Clock(leg.departure), 6) + " " + Padded(StopText(plik, leg.fromStop), 28) + " line " +
                    LineText(runs, leg.lineNumber) + " (" + VariantText(leg.variant) + ") towards " +
                    StopText(plik, leg.directionStop) + (letters.empty() ? "" : "  " + letters) + "\n";
            text += "  " + Padded(Clock(leg.arrival), 6) + " " + StopText(plik, leg.toStop) + "\n";
        }
    }
    const std::string legend = marks.Legend();
    Print(text + (legend.empty() ? "" : "\n" + legend));
    return 0;
}

int RunDeparturesCommand(const Arguments& arguments, bool json)
{
    const auto& options = arguments.options;
    const auto stopOption = options.find("--stop");
    if (arguments.files.size() != 1 || arguments.output || stopOption == options.end() || !options.count("--at"))
        throw UsageError("departures takes a directory, --stop NAME, --day DAY and --at HH:MM");
    BoardQuery query;
    query.day = DayOf(arguments);
    query.from = ParseServiceMinute(options.at("--at"), "--at");
    // The next hour, or the next N whenever they leave.
    const bool counted = options.count("--count") != 0;
    query.maxCount = static_cast<std::size_t>(NumberOption(arguments, "--count", 1, 1000, 1000));
    // Two limits work together. With --count the time limit is opened as far as it goes and
    // maxCount does the limiting; without it the limit is 60 minutes on, 485 for a start at 7:05
    // (425), and maxCount stays at its default of 1000.
    query.until = counted ? kMaxQueryTime : query.from + 60;

    RequireCp1250();
    const std::filesystem::path dir(arguments.files[0]);
    const TPlik plik((dir / "l.dat").string(), (dir / "p.dat").string());
    query.stop = StopNamed(plik, stopOption->second, "--stop");
    const std::shared_ptr<const JourneyRuns> runs = JourneyRuns::Build(plik);
    const BoardAnswer answer = DepartureBoard(*runs, query);
    Marks marks(plik);

    if (json) {
        std::string text = "{\"departures\": [";
        for (std::size_t i = 0; i < answer.departures.size(); ++i) {
            const BoardDeparture& d = answer.departures[i];
            // "minute" is the time of the service day and "in" the wait from the asked time: 437
            // asked at 425 gives 12.
            text += std::string(i == 0 ? "" : ",") + "\n  {\"minute\": " + std::to_string(d.minute) +
                    ", \"in\": " + std::to_string(d.minute - query.from) +
                    ", \"line\": " + std::to_string(d.lineNumber) + ", \"variant\": \"" + VariantText(d.variant) +
                    "\", \"direction\": " + std::to_string(d.directionStop) +
                    ", \"lineName\": " + JsonString(LineText(*runs, d.lineNumber)) +
                    ", \"directionName\": " + JsonString(StopText(plik, d.directionStop)) +
                    ", \"marks\": " + JsonString(marks.Letters(d.marks)) + "}";
        }
        text += "]";
        // The two empty cases are kept apart: no line running on that day type at all, and runs on
        // that day but none leaving here in the time asked.
        if (answer.status == BoardStatus::NoRunsOnDay)
            text += ", \"reason\": \"no line runs on this day type\"";
        else if (answer.status == BoardStatus::NoDepartures)
            text += ", \"reason\": \"no departures\"";
        Print(text + "}\n");
        return 0;
    }

    std::string text =
        "Departures from " + stopOption->second + " on " + kDays[query.day].text + ", " +
        (counted ? "the next " + Count(query.maxCount, "departure") + " from " : std::string("the hour from ")) +
        Clock(query.from) + "\n\n";
    if (answer.status == BoardStatus::NoRunsOnDay) {
        Print(text + "No line runs on " + kDays[query.day].text + ".\n");
        return 0;
    }
    if (answer.departures.empty()) {
        Print(text + (counted ? "No departures.\n" : "No departures within the hour.\n"));
        return 0;
    }
    // The line column is as wide as its longest name and one blank, but at least 4. It has to be
    // known before the first row is written, hence the separate pass.
    std::size_t lineWidth = 4;
    for (const BoardDeparture& d : answer.departures)
        lineWidth = std::max(lineWidth, LineText(*runs, d.lineNumber).size() + 1);
    for (const BoardDeparture& d : answer.departures) {
        const std::string letters = marks.Letters(d.marks);
        text += Padded(Clock(d.minute), 6) + " " + Padded("in " + std::to_string(d.minute - query.from) + " min", 11) +
                " " + Padded(LineText(*runs, d.lineNumber), lineWidth) + " towards " + StopText(plik, d.directionStop) +
                (letters.empty() ? "" : "  " + letters) + "\n";
    }
    // All rows have passed through Letters by now, so the legend covers each mark shown.
    const std::string legend = marks.Legend();
    Print(text + (legend.empty() ? "" : "\n" + legend));
    return 0;
}
