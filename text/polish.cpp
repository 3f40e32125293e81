/*
 * Turns a count, a day index or a pair of flags into ready Polish wording; the functions share no
 * state and can be called in any order.
 */
#include "text/polish.h"

using namespace Qt::StringLiterals;

QString CountNoun(std::int64_t count, const QString& one, const QString& few, const QString& many)
{
    // The sign goes first because % keeps it: -3 % 10 is -3, which would miss the 2 to 4 test
    // below.
    const std::int64_t n = count < 0 ? -count : count;
    if (n == 1)
        return one;
    const std::int64_t lastTwo = n % 100;
    const std::int64_t last = n % 10;
    // 22 gives `few`, but 112 ends in 12 and gives `many`, as do 0 and 21.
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

QString ChangedDataFilesText(bool lineFile, bool stopFile)
{
    // With both flags false the text still names p.dat, so at least one must be true.
    const QString what =
        lineFile && stopFile
            ? u"Pliki l.dat i p.dat zmieniły się od uruchomienia programu: inny program skrócił je albo zapisał na "
              u"nowo. Program nie może już ufać ich danym, więc nie pokazuje rozkładu."_s
            : u"Plik %1 zmienił się od uruchomienia programu: inny program skrócił go albo zapisał na nowo. Program "
              u"nie może już ufać jego danym, więc nie pokazuje rozkładu."_s.arg(lineFile ? u"l.dat"_s : u"p.dat"_s);
    return what + u"\n\nZamknij program i uruchom go ponownie, gdy nowe pliki będą gotowe."_s;
}
