/*
 * Converts between packed colour values and QColor, and looks up the variant palette.
 */
#include "platform/colors.h"

#include <array>

QColor FromColorRef(ColorRef value)
{
    // The top byte is ignored: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

ColorRef ToColorRef(const QColor& color)
{
    // Alpha is dropped, so a half-transparent red comes out as 0x000000FF.
    const QColor rgb = color.toRgb();
    return static_cast<ColorRef>(rgb.red()) | static_cast<ColorRef>(rgb.green()) << 8 |
           static_cast<ColorRef>(rgb.blue()) << 16;
}

QColor VariantColor(int variantIndex)
{
    static const std::array<QColor, 10> kColors{
        QColor(255, 0, 0),     QColor(0, 128, 0),   QColor(0, 0, 255), QColor(128, 0, 128), QColor(0, 128, 128),
        QColor(128, 128, 128), QColor(255, 0, 255), QColor(0, 255, 0), QColor(0, 255, 255), QColor(0, 0, 0)};
    if (variantIndex < 0 || variantIndex >= static_cast<int>(kColors.size()))
        return QColor(0, 0, 0);
    return kColors[static_cast<std::size_t>(variantIndex)];
}
