/*
 * Asks for the departures from one stop at the clock's current minute and lists them in a window
 * of its own. A new stop, another span, the loader's Ready signal and a change of minute or date
 * all end in Renew, which rebuilds the question, the answer, the row texts and the list. The
 * tree's rows, m_departures and m_rows are matched by index, so they must change together. A
 * single-shot timer drives the minute changes, and each tick has to arm the next one.
 */
#include "planner/board_window.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "journey/runs.h"
#include "planner/runs_loader.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/focusframe.h"
#include "text/cp1250.h"
#include "text/polish.h"
#include "timetable/plik.h"

using namespace Qt::StringLiterals;

namespace {

// The order is shared by three places: the header labels in CreateForm, the texts given to each
// QTreeWidgetItem in Renew, and the per-column settings made by these names. A new column goes
// into all of them, before kColumnCount.
enum Column { kLine, kDirection, kTime, kSoon, kMarks, kColumnCount };

// The list of departures, whose current row shows the dotted frame of the
// program's owner-drawn lists while the list has the focus: the style's own
// frame is hard to see on the selection's colour.
class DepartureTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The row is painted first, so that its background does not cover the frame.
        QTreeWidget::drawRow(painter, option, index);
        // Rows are compared, not whole indexes, because the current index also carries a column.
        // That is enough while the list has top-level items only.
        if (hasFocus() && index.row() == currentIndex().row())
            DrawFocusFrame(*painter, option.rect.adjusted(0, 0, -1, -1));
    }

    // An empty list with the focus shows it round the whole list.
    void paintEvent(QPaintEvent* event) override
    {
        QTreeWidget::paintEvent(event);
        // The painter opens on the viewport, where a scroll area paints its contents, and only
        // after the base class has finished its own painting there.
        if (hasFocus() && topLevelItemCount() == 0) {
            QPainter painter(viewport());
            DrawFocusFrame(painter, viewport()->rect().adjusted(1, 1, -2, -2));
        }
    }
};

}  // namespace

BoardWindow::BoardWindow(const TPlik& plik, const FileHeader& header, RunsLoader& runs, std::int32_t stop,
                         QWidget* owner)
    : QWidget(owner, Qt::Window), m_plik(plik), m_header(header), m_runs(runs), m_stop(stop)
{
    // A window of its own over the main window (not a tool window: the
    // shortcuts of a tool window go to the window under it, and F1 and Esc
    // here are the board's).
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"BoardWindow"_s);
    setWindowTitle(u"Odjazdy z przystanku"_s);
    CreateForm();
    // Renew arms this timer, so it must exist before anything can call Renew: the signals
    // connected below or the direct call at the end.
    m_minuteTimer = new QTimer(this);
    m_minuteTimer->setSingleShot(true);
    connect(m_minuteTimer, &QTimer::timeout, this, &BoardWindow::ClockTick);
    // Connected before Request, so that a Ready sent during that call is not missed. The direct
    // Renew below fills the window meanwhile, with the loading text if there are no runs yet.
    connect(&m_runs, &RunsLoader::Ready, this, &BoardWindow::Renew);
    m_runs.Request();
    Renew();
}

BoardWindow::~BoardWindow() = default;

