/*
 * Drives modal windows and observes widgets from within Qt's event loop. WhenModal must be called
 * before the code that opens the window, because a modal call blocks its caller and only timers
 * still run inside it. ScopedCwd and DesktopRecorder change process-wide state on construction and
 * reset it on destruction, so they belong in a local scope.
 */
#include "tests/support/gui_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "platform/desktop.h"

void WhenModal(std::function<void(QWidget*)> action)
{
    // Shared because the polling outlives this call; the function holds a pointer to itself, which
    // keeps it alive between rounds.
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    // A window that is still closing is not the next one.
    const QPointer<QWidget> previous = QApplication::activeModalWidget();
    *poll = [action, tries, poll, previous]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && modal != previous.data()) {
            action(modal);
            *poll = nullptr;  // break the cycle
            return;
        }
        // Looks come 10 ms apart, so 500 waits make the 5 s.
        if (++*tries > 500) {
            // Said aloud: a test waiting for a window that never came must
            // not pass on what it did without it.
            ADD_FAILURE() << "no modal window came up within 5 s";
            *poll = nullptr;
            return;
        }
        // The timer takes a copy, so clearing *poll never destroys the function being run.
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

ScopedCwd::ScopedCwd(const std::filesystem::path& directory) : m_previous(std::filesystem::current_path())
{
    std::filesystem::current_path(directory);
}

ScopedCwd::~ScopedCwd()
{
    std::filesystem::current_path(m_previous);
}

DesktopRecorder::DesktopRecorder()
{
    Desktop::SetHelpHandler([this](const QString& topic) { topics.append(topic); });
    Desktop::SetUrlHandler([this](const QUrl& url) {
        urls.push_back(url);
        return opens;
    });
}

DesktopRecorder::~DesktopRecorder()
{
    // The handlers capture `this` and must not outlive it.
    Desktop::SetHelpHandler(nullptr);
    Desktop::SetUrlHandler(nullptr);
}

PaintCounter::PaintCounter(QWidget* widget) : m_widget(widget)
{
    widget->installEventFilter(this);
}

PaintCounter::~PaintCounter()
{
    // Null when the widget was destroyed first.
    if (m_widget)
        m_widget->removeEventFilter(this);
}

int PaintCounter::Count()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return m_count;
}

bool PaintCounter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && event->type() == QEvent::Paint)
        ++m_count;
    // False lets the widget still paint itself.
    return false;
}

bool ClickButton(QWidget* dialog, const QString& text)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        QString caption = button->text();
        caption.remove(QLatin1Char('&'));
        if (caption == text && button->isVisible()) {
            button->click();
            // Stops here, as the click may have destroyed the dialog and its buttons.
            return true;
        }
    }
    return false;
}
