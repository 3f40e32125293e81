#pragma once
// Finding stops by any word of their names, as a rider types them: without
// Polish letters and without regard to case. Every word typed must begin a
// word of the name, in any order: "lakowa" finds Łąkowa, "gl dw" finds
// Dworzec Główny, "rynek" finds Rynek and Rynek Główny.
//
// Words are the runs of letters and digits; anything else (spaces, "-", ".")
// parts them. A letter is folded to its base letter in lower case ("Ł" and
// "ł" to "l", "Ż" to "z"), so that a name and a query compare alike however
// either is written.
//
// The names are indexed once: every word of every name, folded, in sorted
// order, so that the names that have a word beginning with a typed word are
// one range of the index, found by two binary searches. A query takes its
// narrowest word's range and checks the other words against those names
// only: a key costs well under a millisecond at 100,000 stops.

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class StopMatcher {
public:
    // Name i is joined[ends[i - 1], ends[i]) (from 0 for the first), Windows-1250
    // bytes; a name's row is its place in that order.
    StopMatcher(std::string_view joined, const std::vector<std::uint32_t>& ends);
    explicit StopMatcher(const std::vector<std::string>& names);

    int Count() const { return static_cast<int>(m_nameStarts.size()) - 1; }

    // The rows of the names that match the query, in row order: every row
    // when the query has no word.
    void Match(const QString& query, std::vector<int>& rows) const;
    std::vector<int> Match(const QString& query) const;

    // The folded words of a text, as the matching sees them (for tests and
    // for the benchmark's queries).
    static std::vector<std::string> FoldedWords(const QString& text);
    static std::vector<std::string> FoldedWordsOfCp1250(std::string_view name);

private:
    void Index(std::string_view joined, const std::vector<std::uint32_t>& ends);
    // The range of m_words whose word begins with the prefix.
    std::pair<std::size_t, std::size_t> Range(std::string_view prefix) const;
    // Whether the name of the row has a word beginning with the prefix.
    bool HasWordWithPrefix(int row, std::string_view prefix) const;
    std::string_view WordAt(std::uint32_t start) const;

    std::string m_folded;                     // the folded names one after another, each word ended by a 0 byte
    std::vector<std::uint32_t> m_nameStarts;  // row -> the start of its words in m_folded; one more at the end
    // Every word of every name, by its folded text (then by row): its start in m_folded and its row.
    struct Word {
        // The word's first 16 bytes, zero-padded, the first the highest: its
        // order, and for a shorter word the word itself.
        std::uint64_t head[2] = {};
        std::uint32_t start = 0;
        std::uint32_t row = 0;
    };
    std::vector<Word> m_words;
};
