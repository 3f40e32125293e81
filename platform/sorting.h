#pragma once
// Names sorted and matched as a person expects: by the user's locale,
// without regard to case. Where the locale names no language (the C or POSIX
// locale of a container), names are collated as Polish, the language of the
// program and of its data, so that Ł follows L and Ś follows S.

#include <QCollator>
#include <QStringList>
#include <future>
#include <string>
#include <string_view>
#include <vector>

QCollator NameCollator();

// The indexes of the names in collated order (a stable sort).
std::vector<qsizetype> CollatedOrder(const QStringList& names);

// Sorts the names in place by NameCollator.
void SortNames(QStringList& names);

// The indexes of Windows-1250 names in the order that CollatedOrder gives
// their texts. For a long list, where the collator allows, each name's key
// is made from a table of the weights of the 256 characters instead of the
// collator's sort key of each text, in the same order (see sorting.cpp); a
// shorter one is keyed by the collator's own sort keys, made into one buffer.
std::vector<int> CollatedOrderOfCp1250(const std::vector<std::string_view>& names);

// CollatedOrderOfCp1250 in two steps, for a list shown before its whole
// order is made: the first rows of the order at once (at least `firstRows`
// of them, or all), and the whole order on a thread of its own, or at once
// when the first rows are all. The first rows are those of the whole
// order: for a long list, where the table of weights keys it, the names
// whose keys begin with the lowest bytes, keyed and sorted alone.
struct CollatedSteps {
    std::vector<int> first;
    std::shared_future<std::vector<int>> all;
};
CollatedSteps CollatedOrderOfCp1250InSteps(std::vector<std::string_view> names, std::size_t firstRows);

// When a list of that many names is to be sorted, starts making that table
// for the user's locale on a thread of its own, so that it is ready then.
void PrepareNameCollation(std::size_t names);

// The indexes of Windows-1250 names in the order of their texts compared by
// QStringView::compare without regard to case (a stable sort).
std::vector<int> CaselessOrderOfCp1250(const std::vector<std::string_view>& names);
