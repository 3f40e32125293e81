#pragma once
// The errors of the timetable core. Their texts are UTF-8 and are shown to the
// user as they stand, by the application's one error report.

#include <stdexcept>
#include <string>

// A record that the timetable needs is not in its data file. Carries one of
// the program's Polish messages ("Brak Danych Lini w pliku !", ...).
class EBrakDanych : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A data file could not be opened; the message names the file.
class EFOpenError : public std::runtime_error {
public:
    EFOpenError(const std::string& fileName, const std::string& reason);

    const std::string& FileName() const { return m_fileName; }

private:
    std::string m_fileName;  // the name as it was passed to the file accessor
};
