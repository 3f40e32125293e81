#pragma once
// A per-user settings home of the test run's own, so that no test ever reads
// or writes the user's settings.

class QTemporaryDir;

// Points the per-user settings (XDG_CONFIG_HOME and Qt's own settings paths)
// into the directory, which outlives the test run. Call it before the
// application object is made.
void UseSettingsHome(const QTemporaryDir& home);
