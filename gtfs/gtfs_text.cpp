/*
 * Turns feed texts from UTF-8 into Windows-1250 of limited width and tallies what had to be
 * changed on the way. Every Convert call adds to the same object's substitution map and cut
 * counter, and ReportLines renders those totals without clearing them, so a full report needs one
 * GtfsTexts for the whole conversion and the call after the last text. PolishCount stands apart
 * and touches none of this state.
 */
#include "gtfs/gtfs_text.h"

#include <set>

#include "text/cp1250.h"

std::string PolishCount(std::size_t count, std::string_view one, std::string_view few, std::string_view many)
{
    const std::size_t units = count % 10, tens = count % 100;
    // 22 has units 2 and tens 22, so it takes few; 12 is kept out by its tens and takes many; 21
    // takes many too, as one serves the number 1 alone.
    const std::string_view noun = count == 1 ? one : units >= 2 && units <= 4 && (tens < 12 || tens > 14) ? few : many;
    return std::to_string(count) + " " + std::string(noun);
}

std::string GtfsTexts::Convert(std::string_view utf8, std::size_t width, const std::string& place)
{
    Cp1250Approximation text = ToCp1250Lenient(utf8);
    std::set<char32_t> seen;
    for (const Cp1250Substitute& substitute : text.substitutes) {
        // A character met twice in one text counts once: the report counts texts, not occurrences.
        if (!seen.insert(substitute.character).second)
            continue;
        Substitution& entry = m_substitutions[substitute.character];
        if (entry.count++ == 0) {
            entry.replacement = substitute.replacement;
            entry.firstPlace = place;
        }
    }
    // Cut after the conversion, when each character is one byte, so the cut cannot split one. A
    // shorter text is returned unpadded.
    if (text.bytes.size() > width) {
        text.bytes.resize(width);
        if (m_cut++ == 0) {
            m_firstCut = place;
            m_firstCutWidth = width;
        }
    }
    return text.bytes;
}

std::vector<std::string> GtfsTexts::ReportLines() const
{
    std::vector<std::string> lines;
    for (const auto& [character, entry] : m_substitutions) {
        std::string what;
        if (character == 0xFFFD)
            what = "bytes that are not UTF-8 (or the character U+FFFD):";
        else if (character < 0x20 || character == 0x7F)
            what = "the control character " + CodePoint(character) + ":";
        else
            what = "the character \"" + Utf8FromCharacter(character) + "\" (" + CodePoint(character) +
                   ") has no Windows-1250 form:";
        lines.push_back(what + " written as \"" + entry.replacement + "\" in " + std::to_string(entry.count) +
                        (entry.count == 1 ? " text" : " texts") + ", the first " + entry.firstPlace);
    }
    if (m_cut > 0)
        lines.push_back(std::to_string(m_cut) +
                        (m_cut == 1 ? " text was longer than its field" : " texts were longer than their field") +
                        " in the files and cut to fit, the first " + m_firstCut + " (" +
                        std::to_string(m_firstCutWidth) + " bytes)");
    return lines;
}
