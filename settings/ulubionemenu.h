#pragma once
// The favourites in the main window's menu "Ulubione przystanki": its first
// three items are fixed ("Dodaj do ulubionych", "Usuń z ulubionych...", a
// separator) and every item after them is a favourite, rebuilt from the store
// after every change, so that the menu always shows what the store holds.
// Choosing a favourite selects the first stop of the stop list that begins
// with its name (without regard to case) and then acts as the user's click on
// that stop; with no such stop nothing happens.
//
// A favourite that the store cannot keep (a store that cannot be written)
// is kept for the run: it is in the menu and the removal window until the
// program ends, and the user is told once, with the store's reason, that it
// will not be remembered. A change that made the store keep a backup of a
// file it could not fully understand names the backup once, in a box.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class NameListBox;
class QMenu;
class Registry;

class UlubioneMenu : public QObject {
    Q_OBJECT

public:
    // The menu, the stop list and the store are the owner's and outlive this
    // object; stopListClick runs the owner's click handler of the stop list.
    UlubioneMenu(QMenu& miUlubione, NameListBox& lbPrzystanki, Registry& registry, std::function<void()> stopListClick,
                 QWidget* owner);

    // Removes every item after the first three and appends one per favourite,
    // sorted. At start-up and after every change.
    void Load();

    // "Dodaj do ulubionych": adds the stop selected in the stop list; nothing
    // when none is.
    void AddSelectedStop();
    // "Usuń z ulubionych...": lets the user pick a favourite in the removal
    // window and removes it.
    void RemoveChosen();
    // A favourite's menu entry chosen.
    void SelectFavourite(const QString& name);

private:
    QMenu& m_menu;                          // miUlubione
    NameListBox& m_stops;                   // lbPrzystanki
    Registry& m_registry;                   // where the favourites are kept
    std::function<void()> m_stopListClick;  // the stop list's click handler
    QWidget* m_owner;                       // owns the removal window
    QStringList m_keptForTheRun;            // favourites added that the store could not keep
    bool m_toldNotKept = false;             // the user has been told that they will not be remembered
};

// Shows the store's notice (Registry::TakeNotice), if it has one, in a box.
void ShowStoreNotice(QWidget* owner, Registry& registry);

// The displayed name of the stop selected in the list; empty when none is.
QString SelectedStopName(const NameListBox& list);

// Selects, without a click, the first entry that begins with the name
// (without regard to case). False when none does; the selection is then left
// as it was.
bool SelectByPrefix(NameListBox& list, const QString& name);
