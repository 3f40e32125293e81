#pragma once
// JourneyWindow ("Podróż"): journeys with changes from a start stop to a
// destination stop. The rider picks both from the stop lists (typing any
// words of a name finds it), the day type (today's by default), the time
// (now by default) to leave at or arrive by, the number of changes and the
// minutes a change takes; the window lists the journeys that the search
// finds, a chosen one with its legs, and moves to the journeys before and
// after.
//
// A dialog that blocks no window: the rider looks at a leg in the main
// window (Enter on it) while this one stays up. It knows nothing of the main
// window: it reads the file accessor, the stop list and the runs it is
// given, and says by its signals which leg the rider chose and when it
// closed.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "journey/search.h"
#include "planner/journeytext.h"
#include "planner/plan.h"

class NameListBox;
class Printer;
class QMessageBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;
class RunsLoader;
class StopPickNames;
class StopPickList;
class TPlik;

class JourneyWindow : public QDialog {
    Q_OBJECT

public:
    // Both stop lists hold every entry of `stops`, in its order; the start
    // list's current entry is the one selected there. The runs are those of
    // the accessor's files, built (or being built) off this thread. The
    // accessor, the stop list and the owner outlive the window, which
    // destroys itself when closed.
    JourneyWindow(const TPlik& plik, const NameListBox& stops, RunsLoader& runs, QWidget* owner);
    ~JourneyWindow() override;

    // The question of the journeys shown, and those journeys, in order of departure.
    const std::optional<PlannerRequest>& ShownRequest() const { return m_shown; }
    const std::vector<Journey>& Journeys() const { return m_journeys; }
    // The journey chosen in the results, or null.
    const Journey* ChosenJourney() const;
    // Whether the runs are there to search.
    bool RunsReady() const { return m_search != nullptr; }

    void SearchClick();
    void EarlierClick();
    void LaterClick();
    void HelpClick();
    // "Drukuj podróż…": the chosen journey's page; "Drukuj połączenia…": the
    // timetable of connections for the hours the rider chooses in a dialog
    // (ConnectionsHoursDialog), two hours from the time asked by default (up
    // to it for an arrive-by question).
    void PrintJourneyClick();
    void PrintConnectionsClick();

    // Where the printouts go: the system's printer (or a PDF in the
    // Documents folder when there is none) unless another is given.
    void SetPrinterMaker(std::function<std::unique_ptr<Printer>()> make) { m_makePrinter = std::move(make); }
    // The box that names the PDF file of the last printout, while it is up.
    QMessageBox* PdfNotice() const { return m_pdfNotice; }

    // --- Controls ---
    QLabel* startLabel = nullptr;
    QLineEdit* startFilter = nullptr;
    StopPickList* startList = nullptr;
    QLabel* destinationLabel = nullptr;
    QLineEdit* destinationFilter = nullptr;
    StopPickList* destinationList = nullptr;
    QComboBox* dayType = nullptr;
    QTimeEdit* time = nullptr;
    QRadioButton* leaveAt = nullptr;
    QRadioButton* arriveBy = nullptr;
    QSpinBox* changes = nullptr;
    QSpinBox* changeMinutes = nullptr;
    QPushButton* search = nullptr;
    QLabel* status = nullptr;
    QTreeWidget* results = nullptr;
    QPushButton* earlier = nullptr;
    QPushButton* later = nullptr;
    QTreeWidget* legs = nullptr;
    QLabel* legend = nullptr;
    QPushButton* printJourney = nullptr;
    QPushButton* printConnections = nullptr;
    QPushButton* help = nullptr;
    QPushButton* closeButton = nullptr;

signals:
    // Enter (or a double click) on a ride of the chosen journey: that line at
    // its boarding stop, at the passage, in the variant; the run's departure
    // there as its day table holds it (day type and minute of that day).
    void LegChosen(std::int32_t line, std::int32_t stop, int variant, int occurrence, int day, std::int32_t minute);
    // The window is closing.
    void Closed();

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateForm();
    // Takes the runs once their build has ended, and runs a search asked for meanwhile.
    void TakeRuns();
    // The question that the controls ask; null (and the status says why) when a stop is not chosen.
    std::optional<PlannerRequest> RequestFromControls();
    void Run(const PlannerRequest& request, bool keepShownWhenNone);
    // Whether the data files changed under the running program; when they
    // did, empties what was found from them and says so.
    bool SeeChangedDataFile();
    void ShowJourneys();
    void ShowLegs();
    void LegActivated(QTreeWidgetItem* item);
    void SetStatus(const QString& text);
    // Says where a printout went, or why it was not printed.
    void ShowPrinted(bool printed, const QString& pdfFile, const QString& pdfNote, const QString& failure);

    const TPlik& m_plik;
    RunsLoader& m_runsLoader;                 // the runs' build, the owner's
    std::unique_ptr<JourneySearch> m_search;  // null until the runs are built
    std::shared_ptr<const JourneyRuns> m_runs;
    FileHeader m_header;  // the line file's header, for the marks of the printouts
    std::function<std::unique_ptr<Printer>()> m_makePrinter;
    QMessageBox* m_pdfNotice = nullptr;  // a child of the window
    std::shared_ptr<const StopPickNames> m_names;
    JourneyNames m_journeyNames;
    std::optional<PlannerRequest> m_pending;  // a search asked for before the runs were there
    std::optional<PlannerRequest> m_shown;    // the question of the journeys shown
    std::vector<Journey> m_journeys;          // row i of results -> journey i
};
