/*
 * Reads line and stop records straight from their two files, by position or by scanning for a
 * number or name. The Find methods go through the positional reads from record 1 and end at a
 * match or at the first failed read, so a missing key costs a pass over the whole file.
 */
#include "bench/literal_plik.h"

#include <stdexcept>

#include "timetable/plik.h"

LiteralPlik::LiteralPlik(const std::string& lineFileName, const std::string& stopFileName)
    : m_lineFile(lineFileName, std::ios::in | std::ios::binary),
      m_stopFile(stopFileName, std::ios::in | std::ios::binary)
{
    if (!m_lineFile || !m_stopFile)
        throw std::runtime_error("cannot open " + lineFileName + " or " + stopFileName);
}

int LiteralPlik::readRecord(std::ifstream& file, int n, std::size_t size, std::uint8_t* buffer)
{
    // A read cut short by the end of the file leaves the fail bit set, and seekg does nothing
    // while it is set, so one failed scan would break the next.
    file.clear();
    // Records count from 1 after the header: record 3 starts at kHeaderSize + 2 * size.
    file.seekg(static_cast<std::streamoff>(kHeaderSize) +
               static_cast<std::streamoff>(n - 1) * static_cast<std::streamoff>(size));
    file.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(size));
    const std::streamsize got = file.gcount();
    file.clear();
    // A last record cut short still counts as found; its unread tail keeps what the buffer held
    // before.
    return got > 0 ? TPlik::ResultFound : TPlik::ResultEnd;
}

int LiteralPlik::ReadLineRecord(int n, LineRecord& buffer)
{
    return readRecord(m_lineFile, n, kLineRecordSize, buffer.bytes.data());
}

int LiteralPlik::ReadStopRecord(int n, StopRecord& buffer)
{
    return readRecord(m_stopFile, n, kStopRecordSize, buffer.bytes.data());
}

int LiteralPlik::FindLine(std::int32_t lineNumber, LineRecord& buffer)
{
    // The scan overwrites this buffer at each step, so the caller's record changes on a match and
    // keeps its contents on ResultMissing.
    LineRecord working;
    for (int n = 1;; ++n) {
        if (ReadLineRecord(n, working) != TPlik::ResultFound)
            return TPlik::ResultMissing;
        if (working.LineNumber() == lineNumber) {
            buffer = working;
            return TPlik::ResultFound;
        }
    }
}

int LiteralPlik::FindStop(std::int32_t stopNumber, StopRecord& buffer)
{
    StopRecord working;
    for (int n = 1;; ++n) {
        if (ReadStopRecord(n, working) != TPlik::ResultFound)
            return TPlik::ResultMissing;
        if (working.StopNumber() == stopNumber) {
            buffer = working;
            return TPlik::ResultFound;
        }
    }
}

int LiteralPlik::FindStopByName(std::string_view name, StopRecord& buffer)
{
    StopRecord working;
    for (int n = 1;; ++n) {
        if (ReadStopRecord(n, working) != TPlik::ResultFound)
            return TPlik::ResultMissing;
        if (working.NameView() == name) {
            buffer = working;
            return TPlik::ResultFound;
        }
    }
}

void LiteralPlik::ReadLineHeader(FileHeader& buffer)
{
    m_lineFile.clear();
    m_lineFile.seekg(0);
    m_lineFile.read(reinterpret_cast<char*>(buffer.bytes.data()), static_cast<std::streamsize>(buffer.bytes.size()));
    m_lineFile.clear();
}

void LiteralFillStopList(std::vector<std::string>& list, LiteralPlik& plik)
{
    StopRecord record;
    for (int n = 1; plik.ReadStopRecord(n, record) == TPlik::ResultFound; ++n)
        list.push_back(record.Name());
}
