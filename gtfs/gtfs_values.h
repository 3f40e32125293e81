#pragma once
// The values of a GTFS file's rows: its columns found by name, each value
// read with a check of its form that names its place in the error
// ("stop_times.txt line 12, arrival_time: ..."), and the count of rows left
// out because they name what the feed lacks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gtfs/csv_reader.h"

// The text with its control bytes written as \xNN, as a message or the
// report shows a text of the feed: a NUL or a line end of a name never
// reaches the terminal as it is.
std::string GtfsShown(std::string_view text);

// "T9", as messages quote a value (shown as GtfsShown shows it).
std::string GtfsQuoted(std::string_view text);

// The columns of one file, found by their names in its first row.
class GtfsColumns {
public:
    GtfsColumns(std::string file, std::vector<std::string> header);

    // -1 when the file has no such column.
    int Optional(std::string_view name) const;
    // Throws std::runtime_error naming the column and the columns there are.
    int Required(std::string_view name) const;

private:
    std::string m_file;
    std::vector<std::string> m_header;
};

// One value of a row. Every reader throws std::runtime_error
// "<file> line <n>, <column>: <what>" for a value of the wrong form.
class GtfsField {
public:
    GtfsField(const std::string& file, const CsvRow& row, int column, std::string_view name);

    std::string_view Text() const { return m_row.Field(m_column); }
    bool Empty() const { return Text().empty(); }
    [[noreturn]] void Fail(const std::string& what) const;

    std::string Required() const;
    // `otherwise` when empty.
    std::int64_t Integer(std::int64_t low, std::int64_t high, std::int64_t otherwise) const;
    std::int64_t RequiredInteger(std::int64_t low, std::int64_t high) const;
    // Seconds; -1 when empty.
    std::int32_t Time() const;
    std::int32_t RequiredTime() const;
    // A day number.
    int Date() const;
    // NaN when empty.
    double Number() const;
    // A latitude (`limit` 90) or longitude (180) in degrees; NaN when empty.
    double Degrees(double limit) const;

private:
    const std::string& m_file;
    const CsvRow& m_row;
    int m_column;
    std::string_view m_name;
};

// Rows that name what the feed lacks: counted, and the first one kept for the message.
struct GtfsLeftOut {
    int count = 0;
    int firstLine = 0;
    std::string firstValue;

    void Add(int line, std::string_view value);
    // "<what>: 3 rows left out (the first: line 7, "T9")", when there are any.
    void Report(std::vector<std::string>& lines, const std::string& what) const;
};
