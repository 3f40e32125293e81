#pragma once
// Pictures drawn in code, so that the program carries no image files of its
// own: a routine paints a picture designed on a square grid of its own size
// (16 or 32 units), and these render it at any size in pixels, smoothly.

#include <QIcon>
#include <QPixmap>
#include <functional>
#include <initializer_list>

class QPainter;

using GlyphDraw = std::function<void(QPainter& painter)>;

// The picture on a transparent square of `size` pixels.
QPixmap RenderGlyph(const GlyphDraw& draw, int grid, int size);

// An icon holding the picture at each size. With a disabled look, each size
// has a greyed picture for the disabled state as well. Each picture is drawn
// when first asked for; the answers are those of an icon given every picture
// up front.
enum class DisabledLook { Qt, Greyed };
QIcon RenderIcon(const GlyphDraw& draw, int grid, std::initializer_list<int> sizes,
                 DisabledLook disabled = DisabledLook::Qt);
