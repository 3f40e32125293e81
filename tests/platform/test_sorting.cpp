// The collated order of names: a stable sort by the name collator, the same
// whether the names are few or so many that they are sorted in parts, and
// the same when Windows-1250 names are keyed from the collator's weights.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sorting.h"
#include "text/cp1250.h"

using namespace Qt::StringLiterals;

TEST(CollatedOrder, IsAStableSortByTheCollatorForShortAndLongLists)
{
    // Names equal to the collator in different spellings ("rynek", "Rynek"),
    // so that the order of equal names shows whether the sort is stable.
    const QStringList base = {u"Rynek"_s, u"rynek"_s,   u"Łąkowa"_s, u"Lipowa"_s, u"Żabia"_s, u"zabia"_s,
                              u"Ślęża"_s, u"Sosnowa"_s, u"Ąb"_s,     u"ab"_s,     QString(),  u"Plac Wolności"_s};
    const QCollator collator = NameCollator();
    for (const int copies : {1, 3000}) {
        QStringList names;
        for (int copy = 0; copy < copies; ++copy)
            for (qsizetype i = 0; i < base.size(); ++i)
                names.append(copy % 2 == 0 ? base[(i * 7 + copy) % base.size()]
                                           : base[i] + u" "_s + QString::number(copy % 97));
        std::vector<qsizetype> expected(static_cast<std::size_t>(names.size()));
        std::iota(expected.begin(), expected.end(), qsizetype{0});
        std::stable_sort(expected.begin(), expected.end(),
                         [&](qsizetype a, qsizetype b) { return collator.compare(names[a], names[b]) < 0; });
        EXPECT_EQ(CollatedOrder(names), expected) << names.size() << " names";
    }
}

namespace {

// Names of Windows-1250 bytes that put the keys to the test: every name of
// one or two bytes, random names over every byte, names that all begin
// alike, and random names over small sets of characters that the collator
// holds nearly equal (case, accents, spaces and punctuation, "l·", which
// the collator reads as one).
std::vector<std::vector<std::string>> TestNames()
{
    std::vector<std::vector<std::string>> sets;
    std::vector<std::string> short_;
    for (int a = 1; a < 256; ++a) {
        short_.emplace_back(1, static_cast<char>(a));
        for (int b = 1; b < 256; ++b)
            short_.push_back(std::string{static_cast<char>(a), static_cast<char>(b)});
    }
    short_.emplace_back();
    sets.push_back(std::move(short_));
    std::mt19937 random(2026);
    std::vector<std::string> any;
    for (int i = 0; i < 30000; ++i) {
        std::string name(1 + random() % 12, ' ');
        for (char& c : name)
            c = static_cast<char>(1 + random() % 255);
        any.push_back(std::move(name));
    }
    sets.push_back(std::move(any));
    // Names that all begin alike, as a city's stops named by their number,
    // some of them only that beginning.
    std::vector<std::string> numbered;
    for (int i = 0; i < 30000; ++i)
        numbered.push_back(i % 500 == 0 ? "Przystanek" : "Przystanek " + std::to_string(1 + random() % 200000));
    sets.push_back(std::move(numbered));
    // Windows-1250: a ą Ą ä Ä; l L ł Ł ·; s S ś Ś ß z Z ż Ż ź Ź; o O ó Ó ö Ö ô Ô; e E ę Ę é É ě Ě.
    for (const std::string alphabet : {"aA\xB9\xA5\xE4\xC4 .-", "lL\xB3\xA3\xB7 1", "sS\x9C\x8C\xDFzZ\xBF\xAF\x9F\x8F",
                                       "oO\xF3\xD3\xF6\xD6\xF4\xD4 ", "eE\xEA\xCA\xE9\xC9\xEC\xCC\xB7l"}) {
        std::vector<std::string> near;
        for (int i = 0; i < 20000; ++i) {
            std::string name(1 + random() % (i % 2 == 0 ? 8 : 24), ' ');
            for (char& c : name)
                c = alphabet[random() % alphabet.size()];
            near.push_back(std::move(name));
        }
        sets.push_back(std::move(near));
    }
    return sets;
}

std::vector<std::string_view> Views(const std::vector<std::string>& names)
{
    return std::vector<std::string_view>(names.begin(), names.end());
}

}  // namespace

TEST(CollatedOrderOfCp1250, IsTheCollatedOrderOfTheTexts)
{
    // Long lists are keyed from the weights table, shorter ones by the
    // collator's sort keys, in parts at once from a few thousand names on:
    // each set whole, its first 9000 names and its first 3000.
    std::vector<std::vector<std::string>> sets = TestNames();
    for (std::size_t i = 0, count = sets.size(); i < count; ++i)
        for (const std::size_t first : {9000, 3000})
            sets.emplace_back(sets[i].begin(), sets[i].begin() + static_cast<std::ptrdiff_t>(first));
    for (const std::vector<std::string>& names : sets) {
        QStringList texts;
        for (const std::string& name : names)
            texts.append(FromCp1250(name));
        const std::vector<qsizetype> collated = CollatedOrder(texts);
        const std::vector<int> expected(collated.begin(), collated.end());
        EXPECT_EQ(CollatedOrderOfCp1250(Views(names)), expected) << names.size() << " names";
        // In two steps: the first rows are the first of the order, as many
        // as asked at least (or all), and the whole order follows.
        for (const std::size_t firstRows : {std::size_t{1}, std::size_t{256}}) {
            const CollatedSteps steps = CollatedOrderOfCp1250InSteps(Views(names), firstRows);
            EXPECT_GE(steps.first.size(), std::min(firstRows, names.size())) << names.size() << " names";
            EXPECT_TRUE(std::equal(steps.first.begin(), steps.first.end(), expected.begin()))
                << names.size() << " names";
            EXPECT_EQ(steps.all.get(), expected) << names.size() << " names, " << firstRows;
        }
    }
}

TEST(CaselessOrderOfCp1250, IsAStableSortOfTheTextsWithoutRegardToCase)
{
    for (const std::vector<std::string>& names : TestNames()) {
        std::vector<QString> texts;
        for (const std::string& name : names)
            texts.push_back(FromCp1250(name));
        std::vector<int> expected(names.size());
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(), [&texts](int a, int b) {
            return QStringView(texts[static_cast<std::size_t>(a)])
                       .compare(texts[static_cast<std::size_t>(b)], Qt::CaseInsensitive) < 0;
        });
        EXPECT_EQ(CaselessOrderOfCp1250(Views(names)), expected) << names.size() << " names";
    }
}
