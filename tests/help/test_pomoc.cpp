// The help window: opened by the windows' help requests at the topic's page
// and anchor, in front, reused, with back and forward, and usable while the
// modal window that asked for it waits for its answer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "help/helpviewer.h"
#include "help/pomoc.h"
#include "platform/desktop.h"
#include "tests/support/gui_support.h"

using namespace Qt::StringLiterals;

namespace {

// Follows the blocked state that Qt announces to a window while modal
// windows come and go.
class BlockWatch : public QObject {
public:
    explicit BlockWatch(QWidget* window) { window->installEventFilter(this); }
    bool blocked = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowBlocked)
            blocked = true;
        else if (event->type() == QEvent::WindowUnblocked)
            blocked = false;
        return false;
    }
};

// The place, in the browser's viewport, of the first link to the target.
QPoint LinkPoint(QTextBrowser* browser, const QString& href)
{
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() == href) {
                QTextCursor cursor(browser->document());
                cursor.setPosition(fragment.position() + 1);
                browser->ensureCursorVisible();
                browser->setTextCursor(cursor);
                browser->ensureCursorVisible();
                return browser->cursorRect(cursor).center();
            }
        }
    ADD_FAILURE() << "no link to " << href.toStdString();
    return {};
}

QString PageOf(const TfrmPomoc* window)
{
    return window->Browser()->source().toString();
}

QToolButton* Button(const TfrmPomoc* window, const QString& name)
{
    auto* button = window->findChild<QToolButton*>(name);
    EXPECT_NE(button, nullptr) << name.toStdString();
    return button;
}

}  // namespace

TEST(Pomoc, HelpRequestOpensThePageInFrontWithItsTitleAsCaption)
{
    HelpViewer viewer;
    Desktop::DisplayHelpTopic(u"tramrok.chm::/html/okno_s.htm"_s);
    TfrmPomoc* window = viewer.Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(PageOf(window), u"qrc:/pomoc/html/okno_s.htm"_s);
    EXPECT_EQ(window->windowTitle(), u"Szukaj połączenia bezpośredniego"_s);
    EXPECT_TRUE(window->Browser()->toPlainText().contains(u"Przystanek początkowy:"_s));
    // The help is the program's own: no box about a missing help file.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QMessageBox*>(widget), nullptr);
    // The main window's default topic is its own page.
    Desktop::DisplayHelpTopic(u"tramrok.chm"_s);
    EXPECT_EQ(PageOf(window), u"qrc:/pomoc/html/okno_g.htm"_s);
    EXPECT_EQ(window->windowTitle(), u"Okno główne"_s);
}

TEST(Pomoc, OpensAtTheAnchorAndGoesBackToItWhenAskedAgain)
{
    HelpViewer viewer;
    Desktop::DisplayHelpTopic(u"tramrok.chm::/html/blendy.htm"_s);
    TfrmPomoc* window = viewer.Window();
    window->resize(480, 320);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QScrollBar* bar = window->Browser()->verticalScrollBar();
    EXPECT_EQ(bar->value(), 0);

    Desktop::DisplayHelpTopic(u"tramrok.chm::/html/blendy.htm#2"_s);
    const int atAnchor = bar->value();
    EXPECT_GT(atAnchor, 0);
    bar->setValue(0);
    Desktop::DisplayHelpTopic(u"tramrok.chm::/html/blendy.htm#2"_s);
    EXPECT_EQ(bar->value(), atAnchor);
    // The anchor's heading is at the top of the page's view.
    const QTextCursor top = window->Browser()->cursorForPosition(QPoint(4, 4));
    EXPECT_TRUE(top.block().text().contains(u"(p.dat) jest nieprawidłowy"_s)) << top.block().text().toStdString();
}

