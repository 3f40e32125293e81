#include "planner/stopmatch.h"

#include <algorithm>
#include <array>

#include "text/cp1250.h"

namespace {

// What a letter that folds to no ASCII letter becomes (such letters are rare
// in names and never typed without them): one mark for all of them.
constexpr char kOtherLetter = '\x7f';
// What a combining mark becomes: nothing, so that a letter written as its
// base letter and a mark folds as the letter does.
constexpr char kNothing = '\x01';

// A character folded for matching: a lower-case ASCII letter or digit,
// kOtherLetter, kNothing, or 0 for a character that parts words.
char Fold(QChar c)
{
    if (c.isMark())
        return kNothing;
    if (!c.isLetterOrNumber())
        return 0;
    // The letters whose base letter is no decomposition of theirs.
    switch (c.unicode()) {
    case u'ł':
    case u'Ł': return 'l';
    case u'đ':
    case u'Đ': return 'd';
    case u'ß': return 's';
    default: break;
    }
    const QString decomposed = c.decomposition();
    const QChar base = (decomposed.isEmpty() ? c : decomposed.front()).toLower();
    if (base.unicode() < 128)
        return base.isLetterOrNumber() ? static_cast<char>(base.unicode()) : 0;
    return kOtherLetter;
}

// Each Windows-1250 byte folded.
const std::array<char, 256>& FoldTable()
{
    static const std::array<char, 256> table = [] {
        std::array<char, 256> folded{};
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString text = FromCp1250(std::string_view(&byte, 1));
            folded[static_cast<std::size_t>(b)] = text.size() == 1 ? Fold(text.front()) : 0;
        }
        return folded;
    }();
    return table;
}

// Splits folded characters into words: appends each word and a 0 after it.
template <typename Next>
void AppendWords(std::string& out, Next next)
{
    bool inWord = false;
    for (;;) {
        const int c = next();
        if (c < 0)
            break;
        if (c == kNothing)
            continue;
        if (c == 0) {
            if (inWord)
                out.push_back('\0');
            inWord = false;
        } else {
            out.push_back(static_cast<char>(c));
            inWord = true;
        }
    }
    if (inWord)
        out.push_back('\0');
}

void FoldCp1250(std::string_view name, std::string& out)
{
    const auto& table = FoldTable();
    std::size_t i = 0;
    AppendWords(out, [&]() -> int {
        if (i == name.size())
            return -1;
        return static_cast<unsigned char>(table[static_cast<unsigned char>(name[i++])]);
    });
}

void FoldText(const QString& text, std::string& out)
{
    qsizetype i = 0;
    AppendWords(out, [&]() -> int {
        if (i == text.size())
            return -1;
        return static_cast<unsigned char>(Fold(text[i++]));
    });
}

std::vector<std::string> SplitWords(const std::string& folded)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t i = 0; i < folded.size(); ++i)
        if (folded[i] == '\0') {
            words.push_back(folded.substr(start, i - start));
            start = i + 1;
        }
    return words;
}

}  // namespace

StopMatcher::StopMatcher(std::string_view joined, const std::vector<std::uint32_t>& ends)
{
    Index(joined, ends);
}

StopMatcher::StopMatcher(const std::vector<std::string>& names)
{
    std::string joined;
    std::vector<std::uint32_t> ends;
    ends.reserve(names.size());
    for (const std::string& name : names) {
        joined += name;
        ends.push_back(static_cast<std::uint32_t>(joined.size()));
    }
    Index(joined, ends);
}

void StopMatcher::Index(std::string_view joined, const std::vector<std::uint32_t>& ends)
{
    m_folded.reserve(joined.size() + ends.size());
    m_nameStarts.reserve(ends.size() + 1);
    std::uint32_t start = 0;
    for (std::size_t row = 0; row < ends.size(); ++row) {
        m_nameStarts.push_back(static_cast<std::uint32_t>(m_folded.size()));
        const std::uint32_t end = std::clamp(ends[row], start, static_cast<std::uint32_t>(joined.size()));
        const std::size_t before = m_folded.size();
        FoldCp1250(joined.substr(start, end - start), m_folded);
        for (std::size_t i = before; i < m_folded.size();) {
            Word word{{0, 0}, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(row)};
            bool ended = false;
            for (std::size_t k = 0; k < 16; ++k) {
                ended = ended || m_folded[i + k] == '\0';
                std::uint64_t& half = word.head[k / 8];
                half = half << 8 | (ended ? 0u : static_cast<unsigned char>(m_folded[i + k]));
            }
            m_words.push_back(word);
            i = m_folded.find('\0', i) + 1;
        }
        start = end;
    }
    m_nameStarts.push_back(static_cast<std::uint32_t>(m_folded.size()));
    // By the heads; words that share them are the same word when shorter
    // than 16 bytes (the last byte of the head is then 0), else by the rest.
    // Many stops share their words, so the heads answer most comparisons.
    std::sort(m_words.begin(), m_words.end(), [this](const Word& a, const Word& b) {
        if (a.head[0] != b.head[0])
            return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1])
            return a.head[1] < b.head[1];
        if ((a.head[1] & 0xFF) != 0) {
            const int order = WordAt(a.start).compare(WordAt(b.start));
            if (order != 0)
                return order < 0;
        }
        return a.row < b.row;
    });
}

