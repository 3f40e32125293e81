#pragma once
// A fixture network written into a temporary directory and opened as the
// main window holds it: the file accessor, the line file's header and the
// line timetable with one line loaded at one passage of one stop.

#include <cstdint>
#include <memory>

#include "tests/support/fixture.h"
#include "timetable/obiekty.h"
#include "timetable/plik.h"

class OpenedLine {
public:
    OpenedLine(const Network& network, std::int32_t lineNumber, std::int32_t stopNumber, int occurrence = 1);

    TPlik& Plik() { return *m_plik; }
    TLinia& Linia() { return *m_linia; }
    const FileHeader& Header() const { return m_header; }

private:
    TempDir m_dir;
    std::unique_ptr<TPlik> m_plik;
    std::unique_ptr<TLinia> m_linia;
    FileHeader m_header;  // of the line file, for its mark table
};
