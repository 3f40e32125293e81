// The collated order of names: a stable sort by the name collator, the same
// whether the names are few or so many that they are sorted in two halves.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/sorting.h"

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
