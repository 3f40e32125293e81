#pragma once
// The favourite stops kept in the store: the key "Ulubione" with one 32-bit
// integer value 0 per favourite, named after the stop exactly as the stop
// list shows it. Only the names matter; the store keeps them unique without
// regard to case, and in no order of their own, so every reader sorts them.

#include <QString>
#include <QStringList>

class Registry;

QString UlubioneKey();

// The favourites sorted by the name collator; the key is created when missing.
QStringList ReadFavourites(Registry& registry);
// Adds the stop (an existing favourite of that name is overwritten); nothing
// for an empty name. True when it wrote.
bool AddFavourite(Registry& registry, const QString& stopName);
// Removes the favourite of that name; nothing for an empty name. True when
// there was one.
bool RemoveFavourite(Registry& registry, const QString& name);