void BoardWindow::CreateForm()
{
    auto* layout = new QVBoxLayout(this);
    stopName = new QLabel(this);
    stopName->setObjectName(u"stopName"_s);
    QFont bold = stopName->font();
    bold.setBold(true);
    // A font sized in points reports a pixel size of -1, so the size is enlarged in the unit the
    // font really uses: 13 px becomes 169 / 10 = 16 px, 10 pt becomes 13 pt.
    if (bold.pixelSize() > 0)
        bold.setPixelSize(bold.pixelSize() * 13 / 10);
    else
        bold.setPointSizeF(bold.pointSizeF() * 1.3);
    stopName->setFont(bold);
    stopName->setTextInteractionFlags(Qt::NoTextInteraction);
    layout->addWidget(stopName);
    heading = new QLabel(this);
    heading->setObjectName(u"heading"_s);
    layout->addWidget(heading);

    auto* spans = new QHBoxLayout;
    nextHour = new QRadioButton(u"Najbliższa &godzina"_s, this);
    nextHour->setObjectName(u"nextHour"_s);
    // Checked before buttonToggled is connected: the handler calls Renew, which needs the timer
    // that the constructor creates only after CreateForm. It also matches m_span's initial
    // NextHour.
    nextHour->setChecked(true);
    nextTwenty = new QRadioButton(u"Najbliższe &20 odjazdów"_s, this);
    nextTwenty->setObjectName(u"nextTwenty"_s);
    m_spanGroup = new QButtonGroup(this);
    m_spanGroup->addButton(nextHour);
    m_spanGroup->addButton(nextTwenty);
    spans->addWidget(nextHour);
    spans->addWidget(nextTwenty);
    spans->addStretch();
    layout->addLayout(spans);
    connect(m_spanGroup, &QButtonGroup::buttonToggled, this, [this](QAbstractButton* button, bool checked) {
        // One switch toggles two buttons, the old one off and the new one on. Only the second
        // counts, so the board is asked once.
        if (!checked)
            return;
        m_span = button == nextTwenty ? BoardSpan::NextTwenty : BoardSpan::NextHour;
        Renew();
    });

    departureList = new DepartureTree(this);
    departureList->setObjectName(u"departureList"_s);
    departureList->setColumnCount(kColumnCount);
    departureList->setHeaderLabels({u"Linia"_s, u"Kierunek"_s, u"Odjazd"_s, u"Za"_s, u"Oznaczenia"_s});
    departureList->setRootIsDecorated(false);
    departureList->setUniformRowHeights(true);
    departureList->setAllColumnsShowFocus(true);
    departureList->setSelectionMode(QAbstractItemView::SingleSelection);
    departureList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    departureList->setAccessibleName(u"Odjazdy"_s);
    // The direction takes the spare width instead of the last column; the other columns fit their
    // contents.
    departureList->header()->setStretchLastSection(false);
    departureList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    departureList->header()->setSectionResizeMode(kDirection, QHeaderView::Stretch);
    departureList->setMinimumSize(420, 300);
    layout->addWidget(departureList, 1);
    connect(departureList, &QTreeWidget::currentItemChanged, this, &BoardWindow::ShowInfoOfCurrent);

    infoLine = new QLabel(this);
    infoLine->setObjectName(u"infoLine"_s);
    infoLine->setWordWrap(true);
    // Room for two lines is held from the start, so that moving between short and longer meanings
    // does not resize the list above.
    infoLine->setMinimumHeight(infoLine->fontMetrics().height() * 2);
    infoLine->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(infoLine);

    auto* buttons = new QHBoxLayout;
    helpButton = new QPushButton(u"&Pomoc"_s, this);
    helpButton->setObjectName(u"helpButton"_s);
    closeButton = new QPushButton(u"&Zamknij"_s, this);
    closeButton->setObjectName(u"closeButton"_s);
    buttons->addStretch();
    buttons->addWidget(helpButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    connect(helpButton, &QPushButton::clicked, this,
            [] { Desktop::DisplayHelpTopic(u"tramrok.chm::/html/odjazdy.htm"_s); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, helpButton, &QPushButton::click);
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    setTabOrder(nextHour, nextTwenty);
    setTabOrder(nextTwenty, departureList);
    setTabOrder(departureList, helpButton);
    setTabOrder(helpButton, closeButton);
    departureList->setFocus();
}

void BoardWindow::SetStop(std::int32_t stop)
{
    if (stop == m_stop)
        return;
    m_stop = stop;
    Renew();
}

// The date is compared too, as the clock may show the same minute of another day. Both branches
// arm the timer again, Renew by itself; a path that did not would stop the board's clock.
void BoardWindow::ClockTick()
{
    const QTime now = Clock::Now();
    if (now.hour() * 60 + now.minute() != m_shownMinute || Clock::Today() != m_shownDate)
        Renew();
    else
        StartMinuteTimer();
}

void BoardWindow::StartMinuteTimer()
{
    // Just after the next minute begins; the tick checks that it has.
    const QTime now = Clock::Now();
    // At 12:30:45.250 this gives 15 * 1000 - 250 = 14750 ms, and the timer is set to 14770. Qt's
    // default timers are coarse and may fire a little early; ClockTick then finds the same minute
    // and waits for the rest.
    const int toNextMinute = (60 - now.second()) * 1000 - now.msec();
    m_minuteTimer->start(std::max(toNextMinute, 0) + 20);
}

void BoardWindow::Renew()
{
    const QTime now = Clock::Now();
    m_shownDate = Clock::Today();
    m_shownMinute = now.hour() * 60 + now.minute();
    // Armed before the work below, so that every outcome, an empty board included, keeps following
    // the clock. Starting a running timer restarts it, so calls from other signals do not pile up
    // ticks.
    StartMinuteTimer();

    std::string name;
    if (m_stop != 0 && m_plik.FindStopName(m_stop, name) == TPlik::ResultFound)
        stopName->setText(FromCp1250(name));
    else
        stopName->setText(m_stop == 0 ? u"Nie wybrano przystanku"_s : u"Przystanek %1"_s.arg(m_stop));
    m_query = BoardQueryAt(m_stop, m_shownDate, now, m_span);
    heading->setText(BoardHeading(m_query, m_span));

    // The selected row stays selected while its departure is listed.
    const int previous =
        departureList->currentItem() != nullptr ? departureList->indexOfTopLevelItem(departureList->currentItem()) : -1;
    const BoardDeparture* kept = previous >= 0 && static_cast<std::size_t>(previous) < m_departures.size()
                                     ? &m_departures[static_cast<std::size_t>(previous)]
                                     : nullptr;
    // Taken by value because m_departures is cleared next. From then on `kept` must not be
    // dereferenced; it only tells whether a row was selected.
    const BoardDeparture keptDeparture = kept != nullptr ? *kept : BoardDeparture{};

    m_departures.clear();
    m_rows.clear();
    // Holding the shared pointer keeps these runs alive until the rows are built. The order of the
    // cases below matters: changed files overrule even runs already loaded, and a null pointer
    // means either still loading or, once Done, failed.
    const std::shared_ptr<const JourneyRuns> runs = m_runs.Runs();
    QString empty;
    const bool lineFileChanged = m_plik.LineFileChanged();
    const bool stopFileChanged = m_plik.StopFileChanged();
    if (lineFileChanged || stopFileChanged) {
        // The runs were read from files that no longer hold them.
        empty = ChangedDataFilesText(lineFileChanged, stopFileChanged);
    } else if (m_stop == 0) {
        empty = u"Wybierz przystanek w oknie głównym."_s;
    } else if (runs == nullptr) {
        empty = m_runs.Done() ? m_runs.Failure() : u"Wczytywanie rozkładów…"_s;
    } else {
        BoardAnswer answer = DepartureBoard(*runs, m_query);
        m_status = answer.status;
        m_departures = std::move(answer.departures);
        m_rows = BoardRows(m_departures, m_query.from, *runs, m_plik, m_header);
        empty = BoardStatusText(m_status, m_span, m_query.day);
    }

    departureList->setUpdatesEnabled(false);
    departureList->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(m_rows.size()));
    // The index of the old selection in the new list, or -1 when nothing was selected or that
    // departure is gone. If 6:30 was selected in row 2 and two earlier runs have left, it is found
    // again in row 0; with -1 the first row is selected.
    int keep = -1;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const BoardRow& row = m_rows[i];
        auto* item = new QTreeWidgetItem({row.line, row.direction, row.time, row.soon, row.marks});
        // A screen reader hears the whole departure on its first cell, and
        // the marks by their meaning.
        item->setData(kLine, Qt::AccessibleTextRole, row.spoken);
        item->setData(kMarks, Qt::AccessibleTextRole, row.meanings.isEmpty() ? u"bez oznaczeń"_s : row.meanings);
        if (!row.meanings.isEmpty())
            item->setToolTip(kMarks, row.meanings);
        item->setTextAlignment(kTime, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(kSoon, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
        if (kept != nullptr && m_departures[i] == keptDeparture)
            keep = static_cast<int>(i);
    }
    departureList->addTopLevelItems(items);
    departureList->setUpdatesEnabled(true);
    // With rows listed the description is cleared, so that a screen reader does not repeat an old
    // reason for emptiness.
    departureList->setAccessibleDescription(m_rows.empty() ? empty : QString());
    if (!items.isEmpty())
        departureList->setCurrentItem(items[std::max(keep, 0)]);
    if (m_rows.empty())
        infoLine->setText(empty);
    else
        ShowInfoOfCurrent();
}

void BoardWindow::ShowInfoOfCurrent()
{
    const int row =
        departureList->currentItem() != nullptr ? departureList->indexOfTopLevelItem(departureList->currentItem()) : -1;
    // Clearing the tree in Renew can report a change to no current item while m_rows already holds
    // the new texts. The info line is then left as it is, and Renew sets it at its end.
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size())
        return;
    const BoardRow& shown = m_rows[static_cast<std::size_t>(row)];
    infoLine->setText(shown.meanings.isEmpty() ? u"Kurs bez oznaczeń."_s : shown.meanings);
}

void BoardWindow::closeEvent(QCloseEvent* event)
{
    // No tick may renew a board that is closing. WA_DeleteOnClose deletes the window later,
    // through the event loop, so receivers of Closed can still read it during the signal.
    m_minuteTimer->stop();
    emit Closed();
    event->accept();
}
