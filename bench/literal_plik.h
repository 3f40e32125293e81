#pragma once
// LiteralPlik: the file accessor exactly as the file-access algorithm reads,
// for comparison only. Every record is read with a seek and a read of an
// std::ifstream; every lookup is a linear scan from the first record, reusing
// one zeroed working buffer. It shares nothing with TPlik but the record
// layouts and the result codes.

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "timetable/records.h"

class LiteralPlik {
public:
    LiteralPlik(const std::string& lineFileName, const std::string& stopFileName);

    int ReadLineRecord(int n, LineRecord& buffer);
    int ReadStopRecord(int n, StopRecord& buffer);
    int FindLine(std::int32_t lineNumber, LineRecord& buffer);
    int FindStop(std::int32_t stopNumber, StopRecord& buffer);
    int FindStopByName(std::string_view name, StopRecord& buffer);
    void ReadLineHeader(FileHeader& buffer);

private:
    // Seeks to record n of a file with records of `size` bytes and reads up to
    // `size` bytes; returns the result code.
    static int readRecord(std::ifstream& file, int n, std::size_t size, std::uint8_t* buffer);

    std::ifstream m_lineFile;  // l.dat
    std::ifstream m_stopFile;  // p.dat
};

// Appends the name of every stop record, read by position until a read fails.
void LiteralFillStopList(std::vector<std::string>& list, LiteralPlik& plik);
