/*
 * Reads the values of a feed's rows with checks, so that a bad value stops with an error naming
 * file, line and column. A column number found once through GtfsColumns is given to a GtfsField
 * for each row; its typed readers take the text from the row on every call and pass bad input to
 * Fail, which throws. Texts quoted in messages go through GtfsQuoted, which shortens long ones and
 * escapes control bytes. GtfsLeftOut is the milder path: it counts rows and reports them later
 * instead of throwing.
 */
#include "gtfs/gtfs_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "gtfs/csv_reader.h"
#include "gtfs/gtfs_time.h"

std::string GtfsShown(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, the bytes of a letter such as ż would be negative and pass for
        // control bytes below 0x20; as unsigned they are 0x80 or more and are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            constexpr char kHex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown.push_back(kHex[byte >> 4]);
            shown.push_back(kHex[byte & 15]);
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string GtfsQuoted(std::string_view text)
{
    // A long value is shown by its start and its length: a message names a
    // value, it does not copy a megabyte of it.
    constexpr std::size_t kShown = 40;
    // Up to 60 bytes are shown whole, so a cut always hides more than 20 bytes: 61 bytes show at
    // most 40.
    if (text.size() <= kShown + 20)
        return "\"" + GtfsShown(text) + "\"";
    // Continuation bytes have the form 10xxxxxx. If a two-byte character fills bytes 39 and 40,
    // the cut steps back to 39 and the whole character is dropped.
    std::size_t cut = kShown;
    // Never in the middle of a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return "\"" + GtfsShown(text.substr(0, cut)) + "…\" (" + std::to_string(text.size()) + " bytes)";
}

GtfsColumns::GtfsColumns(std::string file, std::vector<std::string> header)
    : m_file(std::move(file)), m_header(std::move(header))
{
}

int GtfsColumns::Optional(std::string_view name) const
{
    const auto it = std::find(m_header.begin(), m_header.end(), name);
    // When the header repeats a name, the first column of that name is taken.
    return it == m_header.end() ? -1 : static_cast<int>(it - m_header.begin());
}

int GtfsColumns::Required(std::string_view name) const
{
    const int column = Optional(name);
    if (column < 0) {
        std::string names;
        for (const std::string& each : m_header)
            names += (names.empty() ? "" : ", ") + each;
        throw std::runtime_error(m_file + ": the column " + std::string(name) +
                                 " is missing (the first row names: " + names + ")");
    }
    return column;
}

// Holds references to the file name and the row and a view of the column name, so all three must
// outlive the field.
GtfsField::GtfsField(const std::string& file, const CsvRow& row, int column, std::string_view name)
    : m_file(file), m_row(row), m_column(column), m_name(name)
{
}

void GtfsField::Fail(const std::string& what) const
{
    throw std::runtime_error(m_file + " line " + std::to_string(m_row.Line()) + ", " + std::string(m_name) + ": " +
                             what);
}

std::string GtfsField::Required() const
{
    if (Empty())
        Fail("is empty; every row needs one");
    return std::string(Text());
}

std::int64_t GtfsField::Integer(std::int64_t low, std::int64_t high, std::int64_t otherwise) const
{
    // The default is returned without the range check, so a caller may pass a value outside low to
    // high to tell an empty field apart.
    if (Empty())
        return otherwise;
    const std::string_view text = Text();
    // A few digits, as most values are: read here, as from_chars reads them.
    if (text.size() <= 9 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Nine digits stay below 1,000,000,000, so this sum cannot overflow. A sign or a tenth
        // digit leads to from_chars below.
        std::int64_t value = 0;
        for (const char c : text)
            value = value * 10 + (c - '0');
        if (value < low || value > high)
            Fail(GtfsQuoted(text) + " is not one of " + std::to_string(low) + " to " + std::to_string(high));
        return value;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use: "12a" yields 12 with end before the
    // "a", so the end must be checked too. A number too large for 64 bits fails through error.
    if (error != std::errc() || end != text.data() + text.size())
        Fail(GtfsQuoted(text) + " is not a whole number");
    if (value < low || value > high)
        Fail(GtfsQuoted(text) + " is not one of " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

std::int64_t GtfsField::RequiredInteger(std::int64_t low, std::int64_t high) const
{
    // Called just for its check of emptiness; the 0 passed to Integer is therefore never used as a
    // default.
    Required();
    return Integer(low, high, 0);
}

std::int32_t GtfsField::Time() const
{
    if (Empty())
        return -1;
    const auto seconds = ParseGtfsTime(Text());
    if (!seconds)
        Fail(GtfsQuoted(Text()) + " is not a time of the form HH:MM:SS");
    return *seconds;
}

std::int32_t GtfsField::RequiredTime() const
{
    Required();
    return Time();
}

int GtfsField::Date() const
{
    const auto day = ParseGtfsDate(Required());
    if (!day)
        Fail(GtfsQuoted(Text()) + " is not a date of the form YYYYMMDD");
    return *day;
}

double GtfsField::Number() const
{
    if (Empty())
        return std::nan("");
    // A plain decimal number, as feeds write them, read without a copy;
    // from_chars and strtod round alike. Any other form goes to strtod.
    {
        const std::string_view plain = Text();
        double value = 0;
        const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
        // from_chars also accepts "inf" and "nan", hence the test for a finite value.
        if (error == std::errc() && end == plain.data() + plain.size() && std::isfinite(value))
            return value;
    }
    // strtod needs a terminating NUL, which a view does not promise. It takes forms that
    // from_chars refuses, such as "+50.1".
    const std::string text(Text());
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value))
        Fail(GtfsQuoted(text) + " is not a number");
    return value;
}

double GtfsField::Degrees(double limit) const
{
    const double value = Number();
    // An empty field arrives as NaN, which compares false with everything, so it passes this check
    // and is returned as NaN.
    if (std::abs(value) > limit)
        Fail(GtfsQuoted(Text()) + " is not " + (limit == 90 ? "a latitude" : "a longitude") + " from -" +
             std::to_string(static_cast<int>(limit)) + " to " + std::to_string(static_cast<int>(limit)) + " degrees");
    return value;
}

void GtfsLeftOut::Add(int line, std::string_view value)
{
    // Later rows raise only the count; line and value stay those of the first.
    if (count++ == 0) {
        firstLine = line;
        firstValue = value;
    }
}

void GtfsLeftOut::Report(std::vector<std::string>& lines, const std::string& what) const
{
    if (count == 0)
        return;
    lines.push_back(what + ": " + std::to_string(count) + (count == 1 ? " row" : " rows") +
                    " left out (the first: line " + std::to_string(firstLine) + ", " + GtfsQuoted(firstValue) + ")");
}
