/*
 * Runs a dialog that asks for two stops, a day and a time, searches for journeys between them and
 * shows, prints or passes on what was found. A search needs the runs of the timetable, which are
 * loaded apart from it; a question asked sooner waits in m_pending until TakeRuns can answer it.
 * Run stores the request in m_shown beside its journeys, and the lists, the earlier and later
 * steps and the printouts work from that pair, not from the controls. The data files are checked
 * for changes before a search, a printout or the opening of a leg.
 */
#include "planner/journeywindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "planner/connections_hours.h"
#include "planner/journey_print.h"
#include "planner/runs_loader.h"
#include "planner/stoppicker.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/focusframe.h"
#include "platform/namelistbox.h"
#include "platform/printer.h"
#include "text/cp1250.h"
#include "text/polish.h"
#include "timetable/plik.h"

using namespace Qt::StringLiterals;

namespace {

// A list of rows with columns whose focused row is framed as in the other
// lists, so that the focus shows on any colour of the selection.
class FramedTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    // The base class paints first so that the frame lies over the selection's colour. Row and
    // parent are compared rather than whole indexes, because the current index may stand in
    // another column of the same row.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& options, const QModelIndex& index) const override
    {
        QTreeWidget::drawRow(painter, options, index);
        if (hasFocus() && index.row() == currentIndex().row() && index.parent() == currentIndex().parent())
            DrawFocusFrame(*painter, options.rect);
    }
};

