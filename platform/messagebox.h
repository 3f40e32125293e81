#pragma once
// A message box with a Help button that calls back and leaves the box open,
// as the start-up errors need. Its buttons speak the language of the
// application's translation ("Tak", "Nie", "Pomoc").
//
// Help never takes the place of the default button: Enter answers OK or Yes
// however often Help was pressed. Whatever window the help brings up comes
// up in front of the box and can be used while the box waits; pressing Help
// again while it is up brings that window forward instead of another one.

#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QLabel;

class MessageBoxHelp : public QDialog {
    Q_OBJECT

public:
    enum class Buttons { Ok, YesNo };
    enum class Answer { Ok, Yes, No };

    MessageBoxHelp(QWidget* owner, const QString& text, const QString& caption, QMessageBox::Icon icon, Buttons buttons,
                   int helpContext, std::function<void(int helpContext)> helpCallback);

    // Shows the box modally; closing it with its close box answers No (or OK).
    Answer Run();

    QString Text() const;
    QMessageBox::Icon Icon() const { return m_icon; }
    QDialogButtonBox* ButtonBox() const { return m_buttons; }

private:
    void CreateButtons(Buttons buttons, int helpContext, std::function<void(int helpContext)> helpCallback);
    // Calls the help, or brings forward the windows of the last call while any is up.
    void ShowHelp(int helpContext, const std::function<void(int helpContext)>& helpCallback);

    QMessageBox::Icon m_icon = QMessageBox::NoIcon;
    QLabel* m_text = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    Answer m_answer = Answer::Ok;
    Answer m_closeAnswer = Answer::Ok;             // what the close box and Escape answer
    std::vector<QPointer<QWidget>> m_helpWindows;  // the windows the last help call brought up
};
