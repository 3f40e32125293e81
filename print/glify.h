#pragma once
// The glyphs of the print windows' buttons that Qt's standard icons lack,
// drawn in code so that the program carries no image files of its own.

#include <QIcon>

// A printer with a sheet coming out of it, for "&Drukuj".
QIcon PrinterGlyph();
// A large and a small letter, for "Zmień font godzin".
QIcon FontGlyph();
// A column of hours with the last ones crossed out, for "Odznacz godziny końcowe".
QIcon UncheckGlyph();
