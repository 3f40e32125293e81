/*
 * Builds the text of the marks in ascending bit order; `text` is both request and result, so the
 * form is read before the text is cleared.
 */
#include "timetable/marks.h"

bool MarksText(std::uint8_t marks, std::string& text, const FileHeader& header)
{
    const bool longForm = text == kLongMarksForm;
    text.clear();
    for (int k = 0; k < kMarkCount; ++k) {
        if (!(marks & (1u << k)))
            continue;
        text += header.MarkLetter(k);
        if (longForm) {
            text += " - ";
            text += header.MarkDescription(k);
            if (k < kMarkCount - 1)
                text += '\n';
        }
    }
    return !text.empty();
}
