#include "planner/board_text.h"

using namespace Qt::StringLiterals;

namespace {
constexpr std::int32_t kMinutesInDay = 1440;

// The noun after a count: the form for 1, for 2-4 (but 12-14), for the rest.
QString Noun(std::int32_t count, const QString& one, const QString& few, const QString& many)
{
    const std::int32_t lastTwo = count % 100;
    const std::int32_t last = count % 10;
    if (count == 1)
        return one;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return few;
    return many;
}
}  // namespace

DayType DayTypeOfDate(const QDate& date)
{
    switch (date.dayOfWeek()) {
    case Qt::Saturday: return 1;
    case Qt::Sunday: return 2;
    default: return 0;
    }
}

QString DayTypeText(DayType day)
{
    switch (day) {
    case 0: return u"dni robocze"_s;
    case 1: return u"soboty"_s;
    case 2: return u"niedziele"_s;
    case 3: return u"święta"_s;
    default: return QString();
    }
}

QString TimeText(std::int32_t minute)
{
    const std::int32_t ofDay = ((minute % kMinutesInDay) + kMinutesInDay) % kMinutesInDay;
    return u"%1:%2"_s.arg(ofDay / 60).arg(ofDay % 60, 2, 10, QChar(u'0'));
}

QString MinutesText(std::int32_t minutes)
{
    return QString::number(minutes) + u' ' + Noun(minutes, u"minuta"_s, u"minuty"_s, u"minut"_s);
}

QString InMinutesText(std::int32_t minutes)
{
    if (minutes <= 0)
        return u"teraz"_s;
    return u"za "_s + QString::number(minutes) + u' ' + Noun(minutes, u"minutę"_s, u"minuty"_s, u"minut"_s);
}
