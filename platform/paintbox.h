#pragma once
// A paint box: a plain area that a routine of its window paints whenever it
// is painted, on the screen or on any device the widget is rendered to.

#include <QWidget>
#include <functional>

class QPainter;

class PaintBox : public QWidget {
    Q_OBJECT

public:
    using Paint = std::function<void(QPainter& painter)>;

    explicit PaintBox(QWidget* parent = nullptr);

    void SetOnPaint(Paint paint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Paint m_paint;
};
