// The main window's life (start-up checks, creation, destruction), its
// operations on the line and the stop, and the handlers of the user's actions
// in the order in which each recomputes the window.
#include "main/glowna.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTabBar>
#include <QToolButton>
#include <filesystem>
#include <future>
#include <thread>

#include "about/wineta.h"
#include "main/glowna_reguly.h"
#include "main/spoken.h"
#include "planner/board_window.h"
#include "planner/journeywindow.h"
#include "planner/runs_loader.h"
#include "platform/afterpaint.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/hints.h"
#include "platform/listbox.h"
#include "platform/longmenu.h"
#include "platform/menutext.h"
#include "platform/messagebox.h"
#include "platform/namelistbox.h"
#include "platform/placement.h"
#include "platform/registry.h"
#include "platform/sorting.h"
#include "platform/tabcontrol.h"
#include "platform/zoom.h"
#include "poster/plakat_okno.h"
#include "print/druk.h"
#include "print/parametry.h"
#include "search/szukaj.h"
#include "settings/kolory.h"
#include "settings/konfigur.h"
#include "settings/ulubionemenu.h"
#include "text/cp1250.h"
#include "timetable/errors.h"
#include "timetable/marks.h"
#include "timetable/processors.h"

using namespace Qt::StringLiterals;

namespace {

// The help topic for the Help button of a start-up message box.
void StartupHelp(int helpContext)
{
    // Each file's box opens the help at its own section.
    switch (helpContext) {
    case 2: Desktop::DisplayHelpTopic(u"tramrok.chm::/html/blendy.htm#2"_s); break;
    case 4: Desktop::DisplayHelpTopic(u"tramrok.chm::/html/blendy.htm#4"_s); break;
    default: Desktop::DisplayHelpTopic(u"tramrok.chm::/html/blendy.htm"_s);
    }
}

// True when the file holds at least one whole record after its header: a
// file with less than that has no timetable in it, whatever its header says.
// A file cut in a later record keeps the records before the cut.
bool HoldsAWholeRecord(const QString& fileName, int recordSize)
{
    return QFileInfo(fileName).size() >= static_cast<qint64>(kHeaderSize) + recordSize;
}

// The name of every stop record, in file order, one after another.
struct StopNames {
    std::string joined;
    std::vector<std::uint32_t> ends;  // name -> its end in joined
};

StopNames StopNamesOf(const TPlik& plik)
{
    StopNames names;
    plik.CopyStopNames(names.joined, names.ends);
    return names;
}

std::shared_ptr<const NameList> SortedStopList(StopNames names)
{
    return NameListBox::MakeNames(std::move(names.joined), std::move(names.ends), true);
}

constexpr int kMemoLimit = 500;         // characters of the line notes that the memo holds
constexpr int kHintHidePause = 500000;  // a hint stays up while the mouse rests

}  // namespace

TfrmGlowna::TfrmGlowna(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(u"frmGlowna"_s);
    m_rememberedRouteSelection = -1;
    m_nearestDeparture = -1;
    // The table by which the stop list is sorted, the files and the sorted
    // list are made while the form is.
    PrepareNameCollation(static_cast<std::size_t>(std::max<qint64>(QFileInfo(u"p.dat"_s).size(), 0) / kStopRecordSize));
    StartOpeningDataFiles();
    CreateForm();
    setWindowTitle(u"Trambor Komunikacji Miejskiej v."_s + QString::fromUtf16(kProgramVersion));

    if (!OpenDataFiles()) {
        m_startupFailed = true;
        return;
    }
    FinishCreation();
}

TfrmGlowna::~TfrmGlowna()
{
    // No handler may run on a half-destroyed window while the controls go.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    m_routeEntries = {};
    m_departures = {};
    // The file accessor goes first, closing both data files, then the line
    // timetable, then the lines at the stop; the form after them.
    m_plik.reset();
    m_linia.reset();
    m_linesAtStop.clear();
}

