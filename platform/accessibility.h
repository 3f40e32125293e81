#pragma once
// What the program adds to Qt's accessibility, so that a screen reader hears
// every window as what it is: a window of the program made on a plain widget
// (the search window, the help window) is presented as a window, where Qt
// would present it as a part of another.

// Installs it; once, before the first window is shown.
void InstallAccessibility();
