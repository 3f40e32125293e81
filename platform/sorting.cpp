#include "platform/sorting.h"

#include <QLocale>
#include <algorithm>
#include <thread>

QCollator NameCollator()
{
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        locale = QLocale(QLocale::Polish, QLocale::Poland);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

namespace {

// The sort keys of names[begin, end) and those indexes in collated order (a
// stable sort), with a collator of its own.
struct SortedPart {
    std::vector<QCollatorSortKey> keys;  // index - begin -> its sort key
    std::vector<qsizetype> order;        // begin..end - 1, collated
};

SortedPart SortPart(const QStringList& names, qsizetype begin, qsizetype end)
{
    const QCollator collator = NameCollator();
    SortedPart part;
    part.keys.reserve(static_cast<std::size_t>(end - begin));
    for (qsizetype i = begin; i < end; ++i)
        part.keys.push_back(collator.sortKey(names[i]));
    part.order.resize(static_cast<std::size_t>(end - begin));
    for (std::size_t i = 0; i < part.order.size(); ++i)
        part.order[i] = begin + static_cast<qsizetype>(i);
    std::stable_sort(part.order.begin(), part.order.end(), [&part, begin](qsizetype a, qsizetype b) {
        return part.keys[static_cast<std::size_t>(a - begin)].compare(part.keys[static_cast<std::size_t>(b - begin)]) <
               0;
    });
    return part;
}

// From this many names on, the two halves are collated at once on two
// processors and merged: the sort keys and their comparisons are most of
// what a list of every stop of a large city costs to fill.
constexpr qsizetype kParallelFrom = 20000;

}  // namespace

std::vector<qsizetype> CollatedOrder(const QStringList& names)
{
    const qsizetype n = names.size();
    if (n < kParallelFrom || std::thread::hardware_concurrency() < 2)
        return SortPart(names, 0, n).order;
    const qsizetype middle = n / 2;
    SortedPart first;
    std::thread worker([&] { first = SortPart(names, 0, middle); });
    SortedPart second = SortPart(names, middle, n);
    worker.join();
    // Merged stably: on equal keys the earlier half, holding the lower indexes, comes first.
    const auto keyOf = [&](qsizetype i) -> const QCollatorSortKey& {
        return i < middle ? first.keys[static_cast<std::size_t>(i)] : second.keys[static_cast<std::size_t>(i - middle)];
    };
    std::vector<qsizetype> order(static_cast<std::size_t>(n));
    std::merge(first.order.begin(), first.order.end(), second.order.begin(), second.order.end(), order.begin(),
               [&keyOf](qsizetype a, qsizetype b) { return keyOf(a).compare(keyOf(b)) < 0; });
    return order;
}

void SortNames(QStringList& names)
{
    QStringList sorted;
    sorted.reserve(names.size());
    for (const qsizetype i : CollatedOrder(names))
        sorted.append(names[i]);
    names = std::move(sorted);
}
