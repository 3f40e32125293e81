#include "platform/hints.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

namespace {

int g_pause = 500;       // the desktop's usual half second until a hint shows
int g_hidePause = 2500;  // and its usual time a hint stays up

// Shows every hint for the hide pause instead of Qt's own text-length rule.
class HintFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QString text = widget->toolTip();
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), text, widget, QRect(), g_hidePause);
        return true;
    }
};

}  // namespace

void Hints::Install(QApplication& app)
{
    app.installEventFilter(new HintFilter(&app));
}

int Hints::Pause()
{
    return g_pause;
}

void Hints::SetPause(int milliseconds)
{
    g_pause = milliseconds;
}

int Hints::HidePause()
{
    return g_hidePause;
}

void Hints::SetHidePause(int milliseconds)
{
    g_hidePause = milliseconds;
}

void Hints::Cancel()
{
    QToolTip::hideText();
}
