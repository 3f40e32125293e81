/*
 * Turns one GTFS feed into a network written to a directory, then prints what was written and the
 * conversion's report. The options are read into a GtfsOptions before the feed is opened, so a
 * wrong command line ends the run before any file work. The report is printed last, so an
 * exception from an earlier step leaves it unprinted.
 */
#include "tools/gtfs_command.h"

#include <charconv>
#include <filesystem>
#include <optional>

#include "gtfs/gtfs_calendar.h"
#include "gtfs/gtfs_convert.h"
#include "gtfs/gtfs_feed.h"
#include "gtfs/gtfs_source.h"
#include "network/network.h"
#include "text/cp1250.h"

namespace {

std::optional<int> DateOption(const Arguments& arguments, const std::string& option)
{
    const auto it = arguments.options.find(option);
    if (it == arguments.options.end())
        return std::nullopt;
    // An absent option gives nullopt and leaves the choice to the conversion, while a given but
    // malformed date throws, so a typing error never passes for "not given".
    const std::optional<int> day = ParseDate(it->second);
    if (!day)
        throw UsageError(option + ": \"" + it->second + "\" is not a date of the form YYYY-MM-DD");
    return day;
}

GtfsOptions Options(const Arguments& arguments)
{
    GtfsOptions options;
    options.week = DateOption(arguments, "--week");
    options.holiday = DateOption(arguments, "--holiday");
    if (const auto it = arguments.options.find("--max-difference"); it != arguments.options.end()) {
        const std::string& text = it->second;
        // from_chars writes straight into the option, so without --max-difference the default of
        // GtfsOptions stands. The check of end refuses trailing text: "5x" parses as 5 but stops
        // before the x. "-1" and "31" parse whole and fall to the range check.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), options.toleranceMinutes);
        if (error != std::errc() || end != text.data() + text.size() || options.toleranceMinutes < 0 ||
            options.toleranceMinutes > 30)
            throw UsageError("--max-difference: \"" + text + "\" is not a number of minutes from 0 to 30");
    }
    return options;
}

}  // namespace

std::vector<std::string> GtfsCommandOptions()
{
    return {"--week", "--holiday", "--max-difference"};
}

void RunGtfsCommand(const Arguments& arguments)
{
    if (arguments.files.size() != 1 || !arguments.output)
        throw UsageError("gtfs takes one feed and -o DIR");
    const GtfsOptions options = Options(arguments);
    RequireCp1250();
    const GtfsSource source(arguments.files[0]);
    const GtfsConversion conversion = ConvertGtfsFeed(source, options);
    const std::filesystem::path directory = *arguments.output;
    WriteNetwork(conversion.network, directory);
    Output("GTFS feed " + source.Name() + " written as " + (directory / "l.dat").string() + " (" +
               Count(conversion.network.lines.size(), "line record") + ") and " + (directory / "p.dat").string() +
               " (" + Count(conversion.network.stops.size(), "stop record") + ").\n" + conversion.report.Text(),
           std::nullopt);
}
