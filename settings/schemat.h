#pragma once
// The colour scheme of the route display and of the nearest departure: seven
// colours in the order in which they are kept.

#include "platform/colorref.h"

struct SchematKolorow {
    ColorRef TekstZaznaczony;  // text of the chosen route stop (and the marked search stretch)
    ColorRef TekstPrzed;       // text of the route stops before the chosen one
    ColorRef TekstPo;          // text of the route stops after it
    ColorRef Przed;            // background of the stops before
    ColorRef Po;               // background of the stops after
    ColorRef Zaznaczony;       // background of the chosen stop
    ColorRef Godzina;          // text of the nearest departure

    bool operator==(const SchematKolorow&) const = default;
};

// Black, yellow, yellow, green, blue, white, red; each text at 4.5:1 or more
// on its background (the red of the nearest departure, on the white of the
// departures list, darkened to #EE0000 for that).
inline constexpr SchematKolorow kStandardScheme{0x000000, 0x00FFFF, 0x00FFFF, 0x008000, 0xFF0000, 0xFFFFFF, 0x0000EE};
