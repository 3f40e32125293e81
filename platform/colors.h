#pragma once
// Colours as the timetable program keeps them: 32-bit values 0x00BBGGRR (red in
// the lowest byte), and the ten variant colours.

#include <QColor>

#include "platform/colorref.h"

QColor FromColorRef(ColorRef value);
ColorRef ToColorRef(const QColor& color);

// The colour of variant index 0..9 (red, green, blue, purple, teal, grey,
// fuchsia, lime, aqua, black); black for any other index.
QColor VariantColor(int variantIndex);
