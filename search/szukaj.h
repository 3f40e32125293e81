#pragma once
// TfrmSzukaj: the window that finds the lines going directly from a start
// stop to a destination stop. A small tool window on top of the others that
// does not block the main window: the user clicks a found line and looks at
// it in the main window while this window stays up. While it is open the main
// window marks the searched stretch on the route it shows.
//
// It knows nothing of the main window: it reads the file accessor and the
// stop list it is given, and says by its signals which connection the user
// chose and when it closed.

#include <QWidget>
#include <cstdint>
#include <vector>

#include "search/polaczenia.h"

class ListBox;
class NameListBox;
class QLabel;
class QToolButton;
class TPlik;

class TfrmSzukaj : public QWidget {
    Q_OBJECT

public:
    using Znalezione = ::Znalezione;

    // Both stop lists hold every entry of `stops`, in its order; the start
    // list selects the entry selected there. The file accessor, the stop list
    // and the owner outlive the window, which destroys itself when closed.
    TfrmSzukaj(const TPlik& plik, const NameListBox& stops, QWidget* owner);

    // The results of the last search, in the order they were found.
    const std::vector<Znalezione>& Results() const { return m_results; }

    void btnSzukajClick();
    void lbZnalezioneClick();
    void SpeedButton1Click();
    void SpeedButton3Click();

    QLabel* Label1 = nullptr;
    NameListBox* lbPrzystankiOd = nullptr;
    QLabel* Label2 = nullptr;
    NameListBox* lbPrzystankiDo = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* labOd = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* labDo = nullptr;
    ListBox* lbZnalezione = nullptr;
    QToolButton* btnSzukaj = nullptr;

signals:
    // A found line clicked: that line from the start stop at the occurrence,
    // in the variant, to the destination.
    void ConnectionChosen(std::int32_t line, std::int32_t startStop, int variant, int startOccurrence,
                          std::int32_t destinationStop);
    // The window is closing.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateForm();

    const TPlik& m_plik;                 // the data files, read by every search
    std::vector<Znalezione> m_results;   // row i of lbZnalezione -> result i
    std::int32_t m_startStop = 0;        // stop number of the last search's start
    std::int32_t m_destinationStop = 0;  // stop number of the last search's destination
};
