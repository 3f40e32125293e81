#pragma once
// How much larger every window is drawn ("Powiększenie"): 100, 125, 150 or
// 200 per cent, kept in the per-user store (key "Widok", integer value
// "Powiekszenie"). Qt scales every window (as QT_SCALE_FACTOR does) only by
// a factor given before the application object is made, so the zoom is read
// then, from the store's file directly, as the store itself reads it (a
// regular file only, bounded, never blocking: platform/storefile.h); a
// change takes effect at the next start.

#include <QByteArray>
#include <array>

class Registry;

inline constexpr std::array<int, 4> kZoomSteps{100, 125, 150, 200};

// The zoom that a settings file's bytes hold (platform/registryfile.h has
// their layout); 0 when they hold none, or a value that is not a step.
int ZoomInStoreText(const QByteArray& bytes);

// The current user's zoom, read before the application object exists; 0
// when none is chosen.
int StoredZoomBeforeStart();
// Has Qt scale every window by the zoom, unless the environment already
// gives a scale of its own (QT_SCALE_FACTOR); before the application object.
void ApplyZoomBeforeStart(int percent);

// The zoom that makes the program's own 11-pixel text as large as the
// desktop's text of that many pixels: the largest step not above their
// ratio (100 for a desktop font less than a quarter larger than the program's).
int ZoomForDesktopFont(double desktopPixels);

// The zoom in a store (100 when none is chosen), and a new one written to it
// (a step; others are refused).
int ZoomOf(const Registry& store);
void SetZoom(Registry& store, int percent);
