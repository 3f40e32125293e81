/*
 * Passes requests for web addresses and help topics to a registered handler, or to the desktop
 * when there is none. Help tries the test handler, then the viewer, then the help file beside the
 * program. That last way goes out through OpenUrl, so a URL handler sees it too.
 */
#include "platform/desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace {
std::function<bool(const QUrl&)> g_urlHandler;
std::function<void(const QString&)> g_helpHandler;
std::function<void(const QString&)> g_helpViewer;
}  // namespace

bool Desktop::OpenUrl(const QUrl& url)
{
    if (g_urlHandler)
        return g_urlHandler(url);
    return QDesktopServices::openUrl(url);
}

void Desktop::DisplayHelpTopic(const QString& topic)
{
    if (g_helpHandler) {
        g_helpHandler(topic);
        return;
    }
    if (g_helpViewer) {
        g_helpViewer(topic);
        return;
    }
    // "file.chm::/page.htm#anchor": the file comes before "::".
    const QString fileName = topic.section(u"::"_s, 0, 0);
    // From "tramrok.chm::/html/blendy.htm#2" only "tramrok.chm" is left here; the page and anchor
    // are not passed on.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
    if (!QFileInfo(path).isFile()) {
        auto* box = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(),
                                    u"Nie znaleziono pliku pomocy „%1”."_s.arg(QDir::toNativeSeparators(path)),
                                    QMessageBox::Ok);
        // show() returns at once, so the box lives on the heap and deletes itself when closed.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
        return;
    }
    OpenUrl(QUrl::fromLocalFile(path));
}

void Desktop::SetUrlHandler(std::function<bool(const QUrl&)> handler)
{
    g_urlHandler = std::move(handler);
}

void Desktop::SetHelpHandler(std::function<void(const QString&)> handler)
{
    g_helpHandler = std::move(handler);
}

void Desktop::SetHelpViewer(std::function<void(const QString&)> viewer)
{
    g_helpViewer = std::move(viewer);
}
