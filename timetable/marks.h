#pragma once
// The text of a departure's marks, from the mark table of the line file's header.

#include <cstdint>
#include <string>

#include "timetable/records.h"

// The text passed in that asks for the long form.
inline constexpr const char* kLongMarksForm = "WIELE LINII";

// Replaces `text` with the text of the set mark bits and tells whether it is
// not empty. If `text` is "WIELE LINII" on entry, the long form is built: for
// each set bit from 0 to 7, its letter, " - " and its description, each line
// but that of bit 7 followed by "\n". Otherwise the short form: the letters of
// the set bits one after another. Texts are Windows-1250 bytes.
bool MarksText(std::uint8_t marks, std::string& text, const FileHeader& header);
