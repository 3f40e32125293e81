#pragma once
// Support for window tests: acting on modal dialogs as they appear, a working
// directory of the test's own, a recorder of what was asked of the desktop,
// and a counter of the paints of a widget.

#include <gtest/gtest.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <ostream>
#include <vector>

#include "tests/support/qt_print.h"

// Runs the action on the next modal window that the program opens (polling
// until one is up, for at most 5 seconds, and failing the test when none
// comes), from inside its event loop. A
// modal window already up when this is called is not the next one, so an
// action may call WhenModal for the window that its own answer will open.
void WhenModal(std::function<void(QWidget* modal)> action);

// Makes a directory the working directory for the scope.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::filesystem::path& directory);
    ~ScopedCwd();

private:
    std::filesystem::path m_previous;
};

// Collects the help topics and addresses the program asks the desktop to open.
class DesktopRecorder {
public:
    DesktopRecorder();
    ~DesktopRecorder();

    QStringList topics;
    std::vector<QUrl> urls;
    bool opens = true;  // what the desktop answers: it can open the address
};

// Counts the paint events that a widget receives while the counter lives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget);
    ~PaintCounter() override;

    // The paints so far, after the pending ones have been delivered.
    int Count();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_widget;
    int m_count = 0;
};

// Presses the button of a dialog whose text is the given one (after removing "&").
bool ClickButton(QWidget* dialog, const QString& text);

// The child control of that objectName; a test failure when there is none.
template <typename T>
T* Child(const QWidget* parent, const QString& name)
{
    T* child = parent->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}