namespace {

// The data files opened, and the stop names sorted, on a thread of their own.
struct OpeningAhead {
    std::filesystem::path dir;                            // the working directory they were opened in
    std::future<std::unique_ptr<TPlik>> files;            // handed over first
    std::future<std::shared_ptr<const NameList>> sorted;  // the stop list, once sorted
};

// What OpenDataFilesAhead started, until a window takes it over.
OpeningAhead g_ahead;

OpeningAhead StartOpening()
{
    // Only when both files are there (a missing one is reported first), and
    // with a second processor; on one the work is done where it was.
    OpeningAhead ahead;
    if (!QFileInfo::exists(u"p.dat"_s) || !QFileInfo::exists(u"l.dat"_s) || UsableProcessors() < 2)
        return ahead;
    std::error_code error;
    ahead.dir = std::filesystem::current_path(error);
    std::promise<std::unique_ptr<TPlik>> files;
    ahead.files = files.get_future();
    ahead.sorted = std::async(std::launch::async, [files = std::move(files)]() mutable {
        // The accessor is used by this thread alone until it hands it over,
        // once it has copied the stop names out; it then sorts its copy.
        // On few processors it, and the threads it starts, leave the
        // window's start to go first.
        RunBehindTheWindow();
        StopNames names;
        try {
            auto plik = std::make_unique<TPlik>("l.dat", "p.dat");
            names = StopNamesOf(*plik);
            files.set_value(std::move(plik));
        } catch (...) {
            files.set_exception(std::current_exception());
            return std::shared_ptr<const NameList>();
        }
        return SortedStopList(std::move(names));
    });
    return ahead;
}

}  // namespace

void TfrmGlowna::OpenDataFilesAhead()
{
    PrepareNameCollation(static_cast<std::size_t>(std::max<qint64>(QFileInfo(u"p.dat"_s).size(), 0) / kStopRecordSize));
    g_ahead = StartOpening();
}

void TfrmGlowna::StartOpeningDataFiles()
{
    // What was started ahead in this directory is taken over; else it starts now.
    std::error_code error;
    OpeningAhead ahead = std::move(g_ahead);
    g_ahead = {};
    if (!ahead.files.valid() || ahead.dir != std::filesystem::current_path(error))
        ahead = StartOpening();
    m_openedFiles = std::move(ahead.files);
    m_sortedStopsAhead = std::move(ahead.sorted);
}

bool TfrmGlowna::OpenDataFiles()
{
    using Buttons = MessageBoxHelp::Buttons;
    auto show = [this](const QString& text, const QString& caption, Buttons buttons, int helpContext) {
        MessageBoxHelp box(this, text, caption, QMessageBox::Critical, buttons, helpContext, StartupHelp);
        return box.Run();
    };

    if (!QFileInfo::exists(u"p.dat"_s)) {
        show(u"Brak pliku p.dat \nPrzeczytaj pomoc"_s, u"Błąd !!!"_s, Buttons::Ok, 1);
        return false;
    }
    if (!QFileInfo::exists(u"l.dat"_s)) {
        show(u"Brak pliku l.dat \nPrzeczytaj pomoc"_s, u"Błąd"_s, Buttons::Ok, 1);
        return false;
    }

    // A file that cannot be opened throws; the entry point reports it. When
    // the opening ahead failed, the files are opened once more, so that the
    // error is that of the files as they are now, after the checks above.
    if (m_openedFiles.valid()) {
        try {
            m_plik = m_openedFiles.get();
        } catch (const EFOpenError&) {
            m_plik.reset();
        }
    }
    if (!m_plik)
        m_plik = std::make_unique<TPlik>("l.dat", "p.dat");

    // Both headers go into the one buffer, each over a cleared one: a file
    // shorter than a header must not pass on the bytes of the one before.
    bool failed = false;
    m_header = FileHeader{};
    m_plik->ReadStopHeader(m_header);
    // A file without a whole record is reported as a file whose header is wrong.
    if (!(StopHeaderAccepted(m_header) && HoldsAWholeRecord(u"p.dat"_s, kStopRecordSize)) &&
        show(u"Plik z danymi przystanków (p.dat) jest nieprawidłowy lub pochodzi z innej wersji programu. "
             u"\nUruchomić program ?"_s,
             u"Błąd !!!"_s, Buttons::YesNo, 2) == MessageBoxHelp::Answer::No)
        failed = true;
    m_header = FileHeader{};
    m_plik->ReadLineHeader(m_header);
    if (!(LineHeaderAccepted(m_header) && HoldsAWholeRecord(u"l.dat"_s, kLineRecordSize)) &&
        show(u"Plik z danymi linii (l.dat) jest nieprawidłowy lub pochodzi z innej wersji programu. "
             u"\nUruchomić program ?"_s,
             u"Błąd !!!"_s, Buttons::YesNo, 4) == MessageBoxHelp::Answer::No)
        failed = true;
    return !failed;
}