std::string_view StopMatcher::WordAt(std::uint32_t start) const
{
    // Every word ends in a 0 byte.
    return std::string_view(m_folded.data() + start);
}

std::pair<std::size_t, std::size_t> StopMatcher::Range(std::string_view prefix) const
{
    const auto head = [this, &prefix](const Word& word) { return WordAt(word.start).substr(0, prefix.size()); };
    const auto first =
        std::partition_point(m_words.begin(), m_words.end(), [&](const Word& word) { return head(word) < prefix; });
    const auto last =
        std::partition_point(first, m_words.end(), [&](const Word& word) { return head(word) == prefix; });
    return {static_cast<std::size_t>(first - m_words.begin()), static_cast<std::size_t>(last - m_words.begin())};
}

bool StopMatcher::HasWordWithPrefix(int row, std::string_view prefix) const
{
    const std::uint32_t end = m_nameStarts[static_cast<std::size_t>(row) + 1];
    for (std::uint32_t i = m_nameStarts[static_cast<std::size_t>(row)]; i < end;) {
        const std::string_view word = WordAt(i);
        if (word.starts_with(prefix))
            return true;
        i += static_cast<std::uint32_t>(word.size()) + 1;
    }
    return false;
}

void StopMatcher::Match(const QString& query, std::vector<int>& rows) const
{
    rows.clear();
    std::string folded;
    FoldText(query, folded);
    std::vector<std::string_view> words;
    for (std::size_t i = 0; i < folded.size();) {
        const std::string_view word(folded.data() + i);
        words.push_back(word);
        i += word.size() + 1;
    }
    if (words.empty()) {
        rows.resize(static_cast<std::size_t>(Count()));
        for (int row = 0; row < Count(); ++row)
            rows[static_cast<std::size_t>(row)] = row;
        return;
    }
    // The narrowest word's range holds every row that can match.
    std::pair<std::size_t, std::size_t> narrowest{0, m_words.size() + 1};
    std::size_t narrowestWord = 0;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const auto range = Range(words[w]);
        if (range.second - range.first < narrowest.second - narrowest.first) {
            narrowest = range;
            narrowestWord = w;
        }
    }
    const auto matchesTheOthers = [&](int row) {
        for (std::size_t w = 0; w < words.size(); ++w)
            if (w != narrowestWord && !HasWordWithPrefix(row, words[w]))
                return false;
        return true;
    };
    const std::size_t size = narrowest.second - narrowest.first;
    if (size * 8 < static_cast<std::size_t>(Count())) {
        // A narrow range: its rows sorted, each once.
        for (std::size_t i = narrowest.first; i < narrowest.second; ++i)
            rows.push_back(static_cast<int>(m_words[i].row));
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        std::erase_if(rows, [&](int row) { return !matchesTheOthers(row); });
        return;
    }
    // A wide one: its rows marked, then taken in row order.
    std::vector<char> marked(static_cast<std::size_t>(Count()), 0);
    for (std::size_t i = narrowest.first; i < narrowest.second; ++i)
        marked[m_words[i].row] = 1;
    for (int row = 0; row < Count(); ++row)
        if (marked[static_cast<std::size_t>(row)] && matchesTheOthers(row))
            rows.push_back(row);
}

std::vector<int> StopMatcher::Match(const QString& query) const
{
    std::vector<int> rows;
    Match(query, rows);
    return rows;
}

std::vector<std::string> StopMatcher::FoldedWords(const QString& text)
{
    std::string folded;
    FoldText(text, folded);
    return SplitWords(folded);
}

std::vector<std::string> StopMatcher::FoldedWordsOfCp1250(std::string_view name)
{
    std::string folded;
    FoldCp1250(name, folded);
    return SplitWords(folded);
}
