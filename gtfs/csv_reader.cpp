#include "gtfs/csv_reader.h"

#include <csv.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Bounds that no feed comes near (its longest texts, descriptions and
// addresses, run to a few hundred bytes, its widest file to a few dozen
// columns), so that text that is no feed costs no more memory than these.
constexpr std::size_t kMaxFieldBytes = 64 * 1024;
constexpr std::size_t kMaxFields = 1000;
// The text is handed to libcsv in pieces of at most this size, so that a
// field is never far past its bound when it is looked at.
constexpr std::size_t kMaxPiece = 64 * 1024;

// The start of a long field as a message shows it: never cut inside a UTF-8
// character, control bytes as \xNN.
std::string ShownStart(std::string_view field)
{
    std::size_t cut = std::min<std::size_t>(field.size(), 40);
    while (cut > 0 && cut < field.size() && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80)
        --cut;
    std::string shown;
    for (const char c : field.substr(0, cut)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            constexpr char kHex[] = "0123456789ABCDEF";
            shown += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
        } else {
            shown += c;
        }
    }
    return shown;
}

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
    try {
        const std::string_view field(static_cast<const char*>(data), length);
        reader->CheckField(field);
        reader->m_row.m_fields.emplace_back(field);
    } catch (...) {
        reader->m_pending = std::current_exception();
    }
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

void CsvReader::CheckField(std::string_view field) const
{
    const std::string place = m_fileName + " line " + std::to_string(m_lines + 1) + " column " +
                              std::to_string(m_row.m_fields.size() + 1) + ": ";
    if (field.size() > kMaxFieldBytes)
        throw std::runtime_error(place + "a field of more than " + std::to_string(kMaxFieldBytes) +
                                 " bytes, longer than any feed needs (it starts \"" + ShownStart(field) + "…\")");
    if (m_row.m_fields.size() >= kMaxFields)
        throw std::runtime_error(place + "a row of more than " + std::to_string(kMaxFields) +
                                 " fields, more than any feed needs");
}

void CsvReader::CheckBounds() const
{
    // The field that libcsv is still gathering.
    const csv_parser& parser = m_parser->parser;
    CheckField({reinterpret_cast<const char*>(parser.entry_buf), parser.entry_pos});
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
    const bool ended = line.ends_with('\n');
    while (!line.empty()) {
        const std::string_view piece = line.substr(0, kMaxPiece);
        const std::size_t parsed = csv_parse(&m_parser->parser, piece.data(), piece.size(), OnField, OnRowEnd, this);
        CheckPending();
        if (parsed != piece.size())
            Fail(m_lines + 1, "not valid CSV: a double quote inside a field that does not start with one, or text "
                              "after a field's closing quote (a quote in a quoted field is written twice)");
        CheckBounds();
        line.remove_prefix(piece.size());
    }
    if (ended)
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
