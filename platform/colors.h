#pragma once
// Colours as the timetable program keeps them: 32-bit values 0x00BBGGRR (red in
// the lowest byte), and the ten variant colours.

#include <QColor>

#include "platform/colorref.h"

QColor FromColorRef(ColorRef value);
ColorRef ToColorRef(const QColor& color);

// The colour of variant index 0..9 (red, green, blue, purple, teal, grey,
// fuchsia, lime, aqua, black); black for any other index. Each is readable
// at 4.5:1 on white, and white on it: the red, grey, fuchsia, lime and aqua
// of old are darkened to that, keeping their hue.
QColor VariantColor(int variantIndex);

// The contrast ratio of two colours (1 to 21), from their relative luminance.
double ContrastRatio(const QColor& a, const QColor& b);
// The colour itself where it stands at `ratio` or more against the
// background; otherwise the same hue and saturation made darker on a light
// background, lighter on a dark one, as little as reaches the ratio (black or
// white at the last).
QColor ReadableOn(const QColor& colour, const QColor& background, double ratio = 4.5);
