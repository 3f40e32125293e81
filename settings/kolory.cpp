#include "settings/kolory.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "platform/registry.h"

using namespace Qt::StringLiterals;

namespace {

const QString kStandardowe = u"Standardowe"_s;

using Slot = ColorRef SchematKolorow::*;

// The colours in the order in which they are read.
const std::array<std::pair<QString, Slot>, 7> kReadOrder{{
    {u"Po"_s, &SchematKolorow::Po},
    {u"TekstZaznaczony"_s, &SchematKolorow::TekstZaznaczony},
    {u"TekstPrzed"_s, &SchematKolorow::TekstPrzed},
    {u"TekstPo"_s, &SchematKolorow::TekstPo},
    {u"Przed"_s, &SchematKolorow::Przed},
    {u"Zaznaczony"_s, &SchematKolorow::Zaznaczony},
    {u"Godzina"_s, &SchematKolorow::Godzina},
}};

// The colours in the order in which they are written.
const std::array<std::pair<QString, Slot>, 7> kWriteOrder{{
    {u"TekstPrzed"_s, &SchematKolorow::TekstPrzed},
    {u"TekstPo"_s, &SchematKolorow::TekstPo},
    {u"TekstZaznaczony"_s, &SchematKolorow::TekstZaznaczony},
    {u"Przed"_s, &SchematKolorow::Przed},
    {u"Po"_s, &SchematKolorow::Po},
    {u"Zaznaczony"_s, &SchematKolorow::Zaznaczony},
    {u"Godzina"_s, &SchematKolorow::Godzina},
}};

}  // namespace

QString KoloryKey()
{
    return u"Kolory"_s;
}

SchematKolorow ReadScheme(Registry& registry)
{
    const QString key = KoloryKey();
    // Reading writes nothing: a missing key reads as the standard scheme.
    const std::optional<std::uint32_t> standard = registry.ReadInteger(key, kStandardowe);
    // A missing flag counts as standard, as does a value other than 0: with 1 stored the colours
    // are not read.
    if (!standard || *standard != 0)
        return kStandardScheme;
    SchematKolorow scheme = kStandardScheme;
    for (const auto& [name, slot] : kReadOrder) {
        const std::optional<std::uint32_t> colour = registry.ReadInteger(key, name);
        // One failed read makes the whole scheme the standard one.
        if (!colour)
            return kStandardScheme;
        scheme.*slot = *colour;
    }
    return scheme;
}

SchematKolorow StoreScheme(Registry& registry, const SchematKolorow& record)
{
    const QString key = KoloryKey();
    // One change: a copy of the program storing its scheme at the same
    // moment leaves its whole scheme or this one, never a mix of both.
    std::vector<std::pair<QString, std::uint32_t>> values{{kStandardowe, 1}};
    if (record.Po != kStandardRequested) {
        values = {{kStandardowe, 0}};
        for (const auto& [name, slot] : kWriteOrder)
            values.emplace_back(name, record.*slot);
    }
    registry.WriteIntegers(key, values);
    return ReadScheme(registry);
}

PreviewGroup GroupOfItem(int index)
{
    if (index == 0 || index == 1)
        return PreviewGroup::Before;
    if (index == 2)
        return PreviewGroup::Chosen;
    // Index -1, a list with no selection, also lands here.
    return PreviewGroup::After;
}

// Gives a reference into the scheme, so that assigning to the result changes it.
ColorRef& TextColour(SchematKolorow& scheme, PreviewGroup group)
{
    switch (group) {
    case PreviewGroup::Before: return scheme.TekstPrzed;
    case PreviewGroup::Chosen: return scheme.TekstZaznaczony;
    case PreviewGroup::After: break;
    }
    return scheme.TekstPo;
}

ColorRef& BackgroundColour(SchematKolorow& scheme, PreviewGroup group)
{
    switch (group) {
    case PreviewGroup::Before: return scheme.Przed;
    case PreviewGroup::Chosen: return scheme.Zaznaczony;
    case PreviewGroup::After: break;
    }
    return scheme.Po;
}
