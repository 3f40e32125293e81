#pragma once
// The pictures of the main window, drawn in code: the glyphs of the top bar's
// speed buttons (each with its own disabled look), the window's icon, and the
// two route pictures of the route list.

#include <QIcon>
#include <QPixmap>

enum class Glif { Szukaj, Spowrotem, Godzina, Druk, Kolory, Pomoc, Info, Wyjscie };

// A 16 × 16 glyph with a normal and a greyed disabled picture.
QIcon GlyphIcon(Glif glyph);

// A small bus, for the window's icon.
QIcon WindowIcon();

// Picture 0: a vertical line through a filled circle (a stop on the route);
// picture 1: a vertical line ending in a downward arrowhead (the last stop).
// Black on a transparent background, 16 × 16.
QPixmap RoutePicture(int index);
