/*
 * Gives SheetOptions its starting font, sized in points, not pixels.
 */
#include "print/opcje.h"

using namespace Qt::StringLiterals;

QFont DefaultSheetFont()
{
    return QFont(u"MS Sans Serif"_s, 8);
}
