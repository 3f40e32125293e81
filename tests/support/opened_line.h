#pragma once
// A fixture network opened as the main window holds it: the file accessor,
// the line file's header and the line timetable with one line loaded at one
// passage of one stop.

#include <cstdint>

#include "tests/support/linia_support.h"

class OpenedLine : public OpenedNetwork {
public:
    OpenedLine(const Network& network, std::int32_t lineNumber, std::int32_t stopNumber, int occurrence = 1);

    const FileHeader& Header() const { return m_header; }

private:
    FileHeader m_header;  // of the line file, for its mark table
};
