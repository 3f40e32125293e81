/*
 * Keeps the favourites part of a menu in step with the store and turns a click on an entry into a
 * selection in the stop list. Adding and removing go to the store first and then through Load,
 * which rebuilds the entries from what it reads there. SelectFavourite finds the stop and then
 * runs the owner's click handler, as the selection is made without a click.
 */
#include "settings/ulubionemenu.h"

#include <QAction>
#include <QMenu>

#include "platform/application.h"
#include "platform/listbox.h"
#include "platform/menutext.h"
#include "platform/namelistbox.h"
#include "settings/ulubione.h"
#include "settings/ulubioneprzystanki.h"

namespace {
constexpr int kFixedItems = 3;  // "Dodaj do ulubionych", "Usuń z ulubionych...", the separator
}

UlubioneMenu::UlubioneMenu(QMenu& miUlubione, NameListBox& lbPrzystanki, Registry& registry,
                           std::function<void()> stopListClick, QWidget* owner)
    : QObject(owner), m_menu(miUlubione), m_stops(lbPrzystanki), m_registry(registry),
      m_stopListClick(std::move(stopListClick)), m_owner(owner)
{
}

void UlubioneMenu::Load()
{
    const QList<QAction*> items = m_menu.actions();
    // Removing an action does not shift the indices here, because items is a copy of the menu's
    // list.
    for (qsizetype i = kFixedItems; i < items.size(); ++i) {
        m_menu.removeAction(items[i]);
        // Later: the entry may be the one whose click is running.
        items[i]->deleteLater();
    }
    for (const QString& name : ReadFavourites(m_registry)) {
        auto* entry = new QAction(MenuCaption(name), &m_menu);
        ConnectGuarded(entry, &QAction::triggered, this,
                       [this, entry] { SelectFavourite(CaptionOfText(entry->text())); });
        m_menu.addAction(entry);
    }
}

void UlubioneMenu::AddSelectedStop()
{
    // With no stop selected the name is empty, AddFavourite gives false and the menu is left
    // alone.
    if (AddFavourite(m_registry, SelectedStopName(m_stops)))
        Load();
}

void UlubioneMenu::RemoveChosen()
{
    QString chosen;
    {
        TfrmUlubione frmUlubione(m_owner, chosen, m_registry);
        frmUlubione.exec();
    }
    if (chosen.isEmpty())
        return;
    RemoveFavourite(m_registry, chosen);
    Load();
}

void UlubioneMenu::SelectFavourite(const QString& name)
{
    if (!SelectByPrefix(m_stops, name))
        return;
    // Calling an empty std::function would throw.
    if (m_stopListClick)
        m_stopListClick();
}

QString SelectedStopName(const NameListBox& list)
{
    const int row = list.SelectedRow();
    return row >= 0 ? list.Text(row) : QString();
}

bool SelectByPrefix(NameListBox& list, const QString& name)
{
    const int row = list.FindPrefix(name);
    if (row < 0)
        return false;
    list.SelectRow(row);
    return true;
}
