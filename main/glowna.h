#pragma once
// TfrmGlowna: the main window, where the whole timetable is browsed.
//
// Three panels under a top bar: every stop (left); the chosen stop's name, the
// departures of the chosen line there by type of day, the lines at the stop
// and the line's notes (middle); the line's route in one variant with the
// chosen stop marked (right). The top bar shows the line's name, end stops
// and route description, and the tool buttons.
//
// Every user action runs a fixed chain of the operations SelectStop, ShowLine,
// ShowRoute, ShowDepartures and ShowLinesAtStop; each reads what it needs
// through the file accessor, recomputes through the line timetable and
// refills the lists it affects. The owner-drawn lists draw their entries from
// the line timetable's last route listing and departure list.
//
// Its construction checks the two data files (their existence, their headers
// and that each holds a whole record; each failure in a message box with a
// Help button), opens them
// through the one file accessor and fills the stop list. When a check fails
// the window is left unfinished and StartupFailed() tells the entry point to
// end the program.
//
// The controls are public, as the form's controls are to the program's other
// windows; each has its name as objectName.

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/longmenu.h"
#include "settings/schemat.h"
#include "timetable/obiekty.h"
#include "timetable/plik.h"
#include "timetable/records.h"

class BoardWindow;
class ListBox;
class NameList;
class NameListBox;
class QAction;
class Registry;
class RunsLoader;
class UlubioneMenu;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPainter;
class QPlainTextEdit;
class QToolButton;
class TabControl;

class TfrmGlowna : public QMainWindow {
    Q_OBJECT

public:
    // Where ShowLinesAtStop takes its stop from.
    enum class LinesSource {
        StopList,       // the entry selected in lbPrzystanki
        LineTimetable,  // the line timetable's current stop and loaded line
    };

    explicit TfrmGlowna(QWidget* parent = nullptr);

    // Starts opening the data files of the working directory, and sorting
    // the stop names, before the application object is made (its connection
    // to the window system takes as long); the window made next in the same
    // directory takes the work over.
    static void OpenDataFilesAhead();
    ~TfrmGlowna() override;

    // True when a start-up check failed and the program is to end.
    bool StartupFailed() const { return m_startupFailed; }

    // The one file accessor; null until the data files have been opened.
    TPlik* Plik() const { return m_plik.get(); }
    // The line timetable; null until start-up has passed its checks.
    TLinia* Linia() const { return m_linia.get(); }
    // The line file's header, kept for its mark table.
    const FileHeader& HeaderCopy() const { return m_header; }

    // --- Operations ---

    // Makes the stop the line timetable's current stop (occurrence 1, variant
    // 0), then the window's current stop. Throws EBrakDanych when the stop
    // file lacks it, changing nothing.
    void SelectStop(std::int32_t stop);
    // Loads the line and shows its name, end stops, route description, notes
    // and one tab per variant. Throws EBrakDanych when there is no such line.
    void ShowLine(std::int32_t line);
    // Builds and shows the route of a variant (-1: the first that serves the
    // current stop) at an occurrence of the current stop.
    void ShowRoute(int variant, int occurrence);
    // Builds and shows the departures of the current stop for a day type 0..3.
    void ShowDepartures(DayType day);
    // Builds and shows the lines at the stop and sets labPrzystanek; another
    // stop than the current one empties the route and the departures.
    void ShowLinesAtStop(LinesSource source);
    // Shows a connection found by the search window: that line from the start
    // stop at the occurrence, in the variant; remembers the destination, so
    // that while the search window is open the route marks the stretch.
    void ShowConnection(std::int32_t line, std::int32_t startStop, int variant, int startOccurrence,
                        std::int32_t destinationStop);
    // Shows a leg chosen in the journey window: that line at the boarding
    // stop at the passage, in the variant, the departures of the run's day
    // type with the run's departure there (a minute of that day) selected.
    void ShowJourneyLeg(std::int32_t line, std::int32_t stop, int variant, int occurrence, DayType day,
                        std::int32_t minute);
    // The text of a departure's marks: the letters, or, when `text` is
    // "WIELE LINII" on entry, one line per mark with its description.
    // Windows-1250 bytes; true when not empty.
    bool MarksText(std::uint8_t marks, std::string& text) const;
    // The index of the next departure after the present time (Clock::Now()),
    // the first of the list when none is later.
    int NearestDeparture(std::span<const HourEntry> departures) const;
    // Builds the items of miLinie from the line file, in file order.
    void FillLinesMenu();
    // While the search window is open: marks the stretch of the searched
    // connection on the route rows, or signals in labInfo that the
    // destination is not on this route.
    void MarkSearchStretch(int rowCount);