void TfrmGlowna::FinishCreation()
{
    m_linia = std::make_unique<TLinia>(*m_plik);
    m_runsLoader = new RunsLoader(m_plik->LineFileName(), m_plik->StopFileName(), this);
    m_routeEntries = {};
    m_departures = {};

    m_registry = Registry::ForCurrentUser();
    m_favourites = new UlubioneMenu(
        *miUlubione, *lbPrzystanki, *m_registry, [this] { lbPrzystankiClick(); }, this);
    m_favourites->Load();

    // The lines menu is made when first opened: for the thousands of lines
    // of a large city it takes longer than the rest of the start-up.
    miLinie->SetFill([this] { Guarded([this] { FillLinesMenu(); }); });

    tcGodziny->setEnabled(false);
    tcTrasa->ClearTabs();

    m_scheme = ReadScheme(*m_registry);
    m_searchWindowOpen = false;

    for (QLabel* label : {labInfo, labLinia, labOpis, labKierunek, labPrzystanek}) {
        label->clear();
        if (label != labPrzystanek && label != labInfo)
            label->adjustSize();
    }
    m_columnBaseWidth = 30;
    Hints::SetHidePause(kHintHidePause);

    // Last, so that the sort made meanwhile has had the longest to finish.
    std::shared_ptr<const NameList> stops;
    if (m_sortedStopsAhead.valid())
        stops = m_sortedStopsAhead.get();
    if (!stops)
        stops = SortedStopList(StopNamesOf(*m_plik));
    lbPrzystanki->SetNames(std::move(stops));

    ConnectHandlers();
    // What the opening left of the line file, once the window is up.
    AfterFirstPaint(lbPrzystanki->viewport(), this, [this] {
        if (m_plik)
            m_plik->IndexLinesAside();
    });
}

