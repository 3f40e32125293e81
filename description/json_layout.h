#pragma once
// The layout of a JSON text meant to be read and edited by a person: short
// lists and records on one line, long lists of values wrapped like a
// paragraph, tables (lists of short lists) one row per line with aligned
// columns, everything else one member per line.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

inline constexpr std::size_t kJsonWidth = 110;  // the right margin
inline constexpr std::size_t kJsonStep = 2;     // indentation of one level

// The whole text, ended by a line break. Texts are written as UTF-8, not escaped.
std::string LayOutJson(const nlohmann::ordered_json& value);

// The value as LayOutJson lays it out where it starts at `column` of a line
// indented by `indent`, without a line break after it: for a writer that
// writes the rest of the text itself.
std::string LayOutJsonAt(const nlohmann::ordered_json& value, const std::string& indent, std::size_t column);

// A plain value's JSON text, and the columns a text takes on screen (UTF-8
// continuation bytes take none).
std::string JsonScalar(const nlohmann::ordered_json& value);
std::size_t JsonColumns(std::string_view text);
