#pragma once
// Texts between the readable description (UTF-8) and the timetable files
// (Windows-1250 bytes), through Qt's codec. Unlike the program's own boundary
// this one refuses what it cannot write instead of putting '?' in its place,
// so that a description never builds into files that say something else.

#include <string>
#include <string_view>

// Throws std::runtime_error when the codec is not there.
void RequireWindows1250();

// Throws std::runtime_error "<place>: the character "Ж" (U+0416) has no
// Windows-1250 form" for the first character that has none.
std::string Windows1250FromUtf8(std::string_view utf8, const std::string& place);

// Every byte has a character (the five unassigned ones map to C1 controls),
// so this never fails and always reads back to the same bytes.
std::string Utf8FromWindows1250(std::string_view bytes);
