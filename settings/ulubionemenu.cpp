/*
 * Keeps the favourites part of a menu in step with the store and with a list of names held only in
 * memory. Adding and removing change one or both of these and then call Load, which rebuilds the
 * entries from their union. A click on an entry goes the other way: its text is turned back into a
 * name, looked up in the stop list, and the owner's click handler is run.
 */
#include "settings/ulubionemenu.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <stdexcept>
#include <utility>

#include "platform/application.h"
#include "platform/listbox.h"
#include "platform/menutext.h"
#include "platform/namelistbox.h"
#include "platform/registry.h"
#include "platform/sorting.h"
#include "settings/ulubione.h"
#include "settings/ulubioneprzystanki.h"

using namespace Qt::StringLiterals;

namespace {
// Load deletes everything from this index on, so the number must match the items the owner puts in
// front.
constexpr int kFixedItems = 3;  // "Dodaj do ulubionych", "Usuń z ulubionych...", the separator

// The stored favourites with those kept for the run, sorted; a name is
// there once, whatever its case.
QStringList AllFavourites(Registry& registry, const QStringList& keptForTheRun)
{
    QStringList names = ReadFavourites(registry);
    for (const QString& name : keptForTheRun)
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    SortNames(names);
    return names;
}
}  // namespace

void ShowStoreNotice(QWidget* owner, Registry& registry)
{
    const QString notice = registry.TakeNotice();
    if (notice.isEmpty())
        return;
    QMessageBox box(QMessageBox::Information, Application::Title(), notice, QMessageBox::Ok, owner);
    box.setObjectName(u"StoreNotice"_s);
    box.exec();
}

UlubioneMenu::UlubioneMenu(QMenu& miUlubione, NameListBox& lbPrzystanki, Registry& registry,
                           std::function<void()> stopListClick, QWidget* owner)
    : QObject(owner), m_menu(miUlubione), m_stops(lbPrzystanki), m_registry(registry),
      m_stopListClick(std::move(stopListClick)), m_owner(owner)
{
}

void UlubioneMenu::Load()
{
    // A copy of the action list, so removing entries does not shift the indexes: with five
    // actions, 3 and 4 are removed and 0 to 2 stay.
    const QList<QAction*> items = m_menu.actions();
    for (qsizetype i = kFixedItems; i < items.size(); ++i) {
        m_menu.removeAction(items[i]);
        // Later: the entry may be the one whose click is running.
        items[i]->deleteLater();
    }
    for (const QString& name : AllFavourites(m_registry, m_keptForTheRun)) {
        auto* entry = new QAction(MenuCaption(name), &m_menu);
        ConnectGuarded(entry, &QAction::triggered, this,
                       [this, entry] { SelectFavourite(CaptionOfText(entry->text())); });
        m_menu.addAction(entry);
    }
}

void UlubioneMenu::AddSelectedStop()
{
    const QString name = SelectedStopName(m_stops);
    try {
        if (!AddFavourite(m_registry, name))
            return;
    } catch (const std::runtime_error& error) {
        // The entry goes into the menu before the box opens. The exchange returns false on the
        // first failure only, so later ones are added silently. The arg call binds to the literal
        // alone, which leaves a percent sign in the store's reason untouched.
        if (!m_keptForTheRun.contains(name, Qt::CaseInsensitive))
            m_keptForTheRun.append(name);
        Load();
        if (!std::exchange(m_toldNotKept, true))
            ShowErrorReport(QString::fromUtf8(error.what()) +
                            u"\n\nPrzystanek „%1” zostaje w ulubionych do końca pracy programu, ale nie zostanie "
                            u"zapamiętany; tak samo każdy następny dodany teraz."_s.arg(name));
        return;
    }
    Load();
    ShowStoreNotice(m_owner, m_registry);
}

void UlubioneMenu::RemoveChosen()
{
    QString chosen;
    {
        // The window writes into chosen by reference, so the string is declared outside this block
        // and outlives it.
        TfrmUlubione frmUlubione(m_owner, chosen, m_registry, m_keptForTheRun);
        frmUlubione.exec();
    }
    if (chosen.isEmpty())
        return;
    // The name may be in both places, for instance kept after a failed write and stored by a later
    // one. It then has to leave both, or Load would bring it back.
    const bool keptForTheRun = m_keptForTheRun.removeIf([&chosen](const QString& name) {
        return name.compare(chosen, Qt::CaseInsensitive) == 0;
    }) > 0;
    // Only a favourite of the store is removed from it: one kept for the run
    // alone was never written.
    if (!keptForTheRun || ReadFavourites(m_registry).contains(chosen, Qt::CaseInsensitive))
        RemoveFavourite(m_registry, chosen);
    Load();
    ShowStoreNotice(m_owner, m_registry);
}

void UlubioneMenu::SelectFavourite(const QString& name)
{
    if (!SelectByPrefix(m_stops, name))
        return;
    // SelectRow does not act as a click, so the handler is run here; calling an empty
    // std::function would throw.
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
