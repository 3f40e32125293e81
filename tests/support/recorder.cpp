/*
 * Stands in for a screen or printer by giving QPainter an engine that stores text items and
 * rectangles in the device's public lists. The engine reads font, pen, brush and background from
 * the painter at each call, so it keeps no state of its own. Pixmaps, polygons and paths are
 * accepted and dropped. The device's metrics supply the size and resolution that layout code asks
 * for.
 */
#include "tests/support/recorder.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <cmath>

class RecordingDevice::Engine : public QPaintEngine {
public:
    // Claims all features, so that QPainter hands drawing over as it is rather than emulating
    // parts of it.
    explicit Engine(RecordingDevice& device) : QPaintEngine(QPaintEngine::AllFeatures), m_device(device) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}

    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_device.fills.push_back({rects[i], painter()->brush().color()});
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        QPainter* const painter = this->painter();
        const QFontMetrics metrics(painter->font(), &m_device);
        Text text;
        text.text = item.text();
        // The point given is on the baseline. With y 40.4 and an ascent of 12 the recorded top is
        // 40 - 12 = 28.
        text.topLeft =
            QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())) - metrics.ascent());
        text.font = painter->font();
        text.color = painter->pen().color();
        text.opaque = painter->backgroundMode() == Qt::OpaqueMode;
        text.background = painter->background().color();
        m_device.texts.push_back(text);
    }

private:
    RecordingDevice& m_device;
};

RecordingDevice::RecordingDevice(QSize size, int dpi)
    : m_size(size), m_dpi(dpi), m_engine(std::make_unique<Engine>(*this))
{
}

RecordingDevice::~RecordingDevice() = default;

QPaintEngine* RecordingDevice::paintEngine() const
{
    return m_engine.get();
}

QStringList RecordingDevice::Strings() const
{
    QStringList strings;
    for (const Text& text : texts)
        strings.append(text.text);
    return strings;
}

const RecordingDevice::Text* RecordingDevice::Find(const QString& text) const
{
    // The pointer goes into the list of texts, so drawing more text can invalidate it.
    for (const Text& t : texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

int RecordingDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_size.width();
    case PdmHeight: return m_size.height();
    // Pixels to millimetres, fraction dropped: 800 pixels at 96 dpi are 211.67 mm, given as 211.
    case PdmWidthMM: return static_cast<int>(m_size.width() * 25.4 / m_dpi);
    case PdmHeightMM: return static_cast<int>(m_size.height() * 25.4 / m_dpi);
    case PdmNumColors: return 0x7fffffff;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return m_dpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
}
