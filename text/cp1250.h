#pragma once
// The one boundary between the Windows-1250 bytes of the timetable files and
// Unicode text, used by the program and by its tools alike. The core keeps
// every text as the bytes of its file; whatever turns them into text, or text
// into them, does so here, through Qt's ICU-backed codec, under one of three
// policies:
//
// - strict, for texts a person wrote for the files (the readable
//   description): a character that Windows-1250 lacks is an error naming its
//   place, so that a description never builds into files that say something
//   else;
// - lenient, for texts from elsewhere that must be written all the same (a
//   GTFS feed): such a character is written in another form, and each one is
//   reported;
// - display, for the windows and for what the tools print: every byte
//   decodes (the five unassigned ones to C1 controls), so decoding never
//   fails and the text encodes back to the same bytes.

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

// Whether the codec is there; nothing of the files can be shown or written without it.
bool Cp1250Available();
// Throws std::runtime_error when the codec is not there.
void RequireCp1250();

// --- Strict ---

// Throws std::runtime_error "<place>: the character "Ж" (U+0416) has no
// Windows-1250 form" for the first character that has none.
std::string ToCp1250Strict(std::string_view utf8, const std::string& place);

// --- Lenient ---

// A character that the lenient policy had to write in another form.
struct Cp1250Substitute {
    char32_t character = 0;   // as it stands in the UTF-8 text (U+FFFD for bytes that are not UTF-8)
    std::string replacement;  // what was written instead, as UTF-8 ("e" for "è", "?" when nothing fits)
};

struct Cp1250Approximation {
    std::string bytes;                          // the text in Windows-1250
    std::vector<Cp1250Substitute> substitutes;  // every character written in another form, in text order
};

// A character that Windows-1250 lacks becomes its base letter where it is a
// letter with marks ("è" becomes "e"), its compatibility form where that has
// one ("ﬁ" becomes "fi"), and "?" otherwise. Control characters (line ends,
// tabs) become a blank. Bytes that are not UTF-8 count as U+FFFD and become "?".
Cp1250Approximation ToCp1250Lenient(std::string_view utf8);

// --- Display ---

QString FromCp1250(std::string_view bytes);
// The same text in UTF-8, for what the tools print and describe.
std::string Utf8FromCp1250(std::string_view bytes);

// The raw bytes kept by a list item that stands for a record, so that a lookup
// by name never depends on a round trip through QString.
QByteArray RawBytes(std::string_view bytes);
inline std::string_view ViewOf(const QByteArray& raw)
{
    return {raw.constData(), static_cast<std::size_t>(raw.size())};
}

// --- Naming characters in messages ---

// "U+0416".
std::string CodePoint(char32_t c);
// The character in UTF-8.
std::string Utf8FromCharacter(char32_t c);
