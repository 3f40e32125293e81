/*
 * Delays a piece of work by an event filter that lives as the widget's child, so a widget
 * destroyed unpainted takes the work with it.
 */
#include "platform/afterpaint.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Watches the widget for its first paint, then hands the work to the event
// loop and goes.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* widget, QObject* context, std::function<void()> work)
        : QObject(widget), m_context(context), m_work(std::move(work))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == parent()) {
            // Removed at once: deleteLater() acts only back in the event loop, and a second paint
            // before then would find m_work already moved away.
            watched->removeEventFilter(this);
            if (m_context)
                QTimer::singleShot(0, m_context, std::move(m_work));
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_work;
};

}  // namespace

void AfterFirstPaint(QWidget* widget, QObject* context, std::function<void()> work)
{
    new FirstPaintWatch(widget, context, std::move(work));
}
