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
    reader->m_row.m_fields.emplace_back(static_cast<const char*>(data), length);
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
    m_row.m_line = m_rowLine;
    m_betweenRows = true;
    if (!m_headerSeen) {
        m_headerSeen = true;
        m_columns = m_row.m_fields;
        m_onHeader(m_columns);
    } else {
        m_onRow(m_row);
    }
    m_row.m_fields.clear();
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