void TfrmGlowna::ConnectHandlers()
{
    ConnectGuarded(lbPrzystanki, &NameListBox::Click, this, &TfrmGlowna::lbPrzystankiClick);
    ConnectGuarded(lbLinie, &ListBox::Click, this, &TfrmGlowna::lbLinieClick);
    ConnectGuarded(lbLinie, &ListBox::MouseMoved, this, &TfrmGlowna::lbLinieMouseMove);
    ConnectGuarded(lbTrasa, &ListBox::Click, this, &TfrmGlowna::lbTrasaClick);
    ConnectGuarded(lbTrasa, &ListBox::MouseMoved, this, &TfrmGlowna::lbTrasaMouseMove);
    ConnectGuarded(lbGodziny, &ListBox::Click, this, &TfrmGlowna::lbGodzinyClick);
    ConnectGuarded(lbGodziny, &ListBox::MouseMoved, this, &TfrmGlowna::lbGodzinyMouseMove);
    ConnectGuarded(tcTrasa, &TabControl::Change, this, &TfrmGlowna::tcTrasaChange);
    ConnectGuarded(tcGodziny, &TabControl::Change, this, &TfrmGlowna::tcGodzinyChange);
    ConnectGuarded(sbSpowrotem, &QToolButton::clicked, this, &TfrmGlowna::sbSpowrotemClick);
    ConnectGuarded(sbGodzina, &QToolButton::clicked, this, &TfrmGlowna::sbGodzinaClick);
    ConnectGuarded(sbPomoc, &QToolButton::clicked, this, &TfrmGlowna::sbPomocClick);
    ConnectGuarded(sbWyjscie, &QToolButton::clicked, this, &TfrmGlowna::sbWyjscieClick);
    ConnectGuarded(sbKolory, &QToolButton::clicked, this, &TfrmGlowna::sbKoloryClick);
    ConnectGuarded(sbInfo, &QToolButton::clicked, this, &TfrmGlowna::sbInfoClick);
    ConnectGuarded(sbSzukaj, &QToolButton::clicked, this, &TfrmGlowna::sbSzukajClick);
    ConnectGuarded(sbDruk, &QToolButton::clicked, this, &TfrmGlowna::sbDrukClick);
    ConnectGuarded(miDodaj, &QAction::triggered, this, [this] { m_favourites->AddSelectedStop(); });
    ConnectGuarded(miUsun, &QAction::triggered, this, [this] { m_favourites->RemoveChosen(); });
    ConnectGuarded(miPlakat, &QAction::triggered, this, &TfrmGlowna::miPlakatClick);
    // The store is read when the menu opens, not at start-up.
    ConnectGuarded(miZoom, &QMenu::aboutToShow, this, [this] {
        const int stored = m_registry ? ZoomOf(*m_registry) : 100;
        for (QAction* step : miZoom->actions())
            step->setChecked(step->data().toInt() == stored);
    });
    ConnectGuarded(miZoom, &QMenu::triggered, this, [this](QAction* step) { miZoomClick(step->data().toInt()); });
    connect(this, &TfrmGlowna::CurrentStopChanged, miPlakat,
            [this](std::int32_t stop) { miPlakat->setEnabled(stop != 0); });
    ConnectGuarded(miBoard, &QAction::triggered, this, &TfrmGlowna::miBoardClick);
    ConnectGuarded(miPodroz, &QAction::triggered, this, &TfrmGlowna::miPodrozClick);

    // What a screen reader says for the entries that draw themselves.
    lbGodziny->SetSpeakItem([this](int index) {
        if (index < 0 || index >= static_cast<int>(m_departures.size()) || !m_linia)
            return QString();
        const HourEntry& departure = m_departures[static_cast<std::size_t>(index)];
        return SpokenDeparture(departure, SpokenDestination(*m_linia, departure.variant), m_header,
                               sbGodzina->isChecked() && index == m_nearestDeparture);
    });
    lbTrasa->SetSpeakItem([this](int index) {
        if (index < 0 || index >= static_cast<int>(m_routeEntries.size()))
            return QString();
        return SpokenRouteEntry(m_routeEntries[static_cast<std::size_t>(index)], index == lbTrasa->count() - 1);
    });

    // Ctrl+Tab and Ctrl+Shift+Tab turn the day tabs from anywhere in the window.
    for (const auto& [keys, step] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                     std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                     std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1}}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        ConnectGuarded(shortcut, &QShortcut::activated, this, [this, step] { StepDayTab(step); });
    }
    // The top bar's buttons take no focus; each has a key that presses it, so
    // that every action of the window has a way without the mouse. A disabled
    // button ignores its key as it ignores a click.
    const std::pair<QKeySequence, QToolButton*> buttonKeys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_F), sbSzukaj},  {QKeySequence(Qt::CTRL | Qt::Key_R), sbSpowrotem},
        {QKeySequence(Qt::CTRL | Qt::Key_G), sbGodzina}, {QKeySequence(Qt::CTRL | Qt::Key_P), sbDruk},
        {QKeySequence(Qt::CTRL | Qt::Key_K), sbKolory},  {QKeySequence(Qt::Key_F1), sbPomoc},
        {QKeySequence(Qt::CTRL | Qt::Key_I), sbInfo},    {QKeySequence(Qt::CTRL | Qt::Key_Q), sbWyjscie}};
    for (const auto& [keys, button] : buttonKeys) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
    }
    // F10 opens the menu bar at its first menu, as the desktop's windows do.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    menuKey->setContext(Qt::WindowShortcut);
    connect(menuKey, &QShortcut::activated, this, [this] { MainMenu1->setActiveAction(miLinie->menuAction()); });

    lbTrasa->SetOwnerDraw([this](QPainter& canvas, int index, const QRect& rect, bool selected) {
        lbTrasaDrawItem(canvas, index, rect, selected);
    });
    tcTrasa->SetDrawTab([this](QPainter& canvas, int index, const QRect& rect, bool active) {
        tcTrasaDrawTab(canvas, index, rect, active);
    });
}

