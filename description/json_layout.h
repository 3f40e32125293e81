#pragma once
// The layout of a JSON text meant to be read and edited by a person: short
// lists and records on one line, long lists of values wrapped like a
// paragraph, tables (lists of short lists) one row per line with aligned
// columns, everything else one member per line.

#include <nlohmann/json.hpp>
#include <string>

// The whole text, ended by a line break. Texts are written as UTF-8, not escaped.
std::string LayOutJson(const nlohmann::ordered_json& value);
