// The main window's watch over its data files. A file changed under the
// running program (cut short, or written over in place) holds nothing that
// can be trusted any more: the file accessor answers it as holding no
// records, and the window, rather than showing what is left or a stream of
// "Brak danych" boxes, empties what it shows of the timetable and says once
// what happened and what to do.

#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>

#include "main/glowna.h"
#include "platform/application.h"
#include "platform/listbox.h"
#include "platform/tabcontrol.h"
#include "text/polish.h"

using namespace Qt::StringLiterals;

void TfrmGlowna::Guarded(const std::function<void()>& action)
{
    if (SeeChangedDataFile())
        return;
    try {
        action();
    } catch (const std::exception& error) {
        // A record the action missed because its file changed: the one box
        // says why, in place of the missing record's.
        if (!SeeChangedDataFile())
            ShowErrorReport(error);
        return;
    }
    SeeChangedDataFile();
}

bool TfrmGlowna::SeeChangedDataFile()
{
    if (m_dataFileChanged)
        return true;
    if (!m_plik)
        return false;
    const bool lineFile = m_plik->LineFileChanged();
    const bool stopFile = m_plik->StopFileChanged();
    if (!lineFile && !stopFile)
        return false;
    m_dataFileChanged = true;
    // The lists and what they draw from are emptied together.
    lbTrasa->Empty();
    m_routeEntries = {};
    lbGodziny->Empty();
    m_departures = {};
    lbLinie->Empty();
    m_linesAtStop.clear();
    tcTrasa->ClearTabs();
    tcGodziny->setEnabled(false);
    Memo->clear();
    for (QLabel* label : {labInfo, labLinia, labOpis, labKierunek, labPrzystanek})
        label->clear();
    m_endStops.clear();
    m_routeDescription.clear();
    SetCurrentStop(0);
    m_occurrenceCount = 0;
    QMessageBox box(QMessageBox::Warning, Application::Title(), ChangedDataFilesText(lineFile, stopFile),
                    QMessageBox::Ok, this);
    box.setObjectName(u"ChangedDataFile"_s);
    box.exec();
    return true;
}
