#pragma once
// A paint device that draws nothing and records what is drawn on it: every
// text with its top-left corner, font, colour and background, and every
// filled rectangle. Layout tests read positions from it instead of pixels.

#include <QColor>
#include <QFont>
#include <QPaintDevice>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

class RecordingDevice : public QPaintDevice {
public:
    struct Text {
        QString text;
        QPoint topLeft;  // the baseline point less the font's ascent on this device
        QFont font;
        QColor color;
        bool opaque = false;  // drawn with an opaque background
        QColor background;
    };
    struct Fill {
        QRectF rect;
        QColor color;
    };

    explicit RecordingDevice(QSize size = {800, 1200}, int dpi = 96);
    ~RecordingDevice() override;

    QPaintEngine* paintEngine() const override;
    int Dpi() const { return m_dpi; }

    // The texts in drawing order, and only their strings.
    std::vector<Text> texts;
    std::vector<Fill> fills;
    QStringList Strings() const;
    // The first text that reads exactly so; null when none.
    const Text* Find(const QString& text) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;

    QSize m_size;
    int m_dpi;
    std::unique_ptr<Engine> m_engine;
};
