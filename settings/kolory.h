#pragma once
// The colour scheme kept in the store: the key "Kolory" with the value
// "Standardowe" (0: the seven colours below are in use; anything else: the
// standard scheme) and the seven colours, each a 32-bit integer 0x00BBGGRR
// named after its slot of SchematKolorow.
//
// The record handed to the colour window and back is a SchematKolorow whose
// Po slot also carries the window's outcome: kStandardRequested, kCancelled,
// or a colour, meaning that the seven colours are to be stored. No colour
// that the colour dialog gives has a top byte, so neither can be a colour.

#include <QString>

#include "settings/schemat.h"

class Registry;

inline constexpr ColorRef kStandardRequested = 0xFFFFFFFF;  // -1 as a 32-bit integer
inline constexpr ColorRef kCancelled = 0xFFFFFFFE;          // -2 as a 32-bit integer

// The key of the scheme below the program's root.
QString KoloryKey();

// The scheme in use: the stored colours when "Standardowe" is 0 and all seven
// colours read as 32-bit integers; the standard scheme otherwise. The key is
// created when missing; nothing is written.
SchematKolorow ReadScheme(Registry& registry);

// Stores the record: only "Standardowe" = 1 when its Po slot is
// kStandardRequested, otherwise "Standardowe" = 0 and the seven colours. Gives
// the scheme read back afterwards, so that the scheme in use is always what
// the store holds. A failed write throws.
SchematKolorow StoreScheme(Registry& registry, const SchematKolorow& record);

// The three groups of the colour window's preview of a route: items 0 and 1
// are the stops before the chosen one, item 2 the chosen stop, items 3 and 4
// (and any other index) the stops after it.
enum class PreviewGroup { Before, Chosen, After };
PreviewGroup GroupOfItem(int index);
ColorRef& TextColour(SchematKolorow& scheme, PreviewGroup group);
ColorRef& BackgroundColour(SchematKolorow& scheme, PreviewGroup group);
