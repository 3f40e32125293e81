// The main of every window test: the program's own application object on
// Qt's offscreen platform, with a settings store in a directory of its own so
// that no test ever reads or writes the user's.
#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/application.h"

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir settingsHome;
    setenv("XDG_CONFIG_HOME", QDir::toNativeSeparators(settingsHome.path()).toLocal8Bit().constData(), 1);
    QStandardPaths::setTestModeEnabled(true);
    // Test mode moves Qt's own settings files to the user's ~/.qttest; keep
    // them in the temporary home too.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsHome.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());

    ::testing::InitGoogleTest(&argc, argv);
    Application app(argc, argv);
    Application::SetTitle(QStringLiteral("Rozkład Jazdy v. 2.1 - Vostan 2001"));
    return RUN_ALL_TESTS();
}
