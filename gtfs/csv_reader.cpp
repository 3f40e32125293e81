#include "gtfs/csv_reader.h"

#include <csv.h>

#include <algorithm>
#include <array>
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

// The encoding of a text in UTF-16 or UTF-32, which a feed's files never
// are, from its first bytes: by its byte-order mark, or by the zero bytes of
// ASCII text in UTF-16. Empty for any other text.
std::string WideEncoding(std::string_view start)
{
    using namespace std::string_view_literals;
    if (start.starts_with("\xFF\xFE\0\0"sv))
        return "UTF-32 (little-endian)";
    if (start.starts_with("\0\0\xFE\xFF"sv))
        return "UTF-32 (big-endian)";
    if (start.starts_with("\xFF\xFE"sv))
        return "UTF-16 (little-endian)";
    if (start.starts_with("\xFE\xFF"sv))
        return "UTF-16 (big-endian)";
    if (start.size() >= 4) {
        const auto zero = [&](std::size_t i) { return start[i] == '\0'; };
        if (!zero(0) && zero(1) && !zero(2) && zero(3))
            return "UTF-16 (little-endian, without a byte-order mark)";
        if (zero(0) && !zero(1) && zero(2) && !zero(3))
            return "UTF-16 (big-endian, without a byte-order mark)";
    }
    return {};
}

constexpr std::size_t kStartBytes = 4;  // the bytes that tell the encoding

}  // namespace

struct CsvReader::Parser {
    csv_parser parser{};
};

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
        // libcsv reuses its buffer for the next field.
        reader->AddField(std::string_view(static_cast<const char*>(data), length), false);
    } catch (...) {
        // libcsv is C: nothing may unwind through it.
        reader->m_pending = std::current_exception();
    }
}

void CsvReader::AddField(std::string_view field, bool lasting)
{
    CheckField(field);
    if (lasting)
        m_row.m_fields.push_back(field);
    else
        AddCopiedField(field);
}

void CsvReader::AddCopiedField(std::string_view field)
{
    // Kept until the row ends, and seen through m_fields then. A row's
    // fields all come one way: from libcsv, or from a plain line.
    m_row.m_text.append(field);
    m_row.m_ends.push_back(m_row.m_text.size());
}