    // Set by the search window while it is open.
    bool SearchWindowOpen() const { return m_searchWindowOpen; }
    void SetSearchWindowOpen(bool open) { m_searchWindowOpen = open; }

    // The colour scheme of the route list and of the nearest departure.
    const SchematKolorow& ColourScheme() const { return m_scheme; }
    // The per-user store of the colour scheme and the favourites.
    Registry& Store() const { return *m_registry; }
    // Takes a new scheme and repaints the route list at once; the departures
    // list takes the new hour colour when it is next drawn.
    void SetColourScheme(const SchematKolorow& scheme);

    // The runs of the timetable for the journey windows (the departure board,
    // "Podróż"), built on a thread of their own when the first of them asks;
    // one for the whole run. Valid once the data files are open.
    RunsLoader& JourneyRunsLoader() const { return *m_runsLoader; }

    // The day type of the tab selected in tcGodziny.
    DayType DayTab() const;

    // --- State, for the other windows and for tests ---
    // True once a data file has been seen to change under the window: it
    // then shows no timetable, and its actions do nothing.
    bool DataFileChanged() const { return m_dataFileChanged; }
    std::int32_t CurrentStop() const { return m_currentStop; }
    int CurrentOccurrence() const { return m_currentOccurrence; }
    int CurrentVariant() const { return m_currentVariant; }
    int OccurrenceCount() const { return m_occurrenceCount; }
    int RememberedRouteSelection() const { return m_rememberedRouteSelection; }
    int NearestDepartureIndex() const { return m_nearestDeparture; }
    int ColumnBaseWidth() const { return m_columnBaseWidth; }
    std::span<const ListaPrzys> RouteEntries() const { return m_routeEntries; }
    std::span<const HourEntry> DeparturesShown() const { return m_departures; }
    const std::vector<ElementListyLinii>& LinesAtTheStop() const { return m_linesAtStop; }

    // --- Event handlers ---
    void lbPrzystankiClick();
    void lbLinieClick();
    void LinesMenuClick(std::int32_t line);
    void lbTrasaClick();
    void tcTrasaChange();
    void tcGodzinyChange();
    // Ctrl+Tab (1) and Ctrl+Shift+Tab (-1): the next or previous day tab, as a click on it.
    void StepDayTab(int step);
    void lbGodzinyClick();
    void sbSpowrotemClick();
    void sbGodzinaClick();
    void sbPomocClick();
    void sbWyjscieClick();
    void sbKoloryClick();
    void sbInfoClick();
    void sbSzukajClick();
    void sbDrukClick();
    void miPlakatClick();
    // Opens the departure board of the current stop, or brings it forward.
    void miBoardClick();
    void miPodrozClick();
    void miZoomClick(int percent);
    void FormResize();
    void lbLinieMouseMove(const QPoint& pos);
    void lbGodzinyMouseMove(const QPoint& pos);
    // The hint of the marks of the selected departure, at its entry: what the
    // mouse hint says, for a departure chosen by keyboard.
    void ShowSelectedMarks();
    void lbTrasaMouseMove(const QPoint& pos);
    void lbGodzinyDrawItem(QPainter& canvas, int index, const QRect& rect, bool selected);
    void lbTrasaDrawItem(QPainter& canvas, int index, const QRect& rect, bool selected);
    void tcTrasaDrawTab(QPainter& canvas, int index, const QRect& rect, bool active);

    // --- Controls ---
    QMenuBar* MainMenu1 = nullptr;
    LongMenu* miLinie = nullptr;
    QMenu* miUlubione = nullptr;
    QAction* miDodaj = nullptr;
    QAction* miUsun = nullptr;
    QMenu* miPrzystanek = nullptr;
    QAction* miPlakat = nullptr;
    QAction* miBoard = nullptr;  // "Odjazdy z przystanku…"
    QMenu* miPodrozMenu = nullptr;
    QAction* miPodroz = nullptr;
    QMenu* miZoom = nullptr;  // "Powiększenie": how much larger every window is drawn, from the next start
    QAction* N1 = nullptr;

    QFrame* panGorny = nullptr;
    QFrame* Panel3 = nullptr;
    QToolButton* sbSzukaj = nullptr;
    QToolButton* sbSpowrotem = nullptr;
    QToolButton* sbGodzina = nullptr;
    QToolButton* sbDruk = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* labLinia = nullptr;
    QLabel* labKierunek = nullptr;
    QLabel* labOpis = nullptr;
    QFrame* Panel2 = nullptr;
    QToolButton* sbKolory = nullptr;
    QToolButton* sbPomoc = nullptr;
    QToolButton* sbInfo = nullptr;
    QToolButton* sbWyjscie = nullptr;