// --- Operations ---

void TfrmGlowna::SetCurrentStop(std::int32_t stop)
{
    if (stop == m_currentStop)
        return;
    m_currentStop = stop;
    emit CurrentStopChanged(stop);
}

void TfrmGlowna::SelectStop(std::int32_t stop)
{
    m_linia->SetStop(stop);
    SetCurrentStop(m_linia->CurrentStop());
}

void TfrmGlowna::ShowLine(std::int32_t line)
{
    m_linia->LoadLine(line);
    const LineRecord& record = m_linia->LineRecordData();
    labLinia->setText(FromCp1250(record.Name()));
    labLinia->adjustSize();
    m_routeDescription = FromCp1250(record.RouteDescription());
    m_endStops = FromCp1250(record.EndStops());
    // The end stops and the route description follow the line's name.
    const int left = labLinia->x() + labLinia->width() + 10;
    labKierunek->move(left, labKierunek->y());
    labOpis->move(left, labOpis->y());
    FitTopBarTexts();

    Memo->setPlainText(FromCp1250(record.Notes()).left(kMemoLimit));

    tcTrasa->ClearTabs();
    for (int v = 0; v < m_linia->VariantCount(); ++v)
        tcTrasa->AddTab(QString::fromStdString(VariantLetter(v)).toUpper());
}

void TfrmGlowna::ShowConnection(std::int32_t line, std::int32_t startStop, int variant, int startOccurrence,
                                std::int32_t destinationStop)
{
    m_searchStartStop = startStop;
    m_searchStartOccurrence = startOccurrence;
    m_searchDestination = destinationStop;
    m_searchLine = line;
    Guarded([&] {
        SelectStop(startStop);
        ShowLine(line);
        ShowRoute(variant, startOccurrence);
        ShowDepartures(DayTab());
        ShowLinesAtStop(LinesSource::LineTimetable);
    });
}

bool TfrmGlowna::MarksText(std::uint8_t marks, std::string& text) const
{
    return ::MarksText(marks, text, m_header);
}

int TfrmGlowna::NearestDeparture(std::span<const HourEntry> departures) const
{
    const QTime now = Clock::Now();
    return NearestDepartureAt(departures, now.hour(), now.minute());
}

void TfrmGlowna::FillLinesMenu()
{
    // Every record as the file gives it one after another (a short last
    // record over the one before), from the listings kept at opening while
    // the file is unchanged; a record met by a cut of the file under the
    // walk, and those after it, make no item.
    std::vector<std::pair<QString, std::int32_t>> items;
    const int whole = m_plik->ForEachLineListing([&items](const LineListing& line) {
        items.emplace_back(FromCp1250(line.name) + u" - "_s + FromCp1250(line.endStops), line.lineNumber);
    });
    items.resize(static_cast<std::size_t>(std::clamp(whole, 0, static_cast<int>(items.size()))));
    for (const auto& [caption, line] : items) {
        QAction* item = miLinie->addAction(MenuCaption(caption));
        item->setData(line);
        ConnectGuarded(item, &QAction::triggered, this, [this, line = line] { LinesMenuClick(line); });
    }
}

void TfrmGlowna::SetColourScheme(const SchematKolorow& scheme)
{
    m_scheme = scheme;
    lbTrasa->viewport()->repaint();
}

DayType TfrmGlowna::DayTab() const
{
    return tcGodziny->CurrentIndex();
}

// --- The user's actions ---

void TfrmGlowna::lbPrzystankiClick()
{
    if (lbPrzystanki->SelectedRow() < 0)
        return;
    Guarded([this] { ShowLinesAtStop(LinesSource::StopList); });
}

void TfrmGlowna::lbLinieClick()
{
    const int row = lbLinie->SelectedRow();
    // After a failed rebuild the entries may outlive their elements; such an entry does nothing.
    if (row < 0 || row >= static_cast<int>(m_linesAtStop.size()))
        return;
    const std::int32_t line = m_linesAtStop[static_cast<std::size_t>(row)].lineNumber;
    Guarded([&] {
        ShowLine(line);
        SelectStop(m_currentStop);
        ShowRoute(-1, 1);
        ShowDepartures(DayTab());
    });
}

