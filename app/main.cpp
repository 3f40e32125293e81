// The entry point: names the application, creates the main window and runs
// the message loop, with the help viewer for every Pomoc button. An error
// that escapes the main window's creation (a data file that cannot be opened)
// is shown by the application's error report.
#include <exception>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "help/helpviewer.h"
#include "main/glowna.h"
#include "platform/application.h"
#include "platform/zoom.h"
#include "text/cp1250.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    // The data files open while Qt starts.
    TfrmGlowna::OpenDataFilesAhead();
    // Qt takes the scale of every window only before the application is made.
    const int stored = StoredZoomBeforeStart();
    ApplyZoomBeforeStart(stored);
    const std::vector<char*> arguments(argv, argv + argc + 1);
    Application app(argc, argv);
#ifndef _WIN32
    // A desktop font larger than the program's, with no zoom chosen: the
    // program starts once more at the zoom that matches it, rather than
    // laying its texts out over each other. (Qt takes a scale only before
    // the application is made, and the font is known only after.)
    if (stored == 0 && !qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        const int zoom = ZoomForDesktopFont(Application::DesktopFontPixels());
        if (zoom > 100) {
            ApplyZoomBeforeStart(zoom);
            execv("/proc/self/exe", arguments.data());
        }
    }
#endif
    Application::SetTitle(u"Rozkład Jazdy v. "_s + QString::fromUtf16(kProgramVersion) + u" - Vostan 2001"_s);
    if (!Cp1250Available()) {
        ShowErrorReport(u"Brak kodowania windows-1250: program nie odczyta danych rozkładu."_s);
        return 0;
    }
    try {
        // Before the main window: its start-up boxes have help too.
        HelpViewer help;
        TfrmGlowna frmGlowna;
        if (frmGlowna.StartupFailed()) {
            // Help opened from a start-up box stays until it is closed.
            help.WaitUntilClosed();
            return 0;
        }
        frmGlowna.show();
        Application::exec();
    } catch (const std::exception& error) {
        ShowErrorReport(error);
    }
    return 0;
}
