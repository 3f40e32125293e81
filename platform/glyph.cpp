#include "platform/glyph.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <vector>

namespace {

// The disabled look: the picture in light grey, as a greyed-out glyph.
QPixmap Greyed(const QPixmap& source)
{
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int grey = 128 + qGray(p) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(p) * 3 / 5);
        }
    }
    return QPixmap::fromImage(image);
}

}  // namespace

QPixmap RenderGlyph(const GlyphDraw& draw, int grid, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(static_cast<double>(size) / grid, static_cast<double>(size) / grid);
    draw(painter);
    painter.end();
    return pixmap;
}

namespace {

// An icon that draws each of its pictures when it is first asked for: the
// top bar's eight buttons hold thirty-two pictures, of which its first paint
// shows eight.
// It answers as an icon holding the pictures at each size would (the nearest
// size at or above the one asked for, else the largest, scaled down; the
// other modes made by the style from the normal picture).
class DrawnIconEngine : public QIconEngine {
public:
    DrawnIconEngine(GlyphDraw draw, int grid, std::vector<int> sizes, DisabledLook disabled)
        : m_draw(std::move(draw)), m_grid(grid), m_sizes(std::move(sizes)), m_disabled(disabled)
    {
        m_normal.resize(m_sizes.size());
        m_greyed.resize(m_sizes.size());
    }

    QIconEngine* clone() const override { return new DrawnIconEngine(*this); }
    QString key() const override { return QStringLiteral("DrawnIconEngine"); }
    bool isNull() override { return m_sizes.empty(); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        if (m_sizes.empty())
            return {};
        QSize actual(m_sizes[Best(size)], m_sizes[Best(size)]);
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        const bool stored = mode == QIcon::Normal || (mode == QIcon::Disabled && m_disabled == DisabledLook::Greyed);
        if (stored && state == QIcon::Off)
            for (const int size : m_sizes)
                sizes.push_back(QSize(size, size));
        return sizes;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        if (m_sizes.empty())
            return {};
        const std::size_t best = Best(size);
        const bool greyed = mode == QIcon::Disabled && m_disabled == DisabledLook::Greyed;
        QPixmap pixmap = greyed ? Greyed(best) : Normal(best);
        const QSize actual = actualSize(size, mode, QIcon::Off);
        if (pixmap.size() != actual)
            pixmap = pixmap.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal && !greyed) {
            // The look of the other modes is the style's, as for any icon.
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
            if (!generated.isNull())
                pixmap = generated;
        }
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

private:
    // The smallest size not below the one asked for, else the largest.
    std::size_t Best(const QSize& size) const
    {
        const long long wanted = static_cast<long long>(size.width()) * size.height();
        std::size_t best = 0;
        for (std::size_t i = 1; i < m_sizes.size(); ++i) {
            const long long a = static_cast<long long>(m_sizes[best]) * m_sizes[best];
            const long long b = static_cast<long long>(m_sizes[i]) * m_sizes[i];
            const bool takeB = std::min(a, b) >= wanted ? b < a : b > a;
            if (takeB)
                best = i;
        }
        return best;
    }

    const QPixmap& Normal(std::size_t i)
    {
        if (m_normal[i].isNull())
            m_normal[i] = RenderGlyph(m_draw, m_grid, m_sizes[i]);
        return m_normal[i];
    }

    const QPixmap& Greyed(std::size_t i)
    {
        if (m_greyed[i].isNull())
            m_greyed[i] = ::Greyed(Normal(i));
        return m_greyed[i];
    }

    GlyphDraw m_draw;
    int m_grid;
    std::vector<int> m_sizes;
    DisabledLook m_disabled;
    std::vector<QPixmap> m_normal;  // drawn when first asked for
    std::vector<QPixmap> m_greyed;
};

}  // namespace

QIcon RenderIcon(const GlyphDraw& draw, int grid, std::initializer_list<int> sizes, DisabledLook disabled)
{
    return QIcon(new DrawnIconEngine(draw, grid, std::vector<int>(sizes), disabled));
}
