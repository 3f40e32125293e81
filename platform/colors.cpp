/*
 * Packs colours into 32-bit values and back, and shifts a colour's lightness until it can be read
 * on a given background. ReadableOn measures each try with ContrastRatio, which compares the
 * linear light of the two colours. VariantColor runs its table through ReadableOn once and
 * afterwards only looks colours up.
 */
#include "platform/colors.h"

#include <algorithm>
#include <array>
#include <cmath>

QColor FromColorRef(ColorRef value)
{
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

// Alpha is dropped and the top byte stays 0: QColor(255, 128, 0) gives 0x000080FF.
ColorRef ToColorRef(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return static_cast<ColorRef>(rgb.red()) | static_cast<ColorRef>(rgb.green()) << 8 |
           static_cast<ColorRef>(rgb.blue()) << 16;
}

namespace {

double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.red()) + 0.7152 * Linear(rgb.green()) + 0.0722 * Linear(rgb.blue());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter; black and
    // white give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& colour, const QColor& background, double ratio)
{
    if (ContrastRatio(colour, background) >= ratio)
        return colour;
    // Away from the background's side: the side of black or of white that stands further from it.
    const bool darker = ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background);
    const QColor hsl = colour.toHsl();
    const int hue = hsl.hslHue();
    const int saturation = hsl.hslSaturation();
    // Grey 128 on white stands at about 3.95, so lightness falls from 128 to 118, the first step
    // to reach 4.5.
    for (int lightness = hsl.lightness(); lightness >= 0 && lightness <= 255; lightness += darker ? -1 : 1) {
        const QColor tried = QColor::fromHsl(hue, saturation, lightness).toRgb();
        if (ContrastRatio(tried, background) >= ratio)
            return tried;
    }
    // Reached only when even the end of the scale misses the ratio, so this result stands below
    // it.
    return darker ? QColor(Qt::black) : QColor(Qt::white);
}

QColor VariantColor(int variantIndex)
{
    // Made once from the colours the variants have always had.
    static const std::array<QColor, 10> kColors = [] {
        std::array<QColor, 10> colours{
            QColor(255, 0, 0),     QColor(0, 128, 0),   QColor(0, 0, 255), QColor(128, 0, 128), QColor(0, 128, 128),
            QColor(128, 128, 128), QColor(255, 0, 255), QColor(0, 255, 0), QColor(0, 255, 255), QColor(0, 0, 0)};
        for (QColor& colour : colours)
            colour = ReadableOn(colour, Qt::white);
        return colours;
    }();
    if (variantIndex < 0 || variantIndex >= static_cast<int>(kColors.size()))
        return QColor(0, 0, 0);
    return kColors[static_cast<std::size_t>(variantIndex)];
}
