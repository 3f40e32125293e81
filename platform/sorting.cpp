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

// From this many names on, parts of the list are collated at once on
// processors of their own (up to kMostParts) and merged: the sort keys and
// their comparisons are most of what a list of every stop of a large city
// costs to fill.
constexpr qsizetype kParallelFrom = 20000;
constexpr unsigned kMostParts = 4;

}  // namespace

std::vector<qsizetype> CollatedOrder(const QStringList& names)
{
    const qsizetype n = names.size();
    const unsigned parts = std::min(kMostParts, std::thread::hardware_concurrency());
    if (n < kParallelFrom || parts < 2)
        return SortPart(names, 0, n).order;
    // Part i holds names[bounds[i], bounds[i + 1]); the first is sorted here.
    std::vector<qsizetype> bounds;
    for (unsigned i = 0; i <= parts; ++i)
        bounds.push_back(n * static_cast<qsizetype>(i) / static_cast<qsizetype>(parts));
    std::vector<SortedPart> sorted(parts);
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < parts; ++i)
        workers.emplace_back([&, i] { sorted[i] = SortPart(names, bounds[i], bounds[i + 1]); });
    sorted[0] = SortPart(names, bounds[0], bounds[1]);
    for (std::thread& worker : workers)
        worker.join();
    const auto keyOf = [&](qsizetype index) -> const QCollatorSortKey& {
        const auto part =
            static_cast<std::size_t>(std::upper_bound(bounds.begin(), bounds.end(), index) - bounds.begin() - 1);
        return sorted[part].keys[static_cast<std::size_t>(index - bounds[part])];
    };
    // Merged stably, part after part: on equal keys the earlier part, holding
    // the lower indexes, comes first.
    std::vector<qsizetype> order = std::move(sorted[0].order);
    std::vector<qsizetype> merged;
    for (unsigned i = 1; i < parts; ++i) {
        merged.resize(order.size() + sorted[i].order.size());
        std::merge(order.begin(), order.end(), sorted[i].order.begin(), sorted[i].order.end(), merged.begin(),
                   [&keyOf](qsizetype a, qsizetype b) { return keyOf(a).compare(keyOf(b)) < 0; });
        order.swap(merged);
    }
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
