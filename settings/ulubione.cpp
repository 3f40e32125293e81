/*
 * Builds the removal dialog and reports the pick through a string that belongs to the caller. The
 * constructor empties that string and creates the controls, each show by the program refills the
 * list, and only OK with a row selected writes a name. The caller can therefore tell from the
 * string alone whether there is something to remove, whichever way the dialog was closed.
 */
#include "settings/ulubione.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

#include "platform/application.h"
#include "platform/kontrolki.h"
#include "platform/listbox.h"
#include "platform/sorting.h"
#include "settings/ulubioneprzystanki.h"

using namespace Qt::StringLiterals;

TfrmUlubione::TfrmUlubione(QWidget* owner, QString& chosen, Registry& registry, QStringList keptForTheRun)
    : QDialog(owner), m_chosen(chosen), m_registry(registry), m_keptForTheRun(std::move(keptForTheRun))
{
    setObjectName(u"frmUlubione"_s);
    m_chosen.clear();
    CreateForm();
}

void TfrmUlubione::CreateForm()
{
    setWindowTitle(u"Usuń z ulubionych"_s);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(362, 204);

    Bevel1 = MakeBevel(this, u"Bevel1"_s, QRect(0, 0, 361, 201));
    Label1 = MakeLabel(this, u"Label1"_s, u"Zaznacz, który przystanek usunąć z ulubionych:"_s, 8, 8);
    lbUlubione = MakeListBox(this, u"lbUlubione"_s, QRect(8, 24, 345, 129), 13);
    NameAfterLabel(lbUlubione, Label1);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), u"OK"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setGeometry(8, 160, 185, 33);
    BitBtn1->setDefault(true);
    ConnectGuarded(BitBtn1, &QPushButton::clicked, this, &TfrmUlubione::BitBtn1Click);

    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), u"Anuluj"_s, this);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    BitBtn2->setGeometry(200, 160, 153, 33);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmUlubione::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Not again when the desktop shows the window after it was minimised.
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TfrmUlubione::FormShow()
{
    lbUlubione->clear();
    QStringList names = ReadFavourites(m_registry);
    // The same merge as the favourites menu makes, so both offer the same names: one that is
    // stored and also kept for the run is listed once, even when the case differs.
    for (const QString& name : m_keptForTheRun)
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    // The names kept for the run were appended behind the stored ones, so sorting has to come
    // after the merge.
    SortNames(names);
    lbUlubione->addItems(names);
    lbUlubione->SelectRow(-1);
}

void TfrmUlubione::BitBtn1Click()
{
    const int row = lbUlubione->SelectedRow();
    if (row >= 0)
        m_chosen = lbUlubione->item(row)->text();
    // Closes also with nothing selected; the text is then still empty from the constructor.
    accept();
}
