#include "tests/support/settings_home.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>

void UseSettingsHome(const QTemporaryDir& home)
{
    setenv("XDG_CONFIG_HOME", QDir::toNativeSeparators(home.path()).toLocal8Bit().constData(), 1);
    QStandardPaths::setTestModeEnabled(true);
    // Test mode moves Qt's own settings files to the user's ~/.qttest; keep
    // them in the temporary home too.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
}
