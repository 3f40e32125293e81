#include "gtfs/csv_reader.h"

#include <csv.h>

#include <exception>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

struct CsvReader::Parser {
    csv_parser parser{};
};

std::string_view CsvRow::Field(int column) const
{
    if (column < 0 || static_cast<std::size_t>(column) >= m_fields.size())
        return {};
    return m_fields[static_cast<std::size_t>(column)];
}

CsvReader::CsvReader(std::string fileName, HeaderHandler onHeader, RowHandler onRow)
    : m_fileName(std::move(fileName)), m_onHeader(std::move(onHeader)), m_onRow(std::move(onRow)),
      m_parser(std::make_unique<Parser>())
{
    // Strict: a quote where RFC 4180 allows none is an error, not text.
    if (csv_init(&m_parser->parser, CSV_STRICT | CSV_STRICT_FINI) != 0)
        throw std::runtime_error(m_fileName + ": the CSV parser cannot start");
}

CsvReader::~CsvReader()
{
    csv_free(&m_parser->parser);
}

void CsvReader::OnField(void* data, std::size_t length, void* self)
{
    auto* reader = static_cast<CsvReader*>(self);
    if (reader->m_pending)
        return;
    // libcsv reuses its buffer for the next field.
    reader->AddField(std::string_view(static_cast<const char*>(data), length), false);
}

void CsvReader::AddField(std::string_view field, bool lasting)
{
    if (lasting) {
        m_row.m_fields.push_back(field);
        return;
    }
    // Kept until the row ends, and seen through m_fields then. A row's
    // fields all come one way: from libcsv, or from a plain line.
    m_row.m_text.append(field);
    m_row.m_ends.push_back(m_row.m_text.size());
}

void CsvReader::OnRowEnd(int, void* self)
{
    auto* reader = static_cast<CsvReader*>(self);
    if (reader->m_pending)
        return;
    try {
        reader->EndRow();
    } catch (...) {
        // libcsv is C: nothing may unwind through it.
        reader->m_pending = std::current_exception();
    }
}

void CsvReader::EndRow()
{
    for (std::size_t k = 0, start = 0; k < m_row.m_ends.size(); start = m_row.m_ends[k++])
        m_row.m_fields.push_back(std::string_view(m_row.m_text).substr(start, m_row.m_ends[k] - start));
    m_row.m_line = m_rowLine;
    m_betweenRows = true;
    if (!m_headerSeen) {
        m_headerSeen = true;
        m_columns.assign(m_row.m_fields.begin(), m_row.m_fields.end());
        m_onHeader(m_columns);
    } else {
        m_onRow(m_row);
    }
    m_row.m_fields.clear();
    m_row.m_text.clear();
    m_row.m_ends.clear();
}

void CsvReader::CheckPending()
{
    if (m_pending) {
        std::exception_ptr pending = m_pending;
        m_pending = nullptr;
        std::rethrow_exception(pending);
    }
}

void CsvReader::Fail(int line, const std::string& what) const
{
    throw std::runtime_error(m_fileName + " line " + std::to_string(line) + ": " + what);
}

void CsvReader::Parse(std::string_view line)
{
    // A row starts on the first line after the last row that is not blank.
    if (m_betweenRows && line.find_first_not_of(" \t\r\n") != std::string_view::npos) {
        m_rowLine = m_lines + 1;
        m_betweenRows = false;
    }
    const std::size_t parsed = csv_parse(&m_parser->parser, line.data(), line.size(), OnField, OnRowEnd, this);
    CheckPending();
    if (parsed != line.size())
        Fail(m_lines + 1, "not valid CSV: a double quote inside a field that does not start with one, or text after "
                          "a field's closing quote (a quote in a quoted field is written twice)");
    if (line.ends_with('\n'))
        ++m_lines;
    m_atLineStart = line.ends_with('\n');
}

// Most lines of a feed are a whole row of plain fields: no quote, no line
// end but the one that ends it, not blank. Such a line is split here at its
// commas, each field without the blanks and tabs around it, as libcsv splits
// it, only many times faster. Any other line is left to libcsv: false.
bool CsvReader::ParsePlain(std::string_view line)
{
    if (!m_betweenRows || !m_atLineStart || !line.ends_with('\n'))
        return false;
    std::string_view content = line.substr(0, line.size() - 1);
    if (content.ends_with('\r'))
        content.remove_suffix(1);
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    bool blankLine = true;
    for (const char c : content) {
        if (c == '"' || c == '\r')
            return false;
        blankLine = blankLine && blank(c);
    }
    if (blankLine)
        return false;
    for (std::size_t start = 0;;) {
        std::size_t end = start;
        while (end < content.size() && content[end] != ',')
            ++end;
        std::size_t from = start, to = end;
        while (from < to && blank(content[from]))
            ++from;
        while (to > from && blank(content[to - 1]))
            --to;
        AddField(content.substr(from, to - from), true);
        if (end == content.size())
            break;
        start = end + 1;
    }
    m_rowLine = m_lines + 1;
    ++m_lines;
    EndRow();
    return true;
}

void CsvReader::Feed(std::string_view bytes)
{
    if (!m_started) {
        m_start.append(bytes);
        if (m_start.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(m_start))
            return;  // too few bytes yet to tell
        m_started = true;
        std::string start = std::move(m_start);
        if (start.starts_with(kByteOrderMark))
            start.erase(0, kByteOrderMark.size());
        Feed(start);
        return;
    }
    // Line by line, to know the line of a row and of a fault.
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::size_t length = end == std::string_view::npos ? bytes.size() : end + 1;
        if (!ParsePlain(bytes.substr(0, length)))
            Parse(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
}

void CsvReader::Finish()
{
    if (!m_started) {
        m_started = true;
        Feed(std::exchange(m_start, {}));
    }
    const int result = csv_fini(&m_parser->parser, OnField, OnRowEnd, this);
    CheckPending();
    if (result != 0)
        Fail(m_rowLine, "not valid CSV: a quoted field of the row has no closing quote");
    if (!m_headerSeen)
        throw std::runtime_error(m_fileName + ": the file is empty; its first row must name the columns");
}

void ReadCsvText(std::string_view text, const std::string& fileName, const CsvReader::HeaderHandler& onHeader,
                 const CsvReader::RowHandler& onRow)
{
    CsvReader reader(fileName, onHeader, onRow);
    reader.Feed(text);
    reader.Finish();
}
