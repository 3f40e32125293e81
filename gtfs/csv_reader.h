#pragma once
// A reader of CSV text as RFC 4180 writes it, over libcsv: fields separated by
// commas, fields in double quotes holding commas, line ends and doubled
// quotes, rows ended by CR LF or LF. The text comes in pieces, so that a file
// of millions of rows is never held whole. A UTF-8 byte-order mark at the
// start is dropped; a text in UTF-16 or UTF-32 is an error that names its
// encoding. The first row names the columns; a row shorter than it
// has empty fields at its end. Blanks and tabs around an unquoted field are
// not part of it; empty lines are skipped.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One row of a CSV file, as the row handler sees it.
class CsvRow {
public:
    // The field in that column; empty for a column the row lacks, or -1.
    std::string_view Field(int column) const
    {
        if (column < 0 || static_cast<std::size_t>(column) >= m_fields.size())
            return {};
        return m_fields[static_cast<std::size_t>(column)];
    }
    // The line of the file on which the row starts, from 1.
    int Line() const { return m_line; }

private:
    friend class CsvReader;
    std::vector<std::string_view> m_fields;
    std::string m_text;               // the fields that libcsv gave, one after the other
    std::vector<std::size_t> m_ends;  // where each of them ends in m_text
    int m_line = 0;
};

class CsvReader {
public:
    // Called once with the column names, then once per row. An exception
    // thrown by a handler ends the reading and goes on to the caller.
    using HeaderHandler = std::function<void(const std::vector<std::string>& columns)>;
    using RowHandler = std::function<void(const CsvRow& row)>;

    // `fileName` names the file in error messages.
    CsvReader(std::string fileName, HeaderHandler onHeader, RowHandler onRow);
    ~CsvReader();
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    // Throws std::runtime_error "<file> line <n>: <what>" for text that is not
    // CSV (a quote inside an unquoted field, text after a closing quote, a
    // quoted field that never ends), and "<file> line <n> column <c>: …" for
    // a field of more than 64 KiB; a row of more than 1000 fields is an error
    // too.
    void Feed(std::string_view bytes);
    // Ends the text; a file without any row (not even a header) is an error.
    void Finish();

private:
    struct Parser;

    // Looks at the first bytes (m_start), then reads them.
    void Start();
    static void OnField(void* data, std::size_t length, void* self);
    static void OnRowEnd(int terminator, void* self);
    // `lasting`: the bytes stay where they are until the row has ended.
    void AddField(std::string_view field, bool lasting);
    void AddCopiedField(std::string_view field);
    void EndRow();
    void Parse(std::string_view line);
    std::size_t ParsePlain(std::string_view bytes);
    void CheckPending();
    // A row's fields so far: views of a plain line, or copies from libcsv.
    std::size_t FieldCount() const { return m_row.m_fields.size() + m_row.m_ends.size(); }
    // Ends the reading at a field or a row far longer than any feed's: the
    // field about to join the row, or the one libcsv is still gathering.
    void CheckField(std::string_view field) const;
    void CheckBounds() const;
    [[noreturn]] void Fail(int line, const std::string& what) const;

    std::string m_fileName;
    HeaderHandler m_onHeader;
    RowHandler m_onRow;
    std::unique_ptr<Parser> m_parser;
    CsvRow m_row;  // the row being read
    std::vector<std::string> m_columns;
    bool m_headerSeen = false;
    bool m_started = false;        // the first bytes have been looked at
    std::string m_start;           // the first bytes, until there are enough to tell the encoding
    int m_lines = 0;               // line ends fed to the parser so far
    int m_rowLine = 1;             // the line on which the row being read starts
    bool m_betweenRows = true;     // the last row has ended and no other has started
    bool m_plainNext = true;       // libcsv is between rows at a line start: a plain line may skip it
    int m_libcsvRows = 0;          // rows that libcsv has ended
    std::exception_ptr m_pending;  // an exception of a handler, raised again after libcsv returns
};

// Reads a whole text at once.
void ReadCsvText(std::string_view text, const std::string& fileName, const CsvReader::HeaderHandler& onHeader,
                 const CsvReader::RowHandler& onRow);