TEST(Pomoc, TheOneWindowIsReusedWithItsHistoryBackAndForward)
{
    HelpViewer viewer;
    Desktop::DisplayHelpTopic(u"tramrok.chm::/html/okno_d.htm"_s);
    TfrmPomoc* window = viewer.Window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QToolButton* back = Button(window, u"sbWstecz"_s);
    QToolButton* forward = Button(window, u"sbDalej"_s);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());

    // A link followed by the mouse, as a reader does.
    QTest::mouseClick(window->Browser()->viewport(), Qt::LeftButton, {},
                      LinkPoint(window->Browser(), u"okno_wg.htm"_s));
    EXPECT_EQ(PageOf(window), u"qrc:/pomoc/html/okno_wg.htm"_s);
    EXPECT_EQ(window->windowTitle(), u"Wybór godzin do drukowania"_s);
    EXPECT_TRUE(back->isEnabled());

    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(PageOf(window), u"qrc:/pomoc/html/okno_d.htm"_s);
    EXPECT_EQ(window->windowTitle(), u"Drukowanie rozkładu jazdy"_s);
    EXPECT_TRUE(forward->isEnabled());
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(PageOf(window), u"qrc:/pomoc/html/okno_wg.htm"_s);
    // From the keyboard, as the contents page tells.
    QTest::keyClick(window->Browser(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(PageOf(window), u"qrc:/pomoc/html/okno_d.htm"_s);
    QTest::keyClick(window->Browser(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(PageOf(window), u"qrc:/pomoc/html/okno_wg.htm"_s);
    QTest::mouseClick(Button(window, u"sbSpis"_s), Qt::LeftButton);
    EXPECT_EQ(PageOf(window), u"qrc:/pomoc/html/spis.htm"_s);

    // Closed and asked again: the same window, with what it has seen.
    QTest::keyClick(window->Browser(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    Desktop::DisplayHelpTopic(u"tramrok.chm::/html/okno_k.htm"_s);
    EXPECT_EQ(viewer.Window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(PageOf(window), u"qrc:/pomoc/html/okno_k.htm"_s);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(PageOf(window), u"qrc:/pomoc/html/spis.htm"_s);
}

TEST(Pomoc, AModalWindowThatAsksForHelpLeavesTheHelpUsable)
{
    HelpViewer viewer;
    // Help already open, then a modal window that asks for its own topic.
    Desktop::DisplayHelpTopic(u"tramrok.chm"_s);
    TfrmPomoc* window = viewer.Window();
    BlockWatch watch(window);
    QDialog dialog;
    dialog.setModal(true);
    bool stillModal = false;
    QString followed;
    WhenModal([&](QWidget* modal) {
        Desktop::DisplayHelpTopic(u"tramrok.chm::/html/okno_wg.htm"_s);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_FALSE(watch.blocked);
        QTest::mouseClick(window->Browser()->viewport(), Qt::LeftButton, {},
                          LinkPoint(window->Browser(), u"okno_d.htm"_s));
        followed = PageOf(window);
        stillModal = QApplication::activeModalWidget() == modal;
        modal->close();
    });
    dialog.exec();
    EXPECT_TRUE(stillModal);
    EXPECT_EQ(followed, u"qrc:/pomoc/html/okno_d.htm"_s);
    // The modal window has gone; the help stays, usable.
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(watch.blocked);
}

TEST(Pomoc, HelpForAModalBoxOpensBesideItNotOverItsButtons)
{
    HelpViewer viewer;
    QDialog box;
    box.setModal(true);
    box.resize(150, 100);
    const QRect area = box.screen()->availableGeometry();
    box.move(area.topLeft());
    QRect boxFrame, helpFrame;
    WhenModal([&](QWidget* modal) {
        Desktop::DisplayHelpTopic(u"tramrok.chm::/html/blendy.htm#4"_s);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer.Window()));
        boxFrame = modal->frameGeometry();
        helpFrame = viewer.Window()->frameGeometry();
        modal->close();
    });
    box.exec();
    EXPECT_FALSE(helpFrame.intersects(boxFrame)) << helpFrame.x() << "," << helpFrame.y();
    EXPECT_TRUE(area.contains(helpFrame));
    EXPECT_EQ(PageOf(viewer.Window()), u"qrc:/pomoc/html/blendy.htm#4"_s);
}

TEST(Pomoc, AWindowThatStaysOnTopGetsTheHelpAboveIt)
{
    HelpViewer viewer;
    QWidget search(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    search.show();
    search.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&search));
    Desktop::DisplayHelpTopic(u"tramrok.chm::/html/okno_s.htm"_s);
    TfrmPomoc* window = viewer.Window();
    EXPECT_EQ(window->windowHandle()->transientParent(), search.windowHandle());
    // Asked from a plain window again, the help is a window of its own.
    search.hide();
    Desktop::DisplayHelpTopic(u"tramrok.chm"_s);
    EXPECT_EQ(window->windowHandle()->transientParent(), nullptr);
    EXPECT_TRUE(window->isVisible());
}

TEST(Pomoc, ATopicWithoutAPageOpensTheContents)
{
    HelpViewer viewer;
    Desktop::DisplayHelpTopic(u"tramrok.chm::/html/brak.htm"_s);
    EXPECT_EQ(PageOf(viewer.Window()), u"qrc:/pomoc/html/spis.htm"_s);
}

TEST(Pomoc, WaitingForTheHelpEndsWhenItIsClosed)
{
    HelpViewer viewer;
    viewer.WaitUntilClosed();  // no help open: at once
    Desktop::DisplayHelpTopic(u"tramrok.chm::/html/blendy.htm"_s);
    TfrmPomoc* window = viewer.Window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTimer::singleShot(0, window, [window] { window->close(); });
    viewer.WaitUntilClosed();
    EXPECT_FALSE(window->isVisible());
}
