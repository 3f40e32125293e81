#pragma once
// BoardWindow: the departure board, "Odjazdy z przystanku": the next
// departures from a stop across all its lines, for the next hour or the next
// 20, each with its line, the run's direction, its minute, how many minutes
// from now and its marks. A tool window beside the main window that blocks
// nothing: it follows the stop the main window shows (SetStop, called
// through the main window's signal) and renews itself when the minute of
// the program's clock changes.
//
// It knows nothing of the main window: it reads the file accessor, the line
// file's header (the mark table) and the runs of the loader it is given.

#include <QWidget>
#include <cstdint>
#include <vector>

#include "journey/board.h"
#include "planner/board_text.h"
#include "timetable/records.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeWidget;
class RunsLoader;
class TPlik;

class BoardWindow : public QWidget {
    Q_OBJECT

public:
    // The accessor, the header and the loader outlive the window, which
    // destroys itself when closed. Asks the loader for the runs.
    BoardWindow(const TPlik& plik, const FileHeader& header, RunsLoader& runs, std::int32_t stop, QWidget* owner);
    ~BoardWindow() override;

    // Shows the departures of another stop (0: none chosen).
    void SetStop(std::int32_t stop);
    std::int32_t Stop() const { return m_stop; }
    // Looks at the clock: when its minute is not the one shown, shows the
    // departures from the new minute on. Runs at each minute's change.
    void ClockTick();
    // The departures shown and the question they answer.
    const std::vector<BoardDeparture>& Departures() const { return m_departures; }
    const BoardQuery& Query() const { return m_query; }
    BoardSpan Span() const { return m_span; }

    QLabel* stopName = nullptr;            // the stop's name
    QLabel* heading = nullptr;             // the day type, the minute and the span
    QRadioButton* nextHour = nullptr;      // the next hour
    QRadioButton* nextTwenty = nullptr;    // the next 20
    QTreeWidget* departureList = nullptr;  // one row per departure
    QLabel* infoLine = nullptr;            // what the selected departure's marks mean, or why the list is empty
    QPushButton* helpButton = nullptr;
    QPushButton* closeButton = nullptr;

signals:
    // The window is closing.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateForm();
    // Asks the board again at the clock's minute and fills the list.
    void Renew();
    void ShowInfoOfCurrent();
    void StartMinuteTimer();

    const TPlik& m_plik;
    const FileHeader& m_header;
    RunsLoader& m_runs;
    std::int32_t m_stop = 0;  // the stop shown; 0 for none
    BoardSpan m_span = BoardSpan::NextHour;
    BoardQuery m_query;  // the last question asked
    QDate m_shownDate;   // the clock's date and minute of the last question
    int m_shownMinute = -1;
    BoardStatus m_status = BoardStatus::NoDepartures;
    std::vector<BoardDeparture> m_departures;  // row i of departureList -> departure i
    std::vector<BoardRow> m_rows;              // their texts
    QButtonGroup* m_spanGroup = nullptr;
    QTimer* m_minuteTimer = nullptr;  // fires just after the clock's next minute begins
};
