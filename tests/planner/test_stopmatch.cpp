// Finding stops by any word of their names, without Polish letters or case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planner/stopmatch.h"
#include "tests/support/qt_print.h"
#include "text/cp1250.h"

using namespace Qt::StringLiterals;

namespace {

// The names in list order, as Windows-1250 bytes.
const std::vector<std::string>& Names()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> cp1250;
        for (const char* name : {"Dworzec Główny", "Dworzec Autobusowy", "Rynek", "Rynek Główny", "Rynkowa", "Łąkowa",
                                 "Łąki", "Cmentarz Komunalny - Brama Południowa", "Skłodowskiej-Curie",
                                 "Żwirki i Wigury", "Mieszka I", "Osiedle 1000-lecia", "Źródlana", "Park Źródlany"})
            cp1250.push_back(ToCp1250Strict(name, "test"));
        return cp1250;
    }();
    return names;
}

QStringList Found(const QString& query)
{
    const StopMatcher matcher(Names());
    QStringList found;
    for (int row : matcher.Match(query))
        found.append(FromCp1250(Names()[static_cast<std::size_t>(row)]));
    return found;
}

struct Case {
    QString query;
    QStringList found;
};

}  // namespace

TEST(StopMatcher, FindsNamesByAnyWordWithoutPolishLettersOrCase)
{
    const Case cases[] = {
        {u"lakowa"_s, {u"Łąkowa"_s}},
        {u"ŁĄKOWA"_s, {u"Łąkowa"_s}},
        {u"łąk"_s, {u"Łąkowa"_s, u"Łąki"_s}},
        {u"gl dw"_s, {u"Dworzec Główny"_s}},
        {u"dw gl"_s, {u"Dworzec Główny"_s}},
        {u"  Dw   Gł  "_s, {u"Dworzec Główny"_s}},
        {u"glowny"_s, {u"Dworzec Główny"_s, u"Rynek Główny"_s}},
        {u"dworzec"_s, {u"Dworzec Główny"_s, u"Dworzec Autobusowy"_s}},
        // A word begins a word of the name: "ynek" is inside one, not at its start.
        {u"ynek"_s, {}},
        {u"rynek"_s, {u"Rynek"_s, u"Rynek Główny"_s}},
        {u"ryn"_s, {u"Rynek"_s, u"Rynek Główny"_s, u"Rynkowa"_s}},
        // Every word typed must match; a word matching twice is taken once.
        {u"rynek gl"_s, {u"Rynek Główny"_s}},
        {u"rynek x"_s, {}},
        {u"po"_s, {u"Cmentarz Komunalny - Brama Południowa"_s}},
        // Hyphens and other signs part words, in names and in queries.
        {u"curie"_s, {u"Skłodowskiej-Curie"_s}},
        {u"sklodowskiej-curie"_s, {u"Skłodowskiej-Curie"_s}},
        {u"1000"_s, {u"Osiedle 1000-lecia"_s}},
        {u"lecia"_s, {u"Osiedle 1000-lecia"_s}},
        {u"i"_s, {u"Żwirki i Wigury"_s, u"Mieszka I"_s}},
        {u"zrodl"_s, {u"Źródlana"_s, u"Park Źródlany"_s}},
        {u"zwirki wig"_s, {u"Żwirki i Wigury"_s}},
        // Letters written with their marks in other ways fold alike.
        {u"Z\u0301ro\u0301dlana"_s, {u"Źródlana"_s}},
        {u"qq"_s, {}},
        {u"Москва"_s, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Found(c.query), c.found) << c.query.toStdString();
}

TEST(StopMatcher, AQueryWithoutWordsFindsEveryName)
{
    const StopMatcher matcher(Names());
    std::vector<int> every(Names().size());
    for (std::size_t i = 0; i < every.size(); ++i)
        every[i] = static_cast<int>(i);
    EXPECT_EQ(matcher.Match(QString()), every);
    EXPECT_EQ(matcher.Match(u" - . "_s), every);
    EXPECT_EQ(StopMatcher(std::vector<std::string>{}).Match(u"a"_s), std::vector<int>{});
}

TEST(StopMatcher, WideAndNarrowQueriesAgreeWithAScanOfEveryName)
{
    // Many names sharing their words, so that some queries take the wide way
    // (rows marked) and others the narrow one (rows sorted).
    std::vector<std::string> names;
    const char* words[] = {"Rynek", "Łąkowa", "Główny", "Dworzec", "Park", "Osiedle", "Żabiniec", "Pętla"};
    for (int i = 0; i < 400; ++i)
        names.push_back(
            ToCp1250Strict(std::string(words[i % 8]) + " " + words[(i / 8) % 8] + " " + std::to_string(i), "test"));
    // Long words that share their first 16 letters, ordered by the rest.
    for (const char* name : {"Przedsiebiorstwowo Komunalne", "Przedsiebiorstwo Komunikacyjne", "Przedsiebiorstwox",
                             "Przedsiebiorstwo", "Przedsiebiorstwowa Komunikacja"})
        names.push_back(name);
    const StopMatcher matcher(names);
    for (const QString& query :
         {u"przedsiebiorstwo"_s, u"przedsiebiorstwow k"_s, u"przedsiebiorstwowa"_s, u"przedsiebiorstwox"_s,
          u"komunika"_s, u"r"_s, u"ryn"_s, u"lak gl"_s, u"p"_s, u"pe os"_s, u"12"_s, u"399"_s, u"zab zab"_s}) {
        const std::vector<std::string> typed = StopMatcher::FoldedWords(query);
        std::vector<int> expected;
        for (std::size_t row = 0; row < names.size(); ++row) {
            const std::vector<std::string> own = StopMatcher::FoldedWordsOfCp1250(names[row]);
            bool all = true;
            for (const std::string& word : typed) {
                bool any = false;
                for (const std::string& w : own)
                    any = any || w.starts_with(word);
                all = all && any;
            }
            if (all)
                expected.push_back(static_cast<int>(row));
        }
        EXPECT_EQ(matcher.Match(query), expected) << query.toStdString();
    }
}
