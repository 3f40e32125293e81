#pragma once
// Names sorted and matched as a person expects: by the user's locale,
// without regard to case. Where the locale names no language (the C or POSIX
// locale of a container), names are collated as Polish, the language of the
// program and of its data, so that Ł follows L and Ś follows S.

#include <QCollator>
#include <QStringList>
#include <vector>

QCollator NameCollator();

// The indexes of the names in collated order (a stable sort).
std::vector<qsizetype> CollatedOrder(const QStringList& names);

// Sorts the names in place by NameCollator.
void SortNames(QStringList& names);
