#pragma once
// TfrmGlowna: the main window, where the whole timetable is browsed.
//
// Its construction checks the two data files (their existence and their
// headers, each failure in a message box with a Help button), opens them
// through the one file accessor and fills the stop list. When a check fails
// the window is left unfinished and StartupFailed() tells the entry point to
// end the program.

#include <QMainWindow>
#include <memory>

#include "timetable/obiekty.h"
#include "timetable/plik.h"
#include "timetable/records.h"

class ListBox;
class QFrame;
class QLabel;

class TfrmGlowna : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmGlowna(QWidget* parent = nullptr);
    ~TfrmGlowna() override;

    // True when a start-up check failed and the program is to end.
    bool StartupFailed() const { return m_startupFailed; }

    // The one file accessor; null until the data files have been opened.
    TPlik* Plik() const { return m_plik.get(); }
    // The line file's header, kept for its mark table.
    const FileHeader& HeaderCopy() const { return m_header; }

    ListBox* lbPrzystanki = nullptr;

private:
    void CreateForm();
    // The start-up checks; false when the program is to end.
    bool OpenDataFiles();
    void FinishCreation();

    std::unique_ptr<TPlik> m_plik;    // reads both data files for the whole run
    std::unique_ptr<TLinia> m_linia;  // the shown line at the current stop
    FileHeader m_header;              // the line file's header after start-up
    int m_rememberedRouteSelection = -1;
    int m_nearestDeparture = -1;
    bool m_startupFailed = false;

    QFrame* panLewy = nullptr;
    QLabel* Label5 = nullptr;
};
