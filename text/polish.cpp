#include "text/polish.h"

using namespace Qt::StringLiterals;

QString CountNoun(std::int64_t count, const QString& one, const QString& few, const QString& many)
{
    const std::int64_t n = count < 0 ? -count : count;
    if (n == 1)
        return one;
    const std::int64_t lastTwo = n % 100;
    const std::int64_t last = n % 10;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return few;
    return many;
}

QString DayTypeTitle(int day)
{
    switch (day) {
    case 0: return u"Dni robocze"_s;
    case 1: return u"Soboty"_s;
    case 2: return u"Niedziele"_s;
    case 3: return u"Święta"_s;
    default: return {};
    }
}
