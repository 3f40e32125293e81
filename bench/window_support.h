#pragma once
// What the window benchmarks share: a count of a widget's paints, and the
// main window started on a city as the program starts in its data directory.

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <memory>

#include "bench/city.h"
#include "main/glowna.h"

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintCounter() override { m_widget->removeEventFilter(this); }
    int Paints() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    QWidget* m_widget;
    int m_paints = 0;
};

// Constructs the main window in the city's directory and shows it; returns
// once the stop list is painted.
std::unique_ptr<TfrmGlowna> StartWindow(const City& city);
