#pragma once
// The texts of a GTFS feed (UTF-8) as the timetable files hold them
// (Windows-1250 in fields of fixed width), with a record of every character
// written in another form and every text cut to fit, for the conversion report.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The Polish form of a noun after a number, by the full rule: 1 rozkład;
// 2–4, 22–24, 32–34, … rozkłady (but 12–14 rozkładów); every other number
// rozkładów. Returns the number and the noun ("20 rozkładów"), UTF-8.
std::string PolishCount(std::size_t count, std::string_view one, std::string_view few, std::string_view many);

class GtfsTexts {
public:
    // `place` says where the text comes from, as in `stop "Crèche" (stop_id S3)`.
    std::string Convert(std::string_view utf8, std::size_t width, const std::string& place);

    // One line per character that has no Windows-1250 form, then one for the texts cut.
    std::vector<std::string> ReportLines() const;

private:
    struct Substitution {
        std::string replacement;  // UTF-8
        int count = 0;            // texts in which it was replaced
        std::string firstPlace;
    };

    std::map<char32_t, Substitution> m_substitutions;  // character → how it was written
    int m_cut = 0;                                     // texts cut to their field
    std::string m_firstCut;                            // the place of the first of them
    std::size_t m_firstCutWidth = 0;
};
