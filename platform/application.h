#pragma once
// The application object: its title, the Polish texts of Qt's own dialogs,
// the hint settings, and the one error report that shows any error escaping
// an event handler, so that no exception crosses Qt's event loop.

#include <QApplication>
#include <QString>
#include <exception>
#include <utility>

class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    // The task-bar title, "Rozkład Jazdy v. 2.1 - Vostan 2001".
    static QString Title();
    static void SetTitle(const QString& title);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The program's version text.
inline constexpr const char16_t* kProgramVersion = u"2.1";

// Shows an error's text in a message box with the application title as
// caption, a stop icon and OK.
void ShowErrorReport(const QString& text);
void ShowErrorReport(const std::exception& error);

// Runs an action of an event handler; an error that escapes it is shown by
// the error report and ends the action there.
template <typename Action>
void Guarded(Action&& action)
{
    try {
        std::forward<Action>(action)();
    } catch (const std::exception& error) {
        ShowErrorReport(error);
    }
}
