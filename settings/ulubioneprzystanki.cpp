/*
 * Keeps the favourites as value names below one registry key; adding and removing create the key
 * before they touch a value, and an empty name is turned away.
 */
#include "settings/ulubioneprzystanki.h"

#include "platform/registry.h"
#include "platform/sorting.h"

using namespace Qt::StringLiterals;

QString UlubioneKey()
{
    return u"Ulubione"_s;
}

QStringList ReadFavourites(Registry& registry)
{
    // Reading writes nothing: a missing key holds no favourites.
    QStringList names = registry.ValueNames(UlubioneKey());
    SortNames(names);
    return names;
}

bool AddFavourite(Registry& registry, const QString& stopName)
{
    // An empty name is what SelectedStopName gives when no stop is selected.
    if (stopName.isEmpty())
        return false;
    registry.CreateKey(UlubioneKey());
    registry.WriteInteger(UlubioneKey(), stopName, 0);
    return true;
}

bool RemoveFavourite(Registry& registry, const QString& name)
{
    if (name.isEmpty())
        return false;
    registry.CreateKey(UlubioneKey());
    return registry.DeleteValue(UlubioneKey(), name);
}
