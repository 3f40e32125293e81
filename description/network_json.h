#pragma once
// The readable description of a timetable network, in JSON (UTF-8), and its
// conversion to and from Network. The format is documented in the README
// ("Timetable files and trbdat"); in brief:
//
//   {
//     "version": "3.2", "date": "2024-09-02",
//     "notes": ["first line", "second line"],            // lines joined by CR LF
//     "marks": [{"letter": "n", "text": "low-floor bus"}, null, ...],  // entry k: mark bit k
//     "stopFile": {"version": "3.1"},                     // where p.dat's header differs
//     "stops": [{"number": 1, "name": "Rynek"}, ...],     // "lines" optional, else derived
//     "lines": [{
//       "number": 1, "name": "1", "endStops": "...", "routeDescription": "...", "notes": "...",
//       "route": [["Rynek", 0, "-"], ...],                // stop, then minutes of variants a, b, ...
//       "departures": {"workdays": ["5:05", "5:35 b", "6:05 a ns"], "saturdays": [...], ...}
//     }]
//   }
//
// Every error names its place, as in `lines[3] (line 12) route[5] (Rynek) variant b: ...`.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "network/network.h"

// The description read and checked; throws std::runtime_error naming the place
// of the first fault (a JSON syntax error by its line and column).
Network NetworkFromJsonText(std::string_view text);
Network NetworkFromJson(const nlohmann::ordered_json& json);

// The description read straight from its text in one pass, without a JSON
// value of it, as NetworkFromJsonText tries first: the network that
// NetworkFromJson gives for the text, or none where the text has a fault or a
// form left to that reader, which then names the fault.
std::optional<Network> NetworkFromJsonTextDirect(std::string_view text);

// The canonical description of a network: what NetworkFromJson reads back to
// the same Network. Throws std::runtime_error for what the description cannot
// say (a departure of a variant the line lacks, a mark without a letter, a
// variant row that runs past the route).
nlohmann::ordered_json NetworkToJson(const Network& network);
std::string NetworkToJsonText(const Network& network);

// The lines whose routes call at the stop, in line file order, each once: a
// stop's line list when the description gives none.
std::vector<std::int32_t> LinesCallingAt(const std::vector<LineData>& lines, std::int32_t stop);

// LinesCallingAt of every stop that a route names, made in one pass over the
// lines, so that describing every stop costs the size of the network rather
// than its stops times its lines. A stop that no route names is not a key.
using StopLines = std::unordered_map<std::int32_t, std::vector<std::int32_t>>;
StopLines LinesCallingEachStop(const std::vector<LineData>& lines);

// The names of the four departure tables in the description, by day type.
inline constexpr const char* kDayKeys[kDayTypeCount] = {"workdays", "saturdays", "sundays", "holidays"};