void TfrmGlowna::LinesMenuClick(std::int32_t line)
{
    Guarded([&] {
        ShowLine(line);
        SelectStop(m_linia->LineRecordData().RouteStop(0));
        ShowRoute(-1, 1);
        ShowDepartures(DayTab());
        ShowLinesAtStop(LinesSource::LineTimetable);
    });
}

void TfrmGlowna::lbTrasaClick()
{
    const int row = lbTrasa->SelectedRow();
    if (row < 0 || row >= static_cast<int>(m_routeEntries.size()))
        return;
    // The entry's fields are copied: the route is rebuilt below.
    const std::int32_t stop = m_routeEntries[static_cast<std::size_t>(row)].stopNumber;
    const int occurrence = m_routeEntries[static_cast<std::size_t>(row)].occurrence;
    Guarded([&] {
        if (stop != m_currentStop) {
            // A stop that the stop file lacks quietly puts the selection back.
            try {
                SelectStop(stop);
            } catch (const EBrakDanych&) {
                lbTrasa->SelectRow(m_rememberedRouteSelection);
                return;
            }
        }
        ShowRoute(m_currentVariant, occurrence);
        ShowDepartures(DayTab());
        ShowLinesAtStop(LinesSource::LineTimetable);
    });
}

void TfrmGlowna::tcTrasaChange()
{
    Guarded([this] { ShowRoute(tcTrasa->CurrentIndex(), m_currentOccurrence); });
}

void TfrmGlowna::tcGodzinyChange()
{
    Guarded([this] { ShowDepartures(tcGodziny->CurrentIndex()); });
}

void TfrmGlowna::StepDayTab(int step)
{
    // As a click on the next tab: only while the tabs take clicks, and through the change handler.
    if (!tcGodziny->isEnabled() || tcGodziny->Count() == 0)
        return;
    const int count = tcGodziny->Count();
    tcGodziny->TabBar()->setCurrentIndex((tcGodziny->CurrentIndex() + step + count) % count);
}

void TfrmGlowna::lbGodzinyClick()
{
    const int row = lbGodziny->SelectedRow();
    if (!lbGodziny->OwnerDrawn() || row < 0 || row >= static_cast<int>(m_departures.size()))
        return;
    const int variant = m_departures[static_cast<std::size_t>(row)].variant;
    if (variant != m_currentVariant)
        Guarded([&] { ShowRoute(variant, m_currentOccurrence); });
    if (lbGodziny->hasFocus())
        ShowSelectedMarks();
}

void TfrmGlowna::sbSpowrotemClick()
{
    if (m_occurrenceCount < 2)
        return;
    // The presses cycle through the passages of the stop.
    const int occurrence = m_currentOccurrence >= m_occurrenceCount ? 1 : m_currentOccurrence + 1;
    Guarded([&] {
        ShowRoute(-1, occurrence);
        ShowDepartures(DayTab());
        ShowLinesAtStop(LinesSource::LineTimetable);
    });
}

void TfrmGlowna::sbGodzinaClick()
{
    if (!sbGodzina->isChecked())
        m_nearestDeparture = -1;
    if (lbGodziny->count() == 0)
        return;
    Guarded([this] { ShowDepartures(DayTab()); });
}

void TfrmGlowna::sbPomocClick()
{
    Desktop::DisplayHelpTopic(u"tramrok.chm"_s);
}

void TfrmGlowna::sbWyjscieClick()
{
    close();
}

void TfrmGlowna::sbKoloryClick()
{
    if (EditColourScheme(this, *m_registry, m_scheme))
        lbTrasa->viewport()->repaint();
}

void TfrmGlowna::sbInfoClick()
{
    // The about box destroys itself when it closes.
    auto* box = new TfrmWineta(*m_plik, this);
    box->exec();
}

