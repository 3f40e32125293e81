#pragma once
// trbdat journey DIR --from NAME --to NAME --day DAY (--at | --by | --between) ...
// and trbdat departures DIR --stop NAME --day DAY --at HH:MM [--count N]:
// journeys with changes and the departure board of a network, as text for
// people or as JSON.

#include <string>
#include <vector>

#include "tools/command_line.h"

// The options that take a value, of each command.
std::vector<std::string> JourneyCommandOptions();
std::vector<std::string> DeparturesCommandOptions();
// `json`: --json was given (it takes no value, so it is taken out before the
// parse). Returns the exit status.
int RunJourneyCommand(const Arguments& arguments, bool json);
int RunDeparturesCommand(const Arguments& arguments, bool json);

// "7:05" -> 425: a minute of the service day, 0:00 to 29:59 (24:00 and on
// are its runs after midnight). Throws UsageError naming the option.
int ParseServiceMinute(const std::string& text, const std::string& option);
