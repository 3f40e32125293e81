/*
 * Passes the platform's help requests to one window, through a callback that the constructor sets
 * and the destructor clears.
 */
#include "help/helpviewer.h"

#include <QEventLoop>

#include "help/helptopic.h"
#include "help/pomoc.h"
#include "platform/desktop.h"

HelpViewer::HelpViewer()
{
    Desktop::SetHelpViewer([this](const QString& topic) { ShowTopic(topic); });
}

HelpViewer::~HelpViewer()
{
    // The callback holds this object's pointer, so it must not outlive it.
    Desktop::SetHelpViewer({});
}

void HelpViewer::ShowTopic(const QString& topic)
{
    if (!m_window)
        m_window = std::make_unique<TfrmPomoc>();
    const QUrl page = HelpTopic::PageUrl(topic);
    m_window->ShowPage(page.isEmpty() ? HelpTopic::ContentsUrl() : page);
}

void HelpViewer::WaitUntilClosed()
{
    // Without an open window no Closed signal would come to end the loop.
    if (!m_window || !m_window->isVisible())
        return;
    QEventLoop loop;
    QObject::connect(m_window.get(), &TfrmPomoc::Closed, &loop, &QEventLoop::quit);
    loop.exec();
}
