/*
 * Turns a JSON value into text by recursion. LayOut chooses a form for each value: one line, a
 * table, a wrapped list, or one member per line, and only the last calls LayOut again. The caller
 * has already written the line up to `column`, so a form starts with its bracket, and `indent`
 * serves the lines after it. Widths are counted in screen columns rather than bytes, which keeps
 * accented names aligned.
 */
#include "description/json_layout.h"

#include <algorithm>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kWidth = kJsonWidth;
constexpr std::size_t kStep = kJsonStep;

// Width on screen: UTF-8 continuation bytes take no column.
std::size_t Columns(std::string_view text)
{
    // Counts the first byte of each character, so "Łódź" with 7 bytes takes 4 columns.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Scalar(const Json& value)
{
    // An indent of -1 keeps the text on one line, false leaves non-ASCII characters unescaped, and
    // strict throws on invalid UTF-8.
    return value.dump(-1, ' ', false, Json::error_handler_t::strict);
}

bool IsFlat(const Json& value)
{
    // Iterating an object gives its values, so records are tested like lists. An empty list or
    // object counts as flat.
    return value.is_primitive() ||
           std::all_of(value.begin(), value.end(), [](const Json& member) { return member.is_primitive(); });
}

std::string Inline(const Json& value)
{
    if (value.is_primitive())
        return Scalar(value);
    std::string text = value.is_array() ? "[" : "{";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        text += first ? "" : ", ";
        first = false;
        // The key is written as a JSON string, which escapes any quotes and backslashes in it.
        if (value.is_object())
            text += Scalar(it.key()) + ": ";
        text += Inline(*it);
    }
    return text + (value.is_array() ? "]" : "}");
}

// A non-empty list whose members are all non-empty lists of plain values.
bool IsTable(const Json& value)
{
    return value.is_array() && !value.empty() && std::all_of(value.begin(), value.end(), [](const Json& row) {
               // IsFlat also accepts plain values and records, hence the separate test for an
               // array.
               return row.is_array() && !row.empty() && IsFlat(row);
           });
}

std::string Table(const Json& rows, const std::string& indent)
{
    // Rows may differ in length: a column's width comes from the rows that reach it.
    std::vector<std::size_t> widths;
    for (const Json& row : rows)
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (widths.size() <= j)
                widths.push_back(0);
            widths[j] = std::max(widths[j], Columns(Scalar(row[j])));
        }
    std::string text = "[\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Json& row = rows[r];
        text += indent + std::string(kStep, ' ') + "[";
        for (std::size_t j = 0; j < row.size(); ++j) {
            const std::string cell = Scalar(row[j]);
            // Cannot go below zero, as widths[j] is the maximum over these same cell texts; both
            // passes must measure them alike.
            const std::string pad(widths[j] - Columns(cell), ' ');
            // The first column (names) aligns left, the others (numbers) right.
            text += j == 0 ? cell : pad + cell;
            // The first column is padded after its comma: beside "Rynek", the cell "A" is followed
            // by a comma and five spaces.
            if (j + 1 < row.size())
                text += j == 0 ? "," + pad + " " : ", ";
        }
        text += r + 1 < rows.size() ? "],\n" : "]\n";
    }
    return text + indent + "]";
}

// Plain values wrapped like a paragraph, as many on a line as fit.
std::string Wrapped(const Json& values, const std::string& indent)
{
    const std::string inner = indent + std::string(kStep, ' ');
    std::string text = "[\n" + inner;
    std::size_t column = inner.size();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string item = Scalar(values[i]) + (i + 1 < values.size() ? "," : "");
        // The comma is part of the item and the 1 is the space before it: from column 100, an item
        // of 9 columns still fits in 110, one of 10 moves down. The first item of a line is placed
        // however long it is, or it would leave an empty line behind.
        if (column > inner.size() && column + 1 + Columns(item) > kWidth) {
            text += "\n" + inner;
            column = inner.size();
        } else if (column > inner.size()) {
            text += " ";
            ++column;
        }
        text += item;
        column += Columns(item);
    }
    return text + "\n" + indent + "]";
}

// The value starting at the given column of a line indented by `indent`.
std::string LayOut(const Json& value, const std::string& indent, std::size_t column)
{
    // Empty lists and records end here as [] or {}, so the forms below have at least one member to
    // write.
    if (value.is_primitive() || value.empty())
        return Inline(value);
    // Tested before the one-line form, so even a short table gets a line for each row.
    if (IsTable(value))
        return Table(value, indent);
    // Plain lists and records, and records of plain lists (a stop with its
    // lines), go on one line where they fit; lists of records never do.
    const bool small = IsFlat(value) || (value.is_object() && std::all_of(value.begin(), value.end(), IsFlat));
    if (small) {
        const std::string oneLine = Inline(value);
        // The 1 leaves room for the comma that may follow the value.
        if (column + Columns(oneLine) + 1 <= kWidth)
            return oneLine;
    }
    // A plain record too long for one line is not wrapped but goes on to one member per line.
    if (IsFlat(value) && value.is_array())
        return Wrapped(value, indent);

    const std::string inner = indent + std::string(kStep, ' ');
    std::string text = value.is_array() ? "[\n" : "{\n";
    for (auto it = value.begin(); it != value.end(); ++it) {
        std::string head = inner;
        if (value.is_object())
            head += Scalar(it.key()) + ": ";
        // The member starts after its key, so the width of `head` decides whether it fits, while
        // its further lines are indented by `inner` alone.
        text += head + LayOut(*it, inner, Columns(head));
        text += std::next(it) != value.end() ? ",\n" : "\n";
    }
    return text + indent + (value.is_array() ? "]" : "}");
}

}  // namespace

std::string LayOutJson(const nlohmann::ordered_json& value)
{
    return LayOut(value, "", 0) + "\n";
}

std::string LayOutJsonAt(const nlohmann::ordered_json& value, const std::string& indent, std::size_t column)
{
    return LayOut(value, indent, column);
}

std::string JsonScalar(const nlohmann::ordered_json& value)
{
    return Scalar(value);
}

std::size_t JsonColumns(std::string_view text)
{
    return Columns(text);
}
