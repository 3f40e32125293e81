// The lists of the main window and how each is rebuilt: the route with the
// marking of a searched stretch, the departures, and the lines at the stop.
#include <QLabel>
#include <QToolButton>

#include "main/glowna.h"
#include "main/glowna_reguly.h"
#include "main/spoken.h"
#include "platform/listbox.h"
#include "platform/namelistbox.h"
#include "platform/tabcontrol.h"
#include "text/cp1250.h"

using namespace Qt::StringLiterals;

namespace {

// What MarkSearchStretch leaves in labInfo when the destination is not on the route.
const QString kNoDestinationSignal = u"#NAPIS#1"_s;

// A list's name for a screen reader follows what it shows; a name already
// given is not given again, which would tell the reader of a change.
void SetAccessibleNameOf(QWidget* list, const QString& name)
{
    if (list->accessibleName() != name)
        list->setAccessibleName(name);
}

}  // namespace

void TfrmGlowna::ShowRoute(int variant, int occurrence)
{
    RouteListingInfo info;
    int used = variant;
    m_routeEntries = m_linia->RouteListing(used, occurrence, info);
    const int rowCount = static_cast<int>(m_routeEntries.size());

    lbTrasa->setUpdatesEnabled(false);
    lbTrasa->clear();
    m_currentOccurrence = occurrence;
    if (m_searchWindowOpen)
        MarkSearchStretch(rowCount);
    lbTrasa->AddEmptyItems(rowCount);
    lbTrasa->setUpdatesEnabled(true);

    lbTrasa->SelectRow(info.chosenRow);
    m_rememberedRouteSelection = lbTrasa->SelectedRow();

    m_currentVariant = used;
    tcTrasa->SetCurrentIndex(used);
    SetAccessibleNameOf(lbTrasa, RouteListName(used));

    if (!info.served)
        labInfo->setText(u"Nie występuje na tej trasie !"_s);
    else if (labInfo->text() == kNoDestinationSignal)
        labInfo->setText(u"Brak przystanku docelowego na tej trasie"_s);
    else
        labInfo->clear();

    sbSpowrotem->setEnabled(info.occurrenceCount >= 2);
    m_occurrenceCount = info.occurrenceCount;
}

void TfrmGlowna::MarkSearchStretch(int rowCount)
{
    // Only the connection that the search showed: its line, from its start stop at its passage.
    if (m_linia->CurrentLineNumber() != m_searchLine || m_currentStop != m_searchStartStop ||
        m_currentOccurrence != m_searchStartOccurrence)
        return;
    const std::size_t rows = std::min(static_cast<std::size_t>(std::max(rowCount, 0)), m_routeEntries.size());
    if (!MarkStretch(m_routeEntries.first(rows), m_searchStartStop, m_searchDestination))
        labInfo->setText(kNoDestinationSignal);
}

void TfrmGlowna::ShowDepartures(DayType day)
{
    m_columnBaseWidth = 30;
    lbGodziny->SetColumns(DeparturesColumns(lbGodziny->width(), m_columnBaseWidth));

    m_departures = m_linia->Departures(day);
    if (sbGodzina->isChecked())
        m_nearestDeparture = NearestDeparture(m_departures);

    tcGodziny->setEnabled(true);
    lbGodziny->clear();
    // The hint of a departure that is gone would stay on the new list, even on "Nie kursuje !".
    lbGodziny->SetHint(QString());
    if (!m_departures.empty()) {
        lbGodziny->SetOwnerDraw([this](QPainter& canvas, int index, const QRect& rect, bool selected) {
            lbGodzinyDrawItem(canvas, index, rect, selected);
        });
        lbGodziny->AddEmptyItems(static_cast<int>(m_departures.size()));
        // The highlighted departure is the one the user looks for: it must not sit in a column scrolled off.
        if (sbGodzina->isChecked())
            lbGodziny->KeepInView(m_nearestDeparture);
    } else {
        lbGodziny->SetOwnerDraw(nullptr);
        lbGodziny->addItem(u"Nie kursuje !"_s);
    }
    tcGodziny->SetCurrentIndex(day);
    SetAccessibleNameOf(lbGodziny, DeparturesListName(day));
}

void TfrmGlowna::ShowLinesAtStop(LinesSource source)
{
    // The list is written over rather than emptied first, so that its
    // entries' texts keep their memory from one stop to the next.
    std::int32_t stopNumber = 0;
    QString stopName;
    std::int32_t shownLine = 0;
    if (source == LinesSource::StopList) {
        const int row = lbPrzystanki->SelectedRow();
        if (row < 0) {
            m_linesAtStop.clear();
            return;
        }
        const std::string_view name = lbPrzystanki->Raw(row);
        StopRecord stop;
        // The names come from the stop file, so the lookup finds one; should it
        // not, the stop is as missing as LinesAtStop would find it.
        if (m_plik->FindStopByName(name, stop) != TPlik::ResultFound) {
            m_linesAtStop.clear();
            throw EBrakDanych("Brak danych przystanku w pliku !");
        }
        ListLinesAtStop(stop.StopNumber(), m_linesAtStop, *m_plik);
        stopNumber = stop.StopNumber();
        stopName = FromCp1250(stop.Name());
    } else {
        shownLine = m_linia->CurrentLineNumber();
        m_linia->ListLinesAtCurrentStop(m_linesAtStop);
        const StopRecord& stop = m_linia->StopRecordData();
        stopNumber = stop.StopNumber();
        stopName = FromCp1250(stop.Name());
        const int row = lbPrzystanki->FindPrefix(stopName);
        if (row >= 0)
            lbPrzystanki->SelectRow(row);
    }

    QStringList entries;
    entries.reserve(static_cast<qsizetype>(m_linesAtStop.size()));
    for (const ElementListyLinii& element : m_linesAtStop)
        entries.append(FromCp1250(element.lineName) + u" - "_s + FromCp1250(element.endStops));
    lbLinie->clear();
    lbLinie->addItems(entries);

    if (source == LinesSource::LineTimetable) {
        const auto shown = std::find_if(m_linesAtStop.begin(), m_linesAtStop.end(),
                                        [shownLine](const ElementListyLinii& e) { return e.lineNumber == shownLine; });
        if (shown != m_linesAtStop.end())
            lbLinie->SelectRow(static_cast<int>(shown - m_linesAtStop.begin()));
    }

    if (stopNumber != m_currentStop) {
        // The lists and what they draw from are emptied together.
        lbTrasa->Empty();
        m_routeEntries = {};
        lbGodziny->Empty();
        m_departures = {};
        tcTrasa->ClearTabs();
        tcGodziny->setEnabled(false);
    }
    SetCurrentStop(stopNumber);
    labPrzystanek->setText(stopName);
}
