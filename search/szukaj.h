#pragma once
// TfrmSzukaj: the window that finds the lines going directly from a start
// stop to a destination stop. A small tool window on top of the others that
// does not block the main window: the user clicks a found line and looks at
// it in the main window while this window stays up. While it is open the main
// window marks the searched stretch on the route it shows.

#include <QWidget>
#include <vector>

#include "search/polaczenia.h"

class ListBox;
class QLabel;
class QToolButton;
class TfrmGlowna;

class TfrmSzukaj : public QWidget {
    Q_OBJECT

public:
    using Znalezione = ::Znalezione;

    // The window belongs to the main window, whose file accessor it reads and
    // whose search-window-open flag it sets; it destroys itself when closed.
    explicit TfrmSzukaj(TfrmGlowna& frmGlowna);

    // The results of the last search, in the order they were found.
    const std::vector<Znalezione>& Results() const { return m_results; }

    void btnSzukajClick();
    void lbZnalezioneClick();
    void SpeedButton1Click();
    void SpeedButton3Click();

    QLabel* Label1 = nullptr;
    ListBox* lbPrzystankiOd = nullptr;
    QLabel* Label2 = nullptr;
    ListBox* lbPrzystankiDo = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* labOd = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* labDo = nullptr;
    ListBox* lbZnalezione = nullptr;
    QToolButton* btnSzukaj = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateForm();

    TfrmGlowna& m_frmGlowna;             // reads its file accessor, shows results in it
    std::vector<Znalezione> m_results;   // row i of lbZnalezione -> result i
    std::int32_t m_startStop = 0;        // stop number of the last search's start
    std::int32_t m_destinationStop = 0;  // stop number of the last search's destination
};
