/*
 * Hands each paint event to a stored callback, and paints nothing while none is set.
 */
#include "platform/paintbox.h"

#include <QPainter>

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {}

void PaintBox::SetOnPaint(Paint paint)
{
    m_paint = std::move(paint);
    update();
}

void PaintBox::paintEvent(QPaintEvent* /*event*/)
{
    if (!m_paint)
        return;
    QPainter painter(this);
    m_paint(painter);
}
