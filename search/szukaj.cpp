#include "search/szukaj.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QToolButton>

#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/glyph.h"
#include "platform/kontrolki.h"
#include "platform/listbox.h"
#include "platform/namelistbox.h"
#include "text/cp1250.h"
#include "text/polish.h"

using namespace Qt::StringLiterals;

namespace {

// A magnifying glass over a timetable line, for the search button.
QIcon SearchGlyph()
{
    return RenderIcon(
        [](QPainter& painter) {
            painter.setPen(QPen(QColor(0, 0, 128), 3));
            painter.setBrush(QColor(200, 225, 255));
            painter.drawEllipse(QRectF(4, 4, 17, 17));
            painter.setPen(QPen(QColor(90, 60, 20), 5, Qt::SolidLine, Qt::RoundCap));
            // The rim crosses the diagonal near (18.5, 18.5) (centre 12.5, radius 8.5), so a
            // handle starting at (20, 20) with a 5-wide round cap joins it without a gap.
            painter.drawLine(QPointF(20, 20), QPointF(28, 28));
        },
        32, {32});
}

void Inform(QWidget* owner, const QString& text)
{
    QMessageBox box(QMessageBox::Information, u"Rozkład..."_s, text, QMessageBox::Ok, owner);
    box.exec();
}

}  // namespace

TfrmSzukaj::TfrmSzukaj(const TPlik& plik, const NameListBox& stops, QWidget* owner)
    : QWidget(owner, Qt::Tool), m_plik(plik)
{
    setObjectName(u"frmSzukaj"_s);
    // Qt deletes the window after an accepted close, so it must be created with new and its
    // pointer dropped once Closed() arrives.
    setAttribute(Qt::WA_DeleteOnClose);
    // Changing the flags hides a visible widget, so this belongs before the first show.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowTitle(u"Szukaj połączenia bezpośredniego"_s);
    CreateForm();

    // Both lists hold every stop name of the given stop list, in its order.
    // Both lists hold the main list's own names, shared.
    lbPrzystankiOd->SetNamesOf(stops);
    lbPrzystankiDo->SetNamesOf(stops);
    m_results.clear();
    labOd->clear();
    labDo->clear();

    // A stop selected in the given list becomes the start; with none (a negative row) the user
    // picks it.
    const int selected = stops.SelectedRow();
    if (selected >= 0)
        lbPrzystankiOd->SelectRow(lbPrzystankiOd->FindPrefix(stops.Text(selected)));
}

void TfrmSzukaj::CreateForm()
{
    setFixedSize(462, 461);
    Label1 = MakeLabel(this, u"Label1"_s, u"Przystanek początkowy:"_s, 8, 16);
    lbPrzystankiOd = MakeNameListBox(this, u"lbPrzystankiOd"_s, QRect(8, 32, 177, 313), 13);
    Label2 = MakeLabel(this, u"Label2"_s, u"Przystanek docelowy:"_s, 192, 16);
    lbPrzystankiDo = MakeNameListBox(this, u"lbPrzystankiDo"_s, QRect(192, 32, 177, 313), 13);
    SpeedButton1 = MakeSpeedButton(this, u"SpeedButton1"_s, u"&Zamknij"_s,
                                   style()->standardIcon(QStyle::SP_DialogCloseButton), QRect(376, 32, 81, 57));
    SpeedButton3 = MakeSpeedButton(this, u"SpeedButton3"_s, u"&Pomoc"_s,
                                   style()->standardIcon(QStyle::SP_DialogHelpButton), QRect(376, 96, 81, 57));
    Label3 = MakeLabel(this, u"Label3"_s, u"Wynik szukania:"_s, 8, 352);
    Label4 = MakeLabel(this, u"Label4"_s, u"Od:"_s, 128, 352);
    labOd = MakeLabel(this, u"labOd"_s, QString(), 152, 352);
    Label5 = MakeLabel(this, u"Label5"_s, u"Do:"_s, 224, 352);
    labDo = MakeLabel(this, u"labDo"_s, QString(), 264, 352);
    lbZnalezione = MakeListBox(this, u"lbZnalezione"_s, QRect(8, 368, 361, 89), 13);
    btnSzukaj = MakeSpeedButton(this, u"btnSzukaj"_s, u"&Szukaj"_s, SearchGlyph(), QRect(376, 368, 81, 89));
    btnSzukaj->setAutoRaise(false);
    NameAfterLabel(lbPrzystankiOd, Label1);
    NameAfterLabel(lbPrzystankiDo, Label2);
    NameAfterLabel(lbZnalezione, Label3);

    // The order a rider works in: the two stops, the search, its results;
    // then the window's own buttons.
    setTabOrder(lbPrzystankiOd, lbPrzystankiDo);
    setTabOrder(lbPrzystankiDo, btnSzukaj);
    setTabOrder(btnSzukaj, lbZnalezione);
    setTabOrder(lbZnalezione, SpeedButton1);
    setTabOrder(SpeedButton1, SpeedButton3);
    // Enter in the destination list searches, as the destination is the last thing chosen.
    lbPrzystankiDo->installEventFilter(this);

    ConnectGuarded(btnSzukaj, &QToolButton::clicked, this, &TfrmSzukaj::btnSzukajClick);
    ConnectGuarded(lbZnalezione, &ListBox::Click, this, &TfrmSzukaj::lbZnalezioneClick);
    ConnectGuarded(SpeedButton1, &QToolButton::clicked, this, &TfrmSzukaj::SpeedButton1Click);
    ConnectGuarded(SpeedButton3, &QToolButton::clicked, this, &TfrmSzukaj::SpeedButton3Click);
}

