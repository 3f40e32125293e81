#pragma once
// Texts between the readable description (UTF-8) and the timetable files
// (Windows-1250 bytes), through Qt's codec. Unlike the program's own boundary
// this one refuses what it cannot write instead of putting '?' in its place,
// so that a description never builds into files that say something else.

#include <string>
#include <string_view>
#include <vector>

// Throws std::runtime_error when the codec is not there.
void RequireWindows1250();

// Throws std::runtime_error "<place>: the character "Ж" (U+0416) has no
// Windows-1250 form" for the first character that has none.
std::string Windows1250FromUtf8(std::string_view utf8, const std::string& place);

// "U+0416": how messages name a character.
std::string CodePoint(char32_t c);
// The character in UTF-8.
std::string Utf8FromCharacter(char32_t c);

// Every byte has a character (the five unassigned ones map to C1 controls),
// so this never fails and always reads back to the same bytes.
std::string Utf8FromWindows1250(std::string_view bytes);

// A character that a lenient conversion had to write in another form.
struct Windows1250Substitute {
    char32_t character = 0;   // as it stands in the UTF-8 text (U+FFFD for bytes that are not UTF-8)
    std::string replacement;  // what was written instead, as UTF-8 ("e" for "è", "?" when nothing fits)
};

struct Windows1250Approximation {
    std::string bytes;                               // the text in Windows-1250
    std::vector<Windows1250Substitute> substitutes;  // every character written in another form, in text order
};

// For texts from elsewhere that must be written even where Windows-1250 lacks
// a character: such a character becomes its base letter where it is a letter
// with marks that Windows-1250 lacks ("è" becomes "e"), its compatibility form
// where that has one ("ﬁ" becomes "fi"), and "?" otherwise. Control
// characters (line ends, tabs) become a blank. Bytes that are not UTF-8 count
// as U+FFFD and become "?".
Windows1250Approximation Windows1250Approximate(std::string_view utf8);
