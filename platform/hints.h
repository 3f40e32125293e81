#pragma once
// Hints (tooltips) as the program's lists use them: one application-wide hint
// pause (how long the mouse must rest before a hint shows) and hide pause (how
// long a hint stays up), and a way to take down the hint on show.

#include <QPoint>
#include <QString>

class QApplication;
class QWidget;

namespace Hints {
// Installs the event filter that applies the hide pause. The application's
// style (Application) hands Pause() to Qt's tooltip timer.
void Install(QApplication& app);

int Pause();
void SetPause(int milliseconds);
int HidePause();
void SetHidePause(int milliseconds);

// Takes down the hint on show, if any.
void Cancel();
}  // namespace Hints
