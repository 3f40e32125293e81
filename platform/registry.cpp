#include "platform/registry.h"

#include <QSettings>

#include "platform/registryfile.h"
#ifdef _WIN32
#include "platform/registrywin.h"
#endif

using namespace Qt::StringLiterals;

#ifndef _WIN32
namespace {

bool ReadNothing(QIODevice&, QSettings::SettingsMap&)
{
    return false;
}

bool WriteNothing(QIODevice&, const QSettings::SettingsMap&)
{
    return false;
}

// The path of the user's INI file of the program, as QSettings chooses it.
// A QSettings of the INI format would read the file the moment it is made:
// a FIFO there would block it for ever, a link to a device would never end.
// One of a format of no file's extension finds the same folder (formats of
// their own share the INI format's paths) and opens nothing that exists.
QString UserIniPath()
{
    static const QSettings::Format probe = QSettings::registerFormat(u"trb-path-probe"_s, ReadNothing, WriteNothing);
    const QSettings user(probe, QSettings::UserScope, u"Vostan"_s, u"Tramrok"_s);
    QString path = user.fileName();
    path.chop(QStringView(u"trb-path-probe").size());
    return path + u"ini"_s;
}

}  // namespace
#endif

std::unique_ptr<Registry> Registry::ForCurrentUser()
{
#ifdef _WIN32
    return std::make_unique<WindowsRegistry>();
#else
    // The file that Qt keeps for the program's organisation and application
    // ($XDG_CONFIG_HOME/Vostan/Tramrok.ini on Linux).
    return std::make_unique<FileRegistry>(UserIniPath());
#endif
}

void Registry::WriteIntegers(const QString& key, const std::vector<std::pair<QString, std::uint32_t>>& values)
{
    for (const auto& [name, value] : values)
        WriteInteger(key, name, value);
}

std::unique_ptr<Registry> Registry::InFile(const QString& path)
{
    return std::make_unique<FileRegistry>(path);
}
