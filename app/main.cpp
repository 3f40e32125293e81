// The entry point: names the application, creates the main window and runs
// the message loop. An error that escapes the main window's creation (a data
// file that cannot be opened) is shown by the application's error report.
#include <exception>

#include "main/glowna.h"
#include "platform/application.h"
#include "text/cp1250.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    Application app(argc, argv);
    Application::SetTitle(u"Rozkład Jazdy v. "_s + QString::fromUtf16(kProgramVersion) + u" - Vostan 2001"_s);
    if (!Cp1250Available()) {
        ShowErrorReport(u"Brak kodowania windows-1250: program nie odczyta danych rozkładu."_s);
        return 0;
    }
    try {
        TfrmGlowna frmGlowna;
        if (frmGlowna.StartupFailed())
            return 0;
        frmGlowna.show();
        Application::exec();
    } catch (const std::exception& error) {
        ShowErrorReport(error);
    }
    return 0;
}
