/*
 * Extracts word boxes from the HTML that pdftotext -bbox prints, then tests them against the page
 * edges and each other. PlacementFaults runs the tool for the page sizes and gets the words
 * through PdfWordsOf, which runs it again. Both split the output at the same tag, so one index
 * finds a page's size and its words.
 */
#include "tests/support/pdf_words.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

#include "tests/support/tool_run.h"

using namespace Qt::StringLiterals;

std::vector<std::vector<PdfWord>> PdfWordsOf(const QString& pdf)
{
    const QString html = ToolOutput(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    std::vector<std::vector<PdfWord>> pages;
    static const QRegularExpression word(
        uR"re(<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re"_s);
    // The piece before the first page tag is dropped. A page without words still adds an empty
    // list, which keeps index p on page p + 1.
    for (const QString& page : html.split(u"<page "_s).mid(1)) {
        std::vector<PdfWord> words;
        for (const QRegularExpressionMatch& m : word.globalMatch(page))
            words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                             m.captured(4).toDouble(), m.captured(5).replace(u"&amp;"_s, u"&"_s)});
        pages.push_back(std::move(words));
    }
    return pages;
}

std::vector<std::string> PlacementFaults(const QString& pdf, double margin)
{
    const QString html = ToolOutput(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    static const QRegularExpression pageSize(uR"re(<page width="([\d.]+)" height="([\d.]+)">)re"_s);
    // Tolerance in points: with a margin of 20, a word starting at 19.8 passes and one at 19.6 is
    // reported.
    constexpr double kHair = 0.3;
    std::vector<std::string> faults;
    const std::vector<std::vector<PdfWord>> pages = PdfWordsOf(pdf);
    const QStringList pageTexts = html.split(u"<page "_s).mid(1);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // The split removed the tag's opening, which the pattern needs, so it is put back.
        const QRegularExpressionMatch size = pageSize.match(u"<page "_s + pageTexts[static_cast<qsizetype>(p)]);
        EXPECT_TRUE(size.hasMatch());
        const double width = size.captured(1).toDouble();
        const double height = size.captured(2).toDouble();
        const std::vector<PdfWord>& words = pages[p];
        const std::string where = "page " + std::to_string(p + 1) + ": ";
        for (const PdfWord& w : words)
            if (w.xMin < margin - kHair || w.yMin < margin - kHair || w.xMax > width - margin + kHair ||
                w.yMax > height - margin + kHair)
                faults.push_back(where + "\"" + w.text.toStdString() + "\" in the margin at " + std::to_string(w.xMin) +
                                 "," + std::to_string(w.yMin) + "-" + std::to_string(w.xMax) + "," +
                                 std::to_string(w.yMax));
        // Starting j after i compares each pair once and no word with itself.
        for (std::size_t i = 0; i < words.size(); ++i)
            for (std::size_t j = i + 1; j < words.size(); ++j) {
                const PdfWord& a = words[i];
                const PdfWord& b = words[j];
                // The shared length on an axis is the smaller end less the larger start: 10-30 and
                // 28-50 share 2, while separate words give a negative number. Both axes must
                // exceed the tolerance, so neighbours on one line do not count.
                if (std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin) > kHair &&
                    std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin) > kHair)
                    faults.push_back(where + "\"" + a.text.toStdString() + "\" and \"" + b.text.toStdString() +
                                     "\" overlap at " + std::to_string(b.xMin) + "," + std::to_string(b.yMin));
            }
    }
    return faults;
}