void CsvReader::OnRowEnd(int, void* self)
{
    auto* reader = static_cast<CsvReader*>(self);
    ++reader->m_libcsvRows;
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

void CsvReader::CheckField(std::string_view field) const
{
    if (field.size() <= kMaxFieldBytes && FieldCount() < kMaxFields) [[likely]]
        return;
    const std::string place =
        m_fileName + " line " + std::to_string(m_lines + 1) + " column " + std::to_string(FieldCount() + 1) + ": ";
    if (field.size() > kMaxFieldBytes)
        throw std::runtime_error(place + "a field of more than " + std::to_string(kMaxFieldBytes) +
                                 " bytes, longer than any feed needs (it starts \"" + ShownStart(field) + "…\")");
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
    const bool blank = line.find_first_not_of(" \t\r\n") == std::string_view::npos;
    if (m_betweenRows && !blank) {
        m_rowLine = m_lines + 1;
        m_betweenRows = false;
    }
    // The line end apart, to know whether it ended a row: then libcsv is
    // between rows, and the next line may be read without it.
    std::size_t end = line.size();
    if (line.ends_with('\n'))
        end -= line.ends_with("\r\n") ? 2 : 1;
    // In pieces, so that a field is never far past its bound when it is
    // looked at.
    std::size_t parsed = 0;
    while (parsed < end) {
        const std::size_t piece = std::min(end - parsed, kMaxPiece);
        const std::size_t taken = csv_parse(&m_parser->parser, line.data() + parsed, piece, OnField, OnRowEnd, this);
        parsed += taken;
        CheckPending();
        if (taken != piece)
            break;
        CheckBounds();
    }
    const int rowsBefore = m_libcsvRows;
    if (parsed == end)
        parsed += csv_parse(&m_parser->parser, line.data() + end, line.size() - end, OnField, OnRowEnd, this);
    CheckPending();
    if (parsed != line.size())
        Fail(m_lines + 1, "not valid CSV: a double quote inside a field that does not start with one, or text after "
                          "a field's closing quote (a quote in a quoted field is written twice)");
    const bool whole = line.ends_with('\n');
    if (whole)
        ++m_lines;
    // Blanks alone leave libcsv as it was.
    m_plainNext = whole && (m_libcsvRows > rowsBefore || (blank && m_plainNext));
}

// Most lines of a feed are a whole row of plain fields: unquoted, or quoted
// without a quote or a line end inside; no carriage return but one before the
// line feed; not blank. Such a line is split here as libcsv splits it, only
// many times faster: an unquoted field without the blanks and tabs around
// it, a quoted one without its quotes. Returns the bytes of the line that it
// read, through its line end; 0 for any other line, left to libcsv.
std::size_t CsvReader::ParsePlain(std::string_view bytes)
{
    if (!m_betweenRows || !m_plainNext)
        return 0;
    // The bytes that end a field or call for a closer look.
    static constexpr auto kSpecial = [] {
        std::array<bool, 256> special{};
        for (const unsigned char c : {',', '\n', '\r', '"'})
            special[c] = true;
        return special;
    }();
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto notPlain = [&] {
        m_row.m_fields.clear();
        return std::size_t{0};
    };
    const std::size_t size = bytes.size();
    std::size_t field = 0;    // where the field starts
    std::size_t closing = 0;  // of a quoted field: where its closing quote is
    bool quoted = false;      // the field starts with a quote
    bool inQuotes = false;    // between its quotes
    for (std::size_t at = 0;; ++at) {
        while (at < size && !kSpecial[static_cast<unsigned char>(bytes[at])])
            ++at;
        if (at == size)
            return notPlain();  // not a whole line
        const char c = bytes[at];
        if (inQuotes) {
            if (c == '"') {
                inQuotes = false;
                closing = at;
                // Nothing but a comma or the line end after the closing quote.
                const char next = at + 1 < size ? bytes[at + 1] : ',';
                if (next != ',' && next != '\n' && next != '\r')
                    return notPlain();
            } else if (c == '\r' || c == '\n') {
                return notPlain();
            }
            continue;
        }
        const bool lineEnd = c == '\n' || (c == '\r' && at + 1 < size && bytes[at + 1] == '\n');
        if (c == ',' || lineEnd) {
            if (quoted) {
                AddField(bytes.substr(field + 1, closing - field - 1), true);
            } else {
                std::size_t from = field, to = at;
                while (from < to && blank(bytes[from]))
                    ++from;
                while (to > from && blank(bytes[to - 1]))
                    --to;
                // Blanks alone on a line: no row, as libcsv skips it.
                if (lineEnd && field == 0 && from == to)
                    return notPlain();
                AddField(bytes.substr(from, to - from), true);
            }
            if (lineEnd) {
                m_rowLine = m_lines + 1;
                ++m_lines;
                EndRow();
                return at + (c == '\r' ? 2 : 1);
            }
            field = at + 1;
            quoted = false;
            continue;
        }
        // A quote only at a field's start, a carriage return only before the
        // line feed.
        if (quoted || c == '\r' || at != field)
            return notPlain();
        quoted = inQuotes = true;
    }
}

void CsvReader::Start()
{
    m_started = true;
    std::string start = std::exchange(m_start, {});
    if (const std::string encoding = WideEncoding(start); !encoding.empty())
        throw std::runtime_error(m_fileName + ": the file is " + encoding +
                                 " text, and the files of a GTFS feed are UTF-8: save it as UTF-8");
    if (start.starts_with(kByteOrderMark))
        start.erase(0, kByteOrderMark.size());
    Feed(start);
}

void CsvReader::Feed(std::string_view bytes)
{
    if (!m_started) {
        m_start.append(bytes);
        if (m_start.size() >= kStartBytes)
            Start();
        return;
    }
    // Line by line, to know the line of a row and of a fault.
    while (!bytes.empty()) {
        if (const std::size_t plain = ParsePlain(bytes); plain > 0) {
            bytes.remove_prefix(plain);
            continue;
        }
        const std::size_t end = bytes.find('\n');
        const std::size_t length = end == std::string_view::npos ? bytes.size() : end + 1;
        Parse(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
}

void CsvReader::Finish()
{
    if (!m_started)
        Start();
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
