#pragma once
// Requests to the desktop: open an address (web page, mailto:, a file) with the
// user's handler, and show a topic of the program's help file. Both go through
// one seam, so that tests see what was asked for without opening anything.
// The help pages and their window live above this folder; the program
// registers the window here at start-up.

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace Desktop {
// Asks the desktop to open the address with the user's handler. False when
// the desktop has no way to open it (no launcher, or none for that kind of
// address), so that the caller can say so; true when the request was handed
// over, which is as far as the desktop reports.
bool OpenUrl(const QUrl& url);

// Shows a topic of the help file ("tramrok.chm::/html/blendy.htm#2"); a
// topic of the file alone ("tramrok.chm") is its default topic. The help
// viewer registered at start-up shows it; without one, the file
// "tramrok.chm" beside the program is opened, and a missing file is reported
// in a window that does not block.
void DisplayHelpTopic(const QString& topic);

// The help viewer of the program, registered once at start-up (an empty
// function removes it).
void SetHelpViewer(std::function<void(const QString& topic)> viewer);

// Test seams: while set, requests go to the handler instead of the desktop;
// the URL handler answers for the desktop whether it could open the address.
void SetUrlHandler(std::function<bool(const QUrl&)> handler);
void SetHelpHandler(std::function<void(const QString& topic)> handler);
}  // namespace Desktop