void TfrmSzukaj::btnSzukajClick()
{
    const int from = lbPrzystankiOd->SelectedRow();
    if (from < 0) {
        Inform(this, u"Nie wybrano przystanku początkowego"_s);
        return;
    }
    const int to = lbPrzystankiDo->SelectedRow();
    if (to < 0) {
        Inform(this, u"Nie wybrano przystanku docelowego"_s);
        return;
    }

    lbZnalezione->clear();
    // Files changed under the running program find nothing: say why, as the
    // main window does, rather than that no line goes there.
    const bool lineFileChanged = m_plik.LineFileChanged();
    const bool stopFileChanged = m_plik.StopFileChanged();
    if (lineFileChanged || stopFileChanged) {
        m_results.clear();
        Inform(this, ChangedDataFilesText(lineFileChanged, stopFileChanged));
        return;
    }

    StopRecord start, destination;
    m_plik.FindStopByName(lbPrzystankiOd->Raw(from), start);
    m_plik.FindStopByName(lbPrzystankiDo->Raw(to), destination);

    labOd->setText(FromCp1250(start.NameView()));
    labOd->adjustSize();
    labDo->setText(FromCp1250(destination.NameView()));
    labDo->adjustSize();
    Label5->move(labOd->x() + labOd->width() + 10, Label5->y());
    labDo->move(Label5->x() + Label5->width() + 10, labDo->y());

    m_startStop = start.StopNumber();
    m_destinationStop = destination.StopNumber();
    // Written over, so that the results' texts keep their memory from one
    // search to the next.
    FindDirectConnections(m_plik, start, destination, m_results);

    if (m_results.empty()) {
        lbZnalezione->addItem(u"Nie znaleziono !"_s);
        return;
    }
    for (const Znalezione& found : m_results)
        lbZnalezione->addItem(FromCp1250(found.lineName) + u" - "_s + FromCp1250(found.endStops));
    // The focus goes to the first result, not yet chosen: Down or Space shows
    // it in the main window, the arrows each other one.
    lbZnalezione->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    lbZnalezione->setFocus(Qt::OtherFocusReason);
}

bool TfrmSzukaj::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbPrzystankiDo && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            btnSzukaj->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmSzukaj::lbZnalezioneClick()
{
    const int row = lbZnalezione->SelectedRow();
    // Row 0 may be the notice of an empty search, which has no entry in m_results.
    if (row < 0 || m_results.empty() || row >= static_cast<int>(m_results.size()))
        return;
    const Znalezione& found = m_results[static_cast<std::size_t>(row)];
    emit ConnectionChosen(found.lineNumber, m_startStop, found.variant, found.startOccurrence, m_destinationStop);
}

void TfrmSzukaj::SpeedButton1Click()
{
    close();
}

void TfrmSzukaj::SpeedButton3Click()
{
    Desktop::DisplayHelpTopic(u"tramrok.chm::/html/okno_s.htm"_s);
}

void TfrmSzukaj::closeEvent(QCloseEvent* event)
{
    // Sent while the window still exists, whether the close came from SpeedButton1 or the window
    // frame.
    emit Closed();
    QWidget::closeEvent(event);
}
