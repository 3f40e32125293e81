#include "search/szukaj.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QToolButton>

#include "main/glowna.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/kontrolki.h"
#include "platform/listbox.h"
#include "platform/tekst.h"

using namespace Qt::StringLiterals;

namespace {

ListBox* List(QWidget* parent, const QString& name, const QRect& place)
{
    auto* list = new ListBox(parent);
    list->setObjectName(name);
    list->SetItemHeight(13);
    list->setGeometry(place);
    return list;
}

// A magnifying glass over a timetable line, for the search button.
QIcon SearchGlyph()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 128), 3));
    painter.setBrush(QColor(200, 225, 255));
    painter.drawEllipse(QRectF(4, 4, 17, 17));
    painter.setPen(QPen(QColor(90, 60, 20), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(20, 20), QPointF(28, 28));
    return QIcon(pixmap);
}

void Inform(QWidget* owner, const QString& text)
{
    QMessageBox box(QMessageBox::Information, u"Rozkład..."_s, text, QMessageBox::Ok, owner);
    box.exec();
}

}  // namespace

TfrmSzukaj::TfrmSzukaj(TfrmGlowna& frmGlowna) : QWidget(&frmGlowna, Qt::Tool), m_frmGlowna(frmGlowna)
{
    setObjectName(u"frmSzukaj"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowTitle(u"Szukaj połączenia bezpośredniego"_s);
    CreateForm();

    // Both lists hold every stop name of the main window's stop list, in its order.
    const ListBox& stops = *m_frmGlowna.lbPrzystanki;
    for (ListBox* list : {lbPrzystankiOd, lbPrzystankiDo}) {
        list->setUpdatesEnabled(false);
        for (int row = 0; row < stops.count(); ++row)
            list->addItem(stops.item(row)->clone());
        list->setUpdatesEnabled(true);
    }
    m_results.clear();
    m_frmGlowna.SetSearchWindowOpen(true);
    labOd->clear();
    labDo->clear();

    const int selected = stops.SelectedRow();
    if (selected >= 0)
        lbPrzystankiOd->SelectRow(lbPrzystankiOd->FindPrefix(stops.item(selected)->text()));
}

void TfrmSzukaj::CreateForm()
{
    setFixedSize(462, 461);
    Label1 = MakeLabel(this, u"Label1"_s, u"Przystanek początkowy:"_s, 8, 16);
    lbPrzystankiOd = List(this, u"lbPrzystankiOd"_s, QRect(8, 32, 177, 313));
    Label2 = MakeLabel(this, u"Label2"_s, u"Przystanek docelowy:"_s, 192, 16);
    lbPrzystankiDo = List(this, u"lbPrzystankiDo"_s, QRect(192, 32, 177, 313));
    SpeedButton1 = MakeSpeedButton(this, u"SpeedButton1"_s, u"&Zamknij"_s,
                                   style()->standardIcon(QStyle::SP_DialogCloseButton), QRect(376, 32, 81, 57));
    SpeedButton3 = MakeSpeedButton(this, u"SpeedButton3"_s, u"&Pomoc"_s,
                                   style()->standardIcon(QStyle::SP_DialogHelpButton), QRect(376, 96, 81, 57));
    Label3 = MakeLabel(this, u"Label3"_s, u"Wynik szukania:"_s, 8, 352);
    Label4 = MakeLabel(this, u"Label4"_s, u"Od:"_s, 128, 352);
    labOd = MakeLabel(this, u"labOd"_s, QString(), 152, 352);
    Label5 = MakeLabel(this, u"Label5"_s, u"Do:"_s, 224, 352);
    labDo = MakeLabel(this, u"labDo"_s, QString(), 264, 352);
    lbZnalezione = List(this, u"lbZnalezione"_s, QRect(8, 368, 361, 89));
    btnSzukaj = MakeSpeedButton(this, u"btnSzukaj"_s, u"&Szukaj"_s, SearchGlyph(), QRect(376, 368, 81, 89));
    btnSzukaj->setAutoRaise(false);

    connect(btnSzukaj, &QToolButton::clicked, this, [this] { Guarded([this] { btnSzukajClick(); }); });
    connect(lbZnalezione, &ListBox::Click, this, [this] { Guarded([this] { lbZnalezioneClick(); }); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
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

    m_results.clear();
    lbZnalezione->clear();

    const TPlik& plik = *m_frmGlowna.Plik();
    StopRecord start, destination;
    plik.FindStopByName(ViewOf(lbPrzystankiOd->item(from)->data(ListBox::RawRole).toByteArray()), start);
    plik.FindStopByName(ViewOf(lbPrzystankiDo->item(to)->data(ListBox::RawRole).toByteArray()), destination);

    labOd->setText(FromCp1250(start.NameView()));
    labOd->adjustSize();
    labDo->setText(FromCp1250(destination.NameView()));
    labDo->adjustSize();
    Label5->move(labOd->x() + labOd->width() + 10, Label5->y());
    labDo->move(Label5->x() + Label5->width() + 10, labDo->y());

    m_startStop = start.StopNumber();
    m_destinationStop = destination.StopNumber();
    m_results = FindDirectConnections(plik, start, destination);

    if (m_results.empty()) {
        lbZnalezione->addItem(u"Nie znaleziono !"_s);
        return;
    }
    for (const Znalezione& found : m_results)
        lbZnalezione->addItem(FromCp1250(found.lineName) + u" - "_s + FromCp1250(found.endStops));
}

void TfrmSzukaj::lbZnalezioneClick()
{
    const int row = lbZnalezione->SelectedRow();
    if (row < 0 || m_results.empty() || row >= static_cast<int>(m_results.size()))
        return;
    const Znalezione& found = m_results[static_cast<std::size_t>(row)];
    m_frmGlowna.ShowConnection(found.lineNumber, m_startStop, found.variant, found.startOccurrence, m_destinationStop);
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
    m_frmGlowna.SetSearchWindowOpen(false);
    QWidget::closeEvent(event);
}
