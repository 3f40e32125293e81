// The main of every test of code that uses Qt Core but no window: an
// application object with the program's names, and a settings home of the
// run's own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "tests/support/settings_home.h"

int main(int argc, char** argv)
{
    QTemporaryDir settingsHome;
    UseSettingsHome(settingsHome);
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vostan"));
    QCoreApplication::setApplicationName(QStringLiteral("Tramrok"));
    return RUN_ALL_TESTS();
}