void TfrmGlowna::sbSzukajClick()
{
    // There is never more than one search window; an open one is not brought forward.
    if (m_searchWindowOpen)
        return;
    // It reads the files afresh: not once they have changed.
    if (SeeChangedDataFile())
        return;
    auto* window = new TfrmSzukaj(*m_plik, *lbPrzystanki, this);
    m_searchWindowOpen = true;
    ConnectGuarded(window, &TfrmSzukaj::ConnectionChosen, this, &TfrmGlowna::ShowConnection);
    ConnectGuarded(window, &TfrmSzukaj::Closed, this, [this] { m_searchWindowOpen = false; });
    // The new window is where the user works next: active, typing going to
    // its start stop list, and placed where it hides least of what shows its
    // results, the departures first and then the route.
    Placement::PlaceAwayFrom(window, this, {tcGodziny, tcTrasa});
    window->show();
    window->raise();
    window->activateWindow();
    window->lbPrzystankiOd->setFocus(Qt::ActiveWindowFocusReason);
}

void TfrmGlowna::miZoomClick(int percent)
{
    if (!m_registry)
        return;
    SetZoom(*m_registry, percent);
    QMessageBox box(QMessageBox::Information, Application::Title(),
                    u"Powiększenie %1 % obowiązuje od następnego uruchomienia programu."_s.arg(percent),
                    QMessageBox::Ok, this);
    box.setObjectName(u"ZoomNotice"_s);
    box.exec();
}

void TfrmGlowna::miPlakatClick()
{
    if (m_currentStop == 0)
        return;
    // The poster reads the files afresh: not once they have changed.
    Guarded([this] {
        TfrmPlakat frmPlakat(*m_plik, m_currentStop, this);
        frmPlakat.exec();
    });
}

void TfrmGlowna::miBoardClick()
{
    if (m_board == nullptr) {
        m_board = new BoardWindow(*m_plik, m_header, *m_runsLoader, m_currentStop, this);
        connect(this, &TfrmGlowna::CurrentStopChanged, m_board, &BoardWindow::SetStop);
        // Placed at the size its layout asks for, which it has only once laid out.
        m_board->adjustSize();
        Placement::PlaceLeastCovering(m_board, this);
        m_board->show();
    }
    m_board->raise();
    m_board->activateWindow();
}

void TfrmGlowna::miPodrozClick()
{
    if (m_journeyWindow) {
        m_journeyWindow->raise();
        m_journeyWindow->activateWindow();
        return;
    }
    // The runs are built on a thread of their own when first asked for, while
    // the rider picks the stops.
    auto* window = new JourneyWindow(*m_plik, *lbPrzystanki, *m_runsLoader, this);
    m_journeyWindow = window;
    ConnectGuarded(window, &JourneyWindow::LegChosen, this, &TfrmGlowna::ShowJourneyLeg);
    // Where it hides least of what shows a chosen leg: the departures, then the route.
    Placement::PlaceAwayFrom(window, this, {tcGodziny, tcTrasa});
    window->show();
    window->raise();
    window->activateWindow();
    window->startFilter->setFocus(Qt::ActiveWindowFocusReason);
}

void TfrmGlowna::ShowJourneyLeg(std::int32_t line, std::int32_t stop, int variant, int occurrence, DayType day,
                                std::int32_t minute)
{
    Guarded([&] {
        SelectStop(stop);
        ShowLine(line);
        ShowRoute(variant, occurrence);
        ShowDepartures(day);
        ShowLinesAtStop(LinesSource::LineTimetable);
        // The run among the stop's departures: its minute of the day and its variant.
        for (std::size_t i = 0; i < m_departures.size(); ++i) {
            const HourEntry& d = m_departures[i];
            if (d.variant == variant && (d.hour * 60 + d.minute) % 1440 == minute % 1440) {
                lbGodziny->SelectRow(static_cast<int>(i));
                lbGodziny->KeepInView(static_cast<int>(i));
                break;
            }
        }
    });
}

void TfrmGlowna::sbDrukClick()
{
    if (lbGodziny->count() == 0)
        return;
    // Preparing the sheet asks the line timetable for the departures of every
    // day type, which replaces the list that lbGodziny draws from: the list
    // stays hidden until it has been rebuilt for its own day type.
    lbGodziny->hide();
    Guarded([this] {
        TfrmDruk frmDruk(BindParametry(*m_linia, m_header, labPrzystanek->text(), labLinia->text(), DayTab()), this);
        frmDruk.exec();
    });
    lbGodziny->show();
    ShowDepartures(DayTab());
}