QTreeWidget* MakeTree(QWidget* parent, const QString& name, const QStringList& headers)
{
    auto* tree = new FramedTree(parent);
    tree->setObjectName(name);
    tree->setColumnCount(static_cast<int>(headers.size()));
    tree->setHeaderLabels(headers);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setAllColumnsShowFocus(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->header()->setStretchLastSection(true);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return tree;
}

QPushButton* MakePush(QWidget* parent, const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Enter belongs to the lists and fields (a leg, a search); no button takes it.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// The & in the text marks a letter that, with Alt, moves the focus to `buddy`, so it should differ
// from the letters of the window's other labels and buttons.
QLabel* MakeBuddyLabel(QWidget* parent, const QString& name, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

// Names every cell of a row for a screen reader: the first the whole row as
// a sentence, each other its column's title and its text ("Kierunek:
// Pętla", "Oznaczenia: brak"), or the sentence again where the row is one
// text across the columns.
void NameCells(const QTreeWidget* tree, QTreeWidgetItem* item, const QString& spoken, bool oneText)
{
    // The other cells' texts are read back from the item below, so its columns must be filled
    // before this call.
    item->setData(0, Qt::AccessibleTextRole, spoken);
    item->setToolTip(0, spoken);
    for (int c = 1; c < tree->columnCount(); ++c) {
        const QString text = item->text(c).isEmpty() ? u"brak"_s : item->text(c);
        item->setData(c, Qt::AccessibleTextRole, oneText ? spoken : tree->headerItem()->text(c) + u": "_s + text);
    }
}

}  // namespace

// The form comes first, since the rest fills its controls. Both lists share one set of names and
// start with nothing chosen, so that no stop is searched for that the rider did not pick; the
// start is then preset from the row selected in `stops`, if there is one.
JourneyWindow::JourneyWindow(const TPlik& plik, const NameListBox& stops, RunsLoader& runs, QWidget* owner)
    : QDialog(owner), m_plik(plik), m_runsLoader(runs)
{
    setObjectName(u"frmPodroz"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(u"Podróż"_s);
    setAccessibleName(u"Podróż"_s);
    setAccessibleDescription(u"Połączenia z przesiadkami z przystanku do przystanku"_s);
    CreateForm();

    m_names = std::make_shared<const StopPickNames>(stops);
    startList->SetNames(m_names);
    destinationList->SetNames(m_names);
    startList->setCurrentIndex({});
    destinationList->setCurrentIndex({});
    const int selected = stops.SelectedRow();
    if (selected >= 0)
        startList->SetCurrentRaw(stops.Raw(selected));

    const QDate today = Clock::Today();
    dayType->setCurrentIndex(DayTypeOfDate(today));
    const QTime now = Clock::Now();
    time->setTime(QTime(now.hour(), now.minute()));

    // The runs are built while the rider picks the stops.
    ConnectGuarded(&m_runsLoader, &RunsLoader::Ready, this, &JourneyWindow::TakeRuns);
    // The signal is connected before the request, so that a Ready sent at once is not lost. The
    // direct call below takes runs that are there already; once m_search is set, a further call
    // returns at its top.
    m_runsLoader.Request();
    TakeRuns();
}

JourneyWindow::~JourneyWindow() = default;

// Builds the controls, connects them and sets the tab order. It must run before anything else
// touches a control, and once only. The widgets belong to the window as their parent. The paging
// and printing buttons start disabled, and ShowJourneys enables them when there are journeys to
// act on.
void JourneyWindow::CreateForm()
{
    auto* layout = new QVBoxLayout(this);

    // The two stop lists, each with the field that finds its stops.
    auto* stopsRow = new QGridLayout;
    startFilter = new QLineEdit(this);
    startFilter->setObjectName(u"startFilter"_s);
    startFilter->setPlaceholderText(u"wpisz słowa nazwy"_s);
    startFilter->setAccessibleName(u"Skąd: szukaj przystanku"_s);
    startFilter->setClearButtonEnabled(true);
    startLabel = MakeBuddyLabel(this, u"startLabel"_s, u"S&kąd:"_s, startFilter);
    startList = new StopPickList(this);
    startList->setObjectName(u"startList"_s);
    startList->setAccessibleName(u"Przystanek początkowy"_s);
    destinationFilter = new QLineEdit(this);
    destinationFilter->setObjectName(u"destinationFilter"_s);
    destinationFilter->setPlaceholderText(u"wpisz słowa nazwy"_s);
    destinationFilter->setAccessibleName(u"Dokąd: szukaj przystanku"_s);
    destinationFilter->setClearButtonEnabled(true);
    destinationLabel = MakeBuddyLabel(this, u"destinationLabel"_s, u"&Dokąd:"_s, destinationFilter);
    destinationList = new StopPickList(this);
    destinationList->setObjectName(u"destinationList"_s);
    destinationList->setAccessibleName(u"Przystanek docelowy"_s);
    stopsRow->addWidget(startLabel, 0, 0);
    stopsRow->addWidget(destinationLabel, 0, 1);
    stopsRow->addWidget(startFilter, 1, 0);
    stopsRow->addWidget(destinationFilter, 1, 1);
    stopsRow->addWidget(startList, 2, 0);
    stopsRow->addWidget(destinationList, 2, 1);
    // The stop lists, the results and the legs share spare height by the stretch factors 3, 2 and
    // 2.
    layout->addLayout(stopsRow, 3);

    // The question: day type, time, leave at or arrive by, changes.
    auto* whenRow = new QHBoxLayout;
    dayType = new QComboBox(this);
    dayType->setObjectName(u"dayType"_s);
    // The day types go in by number, so an index in the box is itself a DayType; the constructor
    // and RequestFromControls use it as one.
    for (DayType day = 0; day < kDayTypeCount; ++day)
        dayType->addItem(DayTypeTitle(day));
    dayType->setAccessibleName(u"Dzień"_s);
    whenRow->addWidget(MakeBuddyLabel(this, u"dayTypeLabel"_s, u"Dz&ień:"_s, dayType));
    whenRow->addWidget(dayType);
    time = new QTimeEdit(this);
    time->setObjectName(u"time"_s);
    time->setDisplayFormat(u"H:mm"_s);
    time->setAccessibleName(u"Godzina"_s);
    whenRow->addWidget(MakeBuddyLabel(this, u"timeLabel"_s, u"&Godzina:"_s, time));
    whenRow->addWidget(time);
    // Radio buttons under one parent exclude each other, so RequestFromControls needs to read only
    // arriveBy.
    leaveAt = new QRadioButton(u"odjazd &od"_s, this);
    leaveAt->setObjectName(u"leaveAt"_s);
    leaveAt->setChecked(true);
    arriveBy = new QRadioButton(u"p&rzyjazd do"_s, this);
    arriveBy->setObjectName(u"arriveBy"_s);
    whenRow->addWidget(leaveAt);
    whenRow->addWidget(arriveBy);
    whenRow->addStretch(1);
    layout->addLayout(whenRow);

    auto* changesRow = new QHBoxLayout;
    changes = new QSpinBox(this);
    changes->setObjectName(u"changes"_s);
    // The ranges of both number fields end at the limits that StatusText names for a bad query, so
    // the controls cannot ask beyond them.
    changes->setRange(0, kMaxChanges);
    changes->setValue(3);
    changes->setAccessibleName(u"Najwięcej przesiadek"_s);
    changesRow->addWidget(MakeBuddyLabel(this, u"changesLabel"_s, u"&Najwięcej przesiadek:"_s, changes));
    changesRow->addWidget(changes);
    changeMinutes = new QSpinBox(this);
    changeMinutes->setObjectName(u"changeMinutes"_s);
    changeMinutes->setRange(0, kMaxChangeMinutes);
    changeMinutes->setValue(2);
    changeMinutes->setSuffix(u" min"_s);
    changeMinutes->setAccessibleName(u"Czas na przesiadkę w minutach"_s);
    changesRow->addWidget(MakeBuddyLabel(this, u"changeMinutesLabel"_s, u"&Czas na przesiadkę:"_s, changeMinutes));
    changesRow->addWidget(changeMinutes);
    changesRow->addStretch(1);
    search = MakePush(this, u"search"_s, u"&Szukaj"_s);
    search->setAccessibleName(u"Szukaj połączeń"_s);
    changesRow->addWidget(search);
    layout->addLayout(changesRow);

    status = new QLabel(this);
    status->setObjectName(u"status"_s);
    status->setWordWrap(true);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status->setAccessibleName(u"Wynik szukania"_s);
    layout->addWidget(status);

    // The journeys found, one row each, and the way to those before and after.
    results = MakeTree(this, u"results"_s, {u"Odjazd"_s, u"Przyjazd"_s, u"Czas"_s, u"Przesiadki"_s, u"Linie"_s});
    results->setAccessibleName(u"Połączenia"_s);
    auto* resultsHead = new QHBoxLayout;
    resultsHead->addWidget(MakeBuddyLabel(this, u"resultsLabel"_s, u"Połączeni&a:"_s, results));
    resultsHead->addStretch(1);
    earlier = MakePush(this, u"earlier"_s, u"&Wcześniej"_s);
    earlier->setAccessibleName(u"Wcześniejsze połączenia"_s);
    later = MakePush(this, u"later"_s, u"Późnie&j"_s);
    later->setAccessibleName(u"Późniejsze połączenia"_s);
    resultsHead->addWidget(earlier);
    resultsHead->addWidget(later);
    layout->addLayout(resultsHead);
    layout->addWidget(results, 2);

    // The chosen journey's legs, the waits between them, the marks' meanings.
    legs = MakeTree(this, u"legs"_s,
                    {u"Linia"_s, u"Kierunek"_s, u"Od"_s, u"Odjazd"_s, u"Do"_s, u"Przyjazd"_s, u"Oznaczenia"_s});
    legs->setAccessibleName(u"Przebieg podróży"_s);
    legs->setAccessibleDescription(u"Enter pokazuje linię w oknie głównym"_s);
    layout->addWidget(MakeBuddyLabel(this, u"legsLabel"_s, u"Prze&bieg podróży (Enter pokazuje linię):"_s, legs));
    layout->addWidget(legs, 2);
    legend = new QLabel(this);
    legend->setObjectName(u"legend"_s);
    legend->setWordWrap(true);
    legend->setAccessibleName(u"Oznaczenia kursów"_s);
    layout->addWidget(legend);

    // The buttons of the window: the printouts of the chosen journey and of
    // the timetable of connections, help and close.
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(u"buttons"_s);
    printJourney = MakePush(this, u"printJourney"_s, u"Dr&ukuj podróż…"_s);
    printJourney->setAccessibleName(u"Drukuj wybrane połączenie"_s);
    printConnections = MakePush(this, u"printConnections"_s, u"Drukuj połącz&enia…"_s);
    printConnections->setAccessibleName(u"Drukuj rozkład połączeń z wybranych godzin"_s);
    buttons->addWidget(printJourney);
    buttons->addWidget(printConnections);
    buttons->addStretch(1);
    help = MakePush(this, u"help"_s, u"&Pomoc"_s);
    closeButton = MakePush(this, u"closeButton"_s, u"&Zamknij"_s);
    buttons->addWidget(help);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);

    resize(480, 600);

    // Typing finds the stops; the arrows move through the list below the
    // field; Enter searches.
    for (auto [filter, list] : {std::pair{startFilter, startList}, std::pair{destinationFilter, destinationList}}) {
        filter->installEventFilter(this);
        // textEdited is sent for the rider's typing, not for setText. The pointer is copied by an
        // init capture, as a lambda could not capture a structured binding by name before C++20.
        ConnectGuarded(filter, &QLineEdit::textEdited, this,
                       [list = list](const QString& text) { list->Filter(text); });
        ConnectGuarded(filter, &QLineEdit::returnPressed, this, &JourneyWindow::SearchClick);
        list->installEventFilter(this);
    }
    ConnectGuarded(search, &QPushButton::clicked, this, &JourneyWindow::SearchClick);
    ConnectGuarded(earlier, &QPushButton::clicked, this, &JourneyWindow::EarlierClick);
    ConnectGuarded(later, &QPushButton::clicked, this, &JourneyWindow::LaterClick);
    ConnectGuarded(help, &QPushButton::clicked, this, &JourneyWindow::HelpClick);
    ConnectGuarded(printJourney, &QPushButton::clicked, this, &JourneyWindow::PrintJourneyClick);
    ConnectGuarded(printConnections, &QPushButton::clicked, this, &JourneyWindow::PrintConnectionsClick);
    ConnectGuarded(closeButton, &QPushButton::clicked, this, [this] { close(); });
    ConnectGuarded(results, &QTreeWidget::currentItemChanged, this, [this] { ShowLegs(); });
    ConnectGuarded(legs, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) { LegActivated(item); });
    earlier->setEnabled(false);
    later->setEnabled(false);
    printJourney->setEnabled(false);
    printConnections->setEnabled(false);
    // Both print methods call this for a new printer each time, so replacing the function changes
    // the printer for them both.
    m_makePrinter = [] { return std::make_unique<Printer>(); };

    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    helpKey->setContext(Qt::WindowShortcut);
    ConnectGuarded(helpKey, &QShortcut::activated, this, &JourneyWindow::HelpClick);

    // Tab follows this list, not the layout: from the search button it goes to the results and the
    // legs, and only then to the earlier and later buttons, though those stand above the results.
    // A new control has to be added here by hand.
    QWidget* const order[] = {startFilter,
                              startList,
                              destinationFilter,
                              destinationList,
                              dayType,
                              time,
                              leaveAt,
                              arriveBy,
                              changes,
                              changeMinutes,
                              search,
                              results,
                              legs,
                              earlier,
                              later,
                              printJourney,
                              printConnections,
                              help,
                              closeButton};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Sees the events of the two fields and the two lists before they do. Returning true ends the
// event here, so a move key pressed in a field works on its list while the focus stays in the
// field. What is not taken goes on to the base class.
bool JourneyWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == startFilter && startList->TakeMoveKey(key))
            return true;
        if (watched == destinationFilter && destinationList->TakeMoveKey(key))
            return true;
        // Enter in a stop list searches, as in its field.
        if ((watched == startList || watched == destinationList) &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            Guarded([this] { SearchClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void JourneyWindow::keyPressEvent(QKeyEvent* event)
{
    // Enter in a field of the question searches, as in the stop fields (the
    // fields pass it on); in the lists it belongs to their entries.
    const QWidget* focused = focusWidget();
    // A field counts when it or a widget inside it has the focus, since a control may hold its
    // editor as a child. With nothing focused focusWidget() is null, and the key goes to the base
    // class, as Escape does.
    bool inQuestion = false;
    for (const QWidget* field :
         {static_cast<QWidget*>(dayType), static_cast<QWidget*>(time), static_cast<QWidget*>(leaveAt),
          static_cast<QWidget*>(arriveBy), static_cast<QWidget*>(changes), static_cast<QWidget*>(changeMinutes)})
        inQuestion = inQuestion || (focused && (focused == field || field->isAncestorOf(focused)));
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && inQuestion) {
        Guarded([this] { SearchClick(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

// Takes the window from waiting for the runs to being able to search. It is called at the start,
// on Ready and by a search that came too soon, so it has to stand repeated calls: with a search
// object it returns at once, and while loading it reports only if a question waits.
void JourneyWindow::TakeRuns()
{
    if (m_search)
        return;
    if (!m_runsLoader.Done()) {
        if (m_pending)
            SetStatus(u"Przygotowuję kursy wszystkich linii…"_s);
        return;
    }
    std::shared_ptr<const JourneyRuns> runs = m_runsLoader.Runs();
    // No runs after loading has ended means failure. The waiting question is dropped and the
    // button disabled, but Enter still reaches SearchClick, which comes back here and repeats the
    // message.
    if (!runs) {
        m_pending.reset();
        SetStatus(u"Nie udało się odczytać kursów z plików rozkładu: %1"_s.arg(m_runsLoader.Failure()));
        search->setEnabled(false);
        return;
    }
    // The header is read first because NamesOf takes the marks from it. The names also refer to
    // the runs object itself, so m_runs must keep that alive while they are used; it gets its
    // share before the pointer is moved into the search.
    m_plik.ReadLineHeader(m_header);
    m_journeyNames = NamesOf(m_plik, *runs, m_header);
    m_runs = runs;
    m_search = std::make_unique<JourneySearch>(std::move(runs));
    if (m_pending) {
        // The question is copied out and m_pending cleared before Run, so it is asked once and
        // Run's reference does not point into an emptied optional.
        const PlannerRequest pending = *m_pending;
        m_pending.reset();
        Run(pending, false);
    }
}

// Reads the controls into a request. If a stop is missing it sets the status text itself and
// returns nothing, so the caller need only stop; with both missing, the start is named.
std::optional<PlannerRequest> JourneyWindow::RequestFromControls()
{
    const std::string_view from = startList->CurrentRaw();
    const std::string_view to = destinationList->CurrentRaw();
    if (from.empty() || to.empty()) {
        const bool noStart = from.empty();
        const QLineEdit* filter = noStart ? startFilter : destinationFilter;
        const StopPickList* list = noStart ? startList : destinationList;
        // Typed words that leave the list empty get a message of their own that quotes them;
        // blanks alone do not count as words.
        if (list->Shown().empty() && !filter->text().trimmed().isEmpty())
            SetStatus(u"Żaden przystanek nie ma w nazwie słów „%1”: popraw je w polu „%2”."_s.arg(
                filter->text().trimmed(), noStart ? u"Skąd"_s : u"Dokąd"_s));
        else
            SetStatus(noStart ? u"Nie wybrano przystanku początkowego: wybierz go z listy „Skąd”."_s
                              : u"Nie wybrano przystanku docelowego: wybierz go z listy „Dokąd”."_s);
        return std::nullopt;
    }
    StopRecord start;
    StopRecord destination;
    PlannerRequest request;
    // A name that the stop file no longer finds is no stop: the search says so.
    request.query.from = m_plik.FindStopByName(from, start) == TPlik::ResultFound ? start.StopNumber() : 0;
    request.query.to = m_plik.FindStopByName(to, destination) == TPlik::ResultFound ? destination.StopNumber() : 0;
    request.query.day = dayType->currentIndex();
    request.query.maxChanges = changes->value();
    request.query.changeMinutes = changeMinutes->value();
    request.kind = arriveBy->isChecked() ? PlannerRequest::Kind::ArriveBy : PlannerRequest::Kind::LeaveAt;
    const QTime at = time->time();
    // The time becomes a minute of the day: 6:30 is 6 * 60 + 30 = 390.
    request.time = at.hour() * 60 + at.minute();
    request.date = Clock::Today();
    return request;
}

// The files are checked before the controls are read, as RequestFromControls looks the stops up in
// the stop file. Without a search object the question is only stored; a later one replaces it, so
// the newest is run when the runs arrive.
void JourneyWindow::SearchClick()
{
    if (SeeChangedDataFile())
        return;
    const std::optional<PlannerRequest> request = RequestFromControls();
    if (!request)
        return;
    if (!m_search) {
        m_pending = request;
        TakeRuns();
        return;
    }
    Run(*request, false);
}

// The new request is worked out from the one shown and its journeys, so without them there is
// nothing to step from. No request means that the day has nothing earlier, and the list stays as
// it is.
void JourneyWindow::EarlierClick()
{
    if (!m_shown || !m_search)
        return;
    if (const auto request = EarlierRequest(*m_shown, m_journeys))
        Run(*request, true);
    else
        SetStatus(u"Wcześniej tego dnia nie ma połączeń."_s);
}

void JourneyWindow::LaterClick()
{
    if (!m_shown || !m_search)
        return;
    if (const auto request = LaterRequest(*m_shown, m_journeys))
        Run(*request, true);
    else
        SetStatus(u"Później tego dnia nie ma połączeń."_s);
}

// Asks the search and shows its answer; m_search must be set. m_shown and m_journeys are replaced
// together, so that paging and printing start from the request behind the list. A new search that
// finds nothing replaces them too, while a step to earlier or later that finds nothing returns
// before that.
void JourneyWindow::Run(const PlannerRequest& request, bool keepShownWhenNone)
{
    if (SeeChangedDataFile())
        return;
    JourneyAnswer answer = Ask(*m_search, request);
    if (answer.status != JourneyStatus::Found && keepShownWhenNone && !m_journeys.empty()) {
        // "Wcześniej" or "Później" that finds nothing keeps what is shown.
        SetStatus(request.kind == PlannerRequest::Kind::ArriveBy ? u"Wcześniej tego dnia nie ma połączeń."_s
                                                                 : u"Później tego dnia nie ma połączeń."_s);
        return;
    }
    m_shown = request;
    m_journeys = std::move(answer.journeys);
    // The count comes from m_journeys, because the answer's own vector has just been moved from.
    SetStatus(StatusText(answer.status, request, m_journeys.size(), m_journeyNames));
    ShowJourneys();
}

// Returns true when a data file has changed, after emptying the answer and saying so; the caller
// must then stop. The rows of both lists and any pointer from ChosenJourney are gone by that time,
// so call this before using them.
bool JourneyWindow::SeeChangedDataFile()
{
    // Both files are asked before the test, so that the message can name both; a joined || would
    // skip the second.
    const bool lineFile = m_plik.LineFileChanged();
    const bool stopFile = m_plik.StopFileChanged();
    if (!lineFile && !stopFile)
        return false;
    // What was found from them can no longer be trusted.
    m_shown.reset();
    m_journeys.clear();
    ShowJourneys();
    SetStatus(ChangedDataFilesText(lineFile, stopFile));
    return true;
}

// Rebuilds the results from m_journeys and has to follow each change of it. Row i stands for
// journey i, which ChosenJourney relies on, so the rows must not be sorted or filtered on their
// own.
void JourneyWindow::ShowJourneys()
{
    results->clear();
    for (const Journey& journey : m_journeys) {
        const auto columns = ResultColumns(journey, m_journeyNames);
        auto* item = new QTreeWidgetItem(QStringList(columns.begin(), columns.end()));
        NameCells(results, item, SpokenResult(journey, m_journeyNames), false);
        results->addTopLevelItem(item);
    }
    earlier->setEnabled(!m_journeys.empty());
    later->setEnabled(!m_journeys.empty());
    printJourney->setEnabled(!m_journeys.empty());
    printConnections->setEnabled(!m_journeys.empty());
    if (!m_journeys.empty())
        results->setCurrentItem(results->topLevelItem(0));
    // With no journeys no row is made current, so this call is what empties the legs and the
    // legend.
    ShowLegs();
}

// The pointer leads into m_journeys and holds only until that vector changes. It is null when no
// row is current or the row has no journey.
const Journey* JourneyWindow::ChosenJourney() const
{
    const int row = results->currentItem() ? results->indexOfTopLevelItem(results->currentItem()) : -1;
    if (row < 0 || row >= static_cast<int>(m_journeys.size()))
        return nullptr;
    return &m_journeys[static_cast<std::size_t>(row)];
}

void JourneyWindow::ShowLegs()
{
    legs->clear();
    legend->clear();
    legend->setAccessibleDescription(QString());
    const Journey* journey = ChosenJourney();
    if (!journey)
        return;
    for (const LegRow& row : LegRows(*journey, m_journeyNames)) {
        auto* item = new QTreeWidgetItem(QStringList(row.columns.begin(), row.columns.end()));
        // The row keeps its leg's index for LegActivated, or -1 for a change, which opens nothing:
        // two legs give rows with 0, -1 and 1.
        item->setData(0, Qt::UserRole, row.kind == LegRow::Kind::Ride ? row.leg : -1);
        NameCells(legs, item, row.spoken, row.kind == LegRow::Kind::Change);
        legs->addTopLevelItem(item);
        if (row.kind == LegRow::Kind::Change) {
            // Spanning takes effect only for an item that is already in a tree, so it comes after
            // addTopLevelItem.
            item->setFirstColumnSpanned(true);
            QFont italic = item->font(0);
            italic.setItalic(true);
            item->setFont(0, italic);
        }
    }
    legs->setCurrentItem(legs->topLevelItem(0));
    const QStringList meanings = JourneyMarkMeanings(*journey, m_journeyNames);
    legend->setText(meanings.join(u'\n'));
    legend->setAccessibleDescription(meanings.join(u"; "_s));
}

// A changed file empties the legs tree and deletes `item` with it, so the return must come before
// the item is read. After that a change row stops at its index of -1, and a ride is sent out
// through LegChosen.
void JourneyWindow::LegActivated(QTreeWidgetItem* item)
{
    if (SeeChangedDataFile())
        return;
    const Journey* journey = ChosenJourney();
    if (!item || !journey)
        return;
    const int index = item->data(0, Qt::UserRole).toInt();
    if (index < 0 || index >= static_cast<int>(journey->legs.size()))
        return;
    const JourneyLeg& leg = journey->legs[static_cast<std::size_t>(index)];
    // The departure as its own day's table holds it: a run of the day before
    // is a minute of that day.
    const std::int32_t minute = leg.departure + (leg.previousDay ? kMinutesPerDay : 0);
    // A leg leaving at 0:30 with a run of the day before has minute 30 and is sent as 30 + 1440 =
    // 1470.
    emit LegChosen(leg.lineNumber, leg.fromStop, leg.variant, leg.fromOccurrence, leg.day, minute);
}

void JourneyWindow::HelpClick()
{
    Desktop::DisplayHelpTopic(u"tramrok.chm::/html/podroz.htm"_s);
}

void JourneyWindow::PrintJourneyClick()
{
    if (SeeChangedDataFile())
        return;
    const Journey* journey = ChosenJourney();
    if (!journey || !m_shown || !m_runs)
        return;
    // The day comes from the request that found the journey, as the day box may have been changed
    // since.
    const JourneySheet sheet = JourneySheetOf(*journey, m_shown->query.day, *m_runs, m_plik, m_header);
    const std::unique_ptr<Printer> printer = m_makePrinter();
    const PrintResult result = PrintJourneySheet(*printer, sheet);
    ShowPrinted(result.printed, result.pdfFile, result.pdfNote, result.failure);
}

void JourneyWindow::PrintConnectionsClick()
{
    if (SeeChangedDataFile())
        return;
    // TakeRuns sets m_runs before m_search, so testing the search is enough for the *m_runs below.
    if (!m_shown || !m_search)
        return;
    ConnectionsHoursDialog ask(DefaultConnectionsHours(*m_shown), this);
    if (ask.exec() != QDialog::Accepted)
        return;
    const ConnectionsQuestion question = ConnectionsQuestionOf(*m_shown, ask.Hours());
    // The chosen hours are searched afresh, not taken from the results on screen. With nothing
    // found a page is still printed, and it says so.
    const JourneyAnswer answer = m_search->Between(question.query, question.first, question.last);
    const ConnectionsSheet sheet =
        ConnectionsSheetOf(answer.journeys, question.query, question.first, question.last, *m_runs, m_plik);
    const std::unique_ptr<Printer> printer = m_makePrinter();
    const PrintResult result = PrintConnectionsSheet(*printer, sheet);
    ShowPrinted(result.printed, result.pdfFile, result.pdfNote, result.failure);
}

// Reports one of three outcomes: a failure in a box that must be answered, paper in the status
// line, and a PDF in a box that stays open beside the window. `pdfNote` is added only to the last.
void JourneyWindow::ShowPrinted(bool printed, const QString& pdfFile, const QString& pdfNote, const QString& failure)
{
    if (!printed) {
        QString text = u"Nie udało się wydrukować."_s;
        if (!failure.isEmpty())
            text += u"\n"_s + failure;
        QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
        box.setObjectName(u"PrintFailed"_s);
        box.exec();
        return;
    }
    if (pdfFile.isEmpty()) {
        SetStatus(u"Wydruk wysłano do drukarki."_s);
        return;
    }
    // A box that does not block: the rider may go on with the window.
    if (!m_pdfNotice) {
        m_pdfNotice = new QMessageBox(QMessageBox::Information, windowTitle(), QString(), QMessageBox::Ok, this);
        m_pdfNotice->setObjectName(u"PdfNotice"_s);
        m_pdfNotice->setWindowModality(Qt::NonModal);
        QPushButton* open = m_pdfNotice->addButton(u"Otwórz plik"_s, QMessageBox::ActionRole);
        open->setObjectName(u"OpenPdf"_s);
        // Connected once, when the box is made, while the box serves later printouts too. The file
        // is therefore read from the box's property at the click; a captured name would open the
        // first PDF each time.
        ConnectGuarded(open, &QPushButton::clicked, this, [this] {
            const QString file = m_pdfNotice->property("file").toString();
            if (!Desktop::OpenUrl(QUrl::fromLocalFile(file))) {
                m_pdfNotice->setText(u"Nie udało się otworzyć pliku PDF: brak programu, który go pokaże. Plik "
                                     u"zapisano jako:\n%1"_s.arg(QDir::toNativeSeparators(file)));
                // A click on a button closes a message box, so it has to be shown again for the
                // new text to be seen.
                m_pdfNotice->show();
            }
        });
    }
    m_pdfNotice->setProperty("file", pdfFile);
    QString text = u"Nie ma zainstalowanej drukarki, więc wydruk zapisano w pliku PDF:\n%1"_s.arg(
        QDir::toNativeSeparators(pdfFile));
    if (!pdfNote.isEmpty())
        text += u"\n\n"_s + pdfNote + u"."_s;
    m_pdfNotice->setText(text);
    m_pdfNotice->show();
    m_pdfNotice->raise();
}

// The label has a fixed accessible name, which a screen reader gets in place of the text, so the
// description carries the text as well.
void JourneyWindow::SetStatus(const QString& text)
{
    status->setText(text);
    status->setAccessibleDescription(text);
}

// Accepting, rejecting and Escape end here. QDialog::done hides the dialog without a close event,
// so close() is needed for closeEvent to emit Closed.
void JourneyWindow::done(int result)
{
    // Escape ends the dialog as the close button does: the window goes.
    QDialog::done(result);
    close();
}

// Closed goes out before the base class handles the event. For a dialog still visible the base
// class calls reject(), which leads back into done() while the close is under way.
void JourneyWindow::closeEvent(QCloseEvent* event)
{
    emit Closed();
    QDialog::closeEvent(event);
}
