#pragma once
// The application object: its title, the Polish texts of Qt's own dialogs,
// the hint settings and the desktop's menu rule, and the one error report
// that shows any error escaping an event handler, so that no exception
// crosses Qt's event loop.

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    ~Application() override;

    // The task-bar title, "Rozkład Jazdy v. 2.1 - Vostan 2001".
    static QString Title();
    static void SetTitle(const QString& title);

    // Waits for the system's font configuration, read ahead on a thread of
    // its own since the application was made. Called before the first text
    // is measured: Qt asking for it before the reading is done would read it
    // once more alongside, and the text would wait for that second reading.
    static void AwaitFontConfiguration();

    // The size of the desktop's font in pixels, as the platform gave it
    // before the program set its own 11-pixel font.
    static double DesktopFontPixels();

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    // Keeps the program's font where a platform theme sets the desktop's.
    bool event(QEvent* event) override;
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

// Calls the handler with the signal's arguments where it takes them, without them otherwise.
template <typename Handler, typename... Arguments>
void CallWithWhatItTakes(Handler& handler, Arguments&&... arguments)
{
    if constexpr (std::is_invocable_v<Handler&, Arguments...>)
        std::invoke(handler, std::forward<Arguments>(arguments)...);
    else
        std::invoke(handler);
}

// Connects a signal to a handler under the error report: a member function of
// the receiver (`&TfrmSzukaj::btnSzukajClick`) or any callable, each given the
// signal's arguments where it takes them. The connection ends with the receiver.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, Receiver* receiver, Handler handler)
{
    auto call = [&] {
        if constexpr (std::is_member_function_pointer_v<Handler>)
            return std::bind_front(handler, receiver);
        else
            return handler;
    }();
    return QObject::connect(sender, signal, receiver, [call](auto&&... arguments) mutable {
        Guarded([&] { CallWithWhatItTakes(call, std::forward<decltype(arguments)>(arguments)...); });
    });
}