    QFrame* panLewy = nullptr;
    QLabel* Label5 = nullptr;
    NameListBox* lbPrzystanki = nullptr;

    QFrame* panSrodkowy = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* labPrzystanek = nullptr;
    TabControl* tcGodziny = nullptr;
    ListBox* lbGodziny = nullptr;
    QLabel* Label2 = nullptr;
    ListBox* lbLinie = nullptr;
    QLabel* Label3 = nullptr;
    QPlainTextEdit* Memo = nullptr;

    QFrame* panPrawy = nullptr;
    QLabel* Label1 = nullptr;
    TabControl* tcTrasa = nullptr;
    QLabel* labInfo = nullptr;
    ListBox* lbTrasa = nullptr;

    // The two route pictures: 0 a stop on the route, 1 the last stop.
    std::array<QPixmap, 2> ImageList;

signals:
    // The stop the window shows has changed (0: none), for the windows that
    // follow it.
    void CurrentStopChanged(std::int32_t stop);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateForm();
    // Makes the stop the current one and says so when it is another.
    void SetCurrentStop(std::int32_t stop);
    void CreateTopBar(QWidget* client);
    void CreateMiddlePanel(QWidget* client);
    void CreateRightPanel(QWidget* client);
    void CreateMenu();
    void ConnectHandlers();
    void PlaceOnDesktop();
    // Opens the data files and sorts the stop list on a thread of its own
    // while the form is made (and, for the sort, while the window is
    // finished): for a large city that is most of the start-up.
    void StartOpeningDataFiles();
    // The start-up checks; false when the program is to end.
    bool OpenDataFiles();
    void FinishCreation();
    // The error report of the window's actions (hiding the platform's): no
    // action runs once a data file has been seen to change, and an action
    // that finds one changed ends in the box that says so, said once.
    void Guarded(const std::function<void()>& action);
    // Whether a data file has changed since it was opened; when first seen,
    // empties what the window shows of the timetable and says so in a box.
    bool SeeChangedDataFile();
    // Shows "Straszny błąd nr …" once the paint that found the fault is over.
    void ReportDrawingFault(const QString& text);
    // Fits the end stops and the route description into the top bar between
    // their place and the right-hand buttons: a text that does not fit ends
    // in "…", and its hint then shows it whole.
    void FitTopBarTexts();

    // What StartOpeningDataFiles makes: the open files, handed over first,
    // and the sorted stop list.
    std::future<std::unique_ptr<TPlik>> m_openedFiles;
    std::future<std::shared_ptr<const NameList>> m_sortedStopsAhead;
    std::unique_ptr<TPlik> m_plik;                 // reads both data files for the whole run
    std::unique_ptr<TLinia> m_linia;               // the shown line at the current stop
    FileHeader m_header;                           // the line file's header after start-up
    std::vector<ElementListyLinii> m_linesAtStop;  // entry i of lbLinie -> element i
    QString m_endStops;                            // the whole text of labKierunek
    QString m_routeDescription;                    // the whole text of labOpis
    std::span<ListaPrzys> m_routeEntries;          // the line timetable's last route listing; entry i of lbTrasa
    std::span<const HourEntry> m_departures;       // the line timetable's last departures; entry i of lbGodziny
    SchematKolorow m_scheme = kStandardScheme;
    std::unique_ptr<Registry> m_registry;  // the colour scheme and the favourites
    UlubioneMenu* m_favourites = nullptr;  // the favourite entries of miUlubione; a child of the window

    std::int32_t m_currentStop = 0;       // the stop the window shows; 0 for none
    int m_currentOccurrence = 0;          // which passage of the current stop on the route is shown
    int m_currentVariant = 0;             // the variant shown in the route panel
    int m_occurrenceCount = 0;            // passages of the current stop on the shown line's route
    int m_rememberedRouteSelection = -1;  // lbTrasa's selection after the last route display
    int m_nearestDeparture = -1;          // the departure drawn in the hour colour; -1 for none
    int m_columnBaseWidth = 30;           // column pitch of lbGodziny minus 30

    // The search target, set by ShowConnection.
    std::int32_t m_searchLine = 0;
    std::int32_t m_searchStartStop = 0;
    int m_searchStartOccurrence = 0;
    std::int32_t m_searchDestination = 0;
    bool m_searchWindowOpen = false;

    RunsLoader* m_runsLoader = nullptr;  // a child of the window, made with the accessor
    QPointer<BoardWindow> m_board;       // the departure board while it is open
    QPointer<QWidget> m_journeyWindow;   // the journey window while it is open

    bool m_startupFailed = false;
    bool m_drawingFaultPending = false;  // a fault box is waiting to be shown or is up
    bool m_dataFileChanged = false;      // a data file was seen to change; the box has said so
};
