#pragma once
// TfrmWineta: the about box. It names the program's version and build date
// and, read afresh from the two data files at every showing, the data version
// and issue date of each; it opens the author's and the city's addresses and
// the window of the timetable's general notes. Two hidden extras live in it:
// greetings, after the picture and the information text have been clicked in
// turn long enough, and a personal message, for a word typed first thing.
//
// Modal over its owner, so that the notes windows it opens stay usable while
// it is up; it is destroyed when it closes.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class TPlik;

class TfrmWineta : public QDialog {
    Q_OBJECT

public:
    // The box borrows the main window's file accessor for its whole life.
    explicit TfrmWineta(const TPlik& plik, QWidget* owner = nullptr);

    // The hidden texts, and the word that brings the personal message.
    static QString GreetingsText();
    static QString PersonalMessage();
    static QString Word();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateForm();
    QLabel* AddLabel(const QString& name, const QString& caption, int x, int y, int pixelSize = 11);
    QLabel* AddLink(const QString& name, const QString& caption, int x, int y);

    void FormShow();
    void FormKeyPress(const QString& characters);
    void Button1Click();
    void Button2Click();
    void Image1Click();
    void labInfoClick();
    void labWWW1Click();
    void labWWW2Click();
    void labEmailClick();
    void LinkEnter(QLabel* link);
    void LinkLeave(QLabel* link);
    // Spreads labInfo over the whole box, in red, with a text of its own.
    void ShowOverAll(const QString& text, int pointSize);
    // The picture, the information text and the three links take clicks.
    bool TakesClicks(const QObject* control) const;
    bool IsLink(const QObject* control) const;
    // Runs the click handler of a control that takes clicks.
    void Clicked(QObject* control);
    bool IsFirstDelivery(QObject* watched, const QEvent* event);

    const TPlik& m_plik;                   // the main window's file accessor; not owned
    QString m_typed;                       // every character typed while the box is open, in order
    int m_clicks = 2;                      // clicks in turn on the picture and the text; the greetings come at 100
    QObject* m_pressed = nullptr;          // the control under the last left press, whose release is its click
    const QEvent* m_lastKey = nullptr;     // the last key press seen, to tell its passing up to a parent
    QObject* m_lastKeyReceiver = nullptr;  // the control that key press reached first
    ulong m_lastKeyTime = 0;               // and its time stamp

    QLabel* Image1 = nullptr;
    QLabel* labInfo = nullptr;
    QLabel* labEmail = nullptr;
    QLabel* labWWW2 = nullptr;
    QLabel* labWWW1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* labWersja = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* labData = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* labL = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* labDataL = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* labP = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* labDataP = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
};
