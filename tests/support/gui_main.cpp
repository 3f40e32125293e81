// The main of every window test: the program's own application object on
// Qt's offscreen platform, with a settings store in a directory of its own so
// that no test ever reads or writes the user's.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "platform/application.h"
#include "tests/support/settings_home.h"

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir settingsHome;
    UseSettingsHome(settingsHome);
    ::testing::InitGoogleTest(&argc, argv);
    Application app(argc, argv);
    Application::SetTitle(QStringLiteral("Rozkład Jazdy v. 2.1 - Vostan 2001"));
    return RUN_ALL_TESTS();
}
